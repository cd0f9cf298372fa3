/*
 * Builds GLSL shaders and their uniforms that do the work of the fixed-function pipeline.
 * `ShaderKey::Of` boils a device state down to the choices that change the shader text;
 * `FixedVertexShader` and `FixedPixelShader` put these in front of a constant body as macros;
 * `FixedUniforms::Of` gathers the values that vary without a new shader. Key and uniforms must
 * come from the same state, since the number of lights is in the one and the lights themselves are
 * in the other.
 */
#include "platform/graphics/gl/fixed_function.h"

#include <algorithm>

namespace platform::gl {
namespace {

// A hair under half a pixel: edges and texel borders on whole coordinates then fall the same way on every
// driver, which is the way of the top-left rule.
constexpr float kPixelShift = 0.5f - 1.0f / 128;

// Has to match `FixedUniforms` member for member under the std140 rules. `pixelShift`, `power` and
// `alphaRef` fill one row of 16 bytes together, so `lights` follows without a gap.
constexpr char kUniformBlock[] = R"(
struct Light { vec4 position, attenuation, diffuse, specular, ambient; };
layout(std140) uniform Fixed {
  mat4 toClip, worldView, normalMatrix, textureMatrices[STAGES];
  vec4 materialDiffuse, materialAmbient, materialSpecular, materialEmissive;
  vec2 pixelShift;
  float power, alphaRef;
  Light lights[LIGHTS];
};
)";

// The picture is drawn upside down, so that the first row of a render target is its top.
constexpr char kPlaceVertex[] =
    "gl_Position = vec4(vec2(clip.x, -clip.y) + pixelShift * clip.w, 2.0 * clip.z - clip.w, clip.w)";

// A pretransformed vertex carries 1/w in its w. Dividing by that restores a real clip w, which
// interpolation needs for perspective: with 0.5 everything doubles, and the division by w later
// undoes it. Zero or less counts as 1. `PLACE_VERTEX` also stretches depth from 0..w to OpenGL's
// -w..w. Lighting happens in view space with the eye at the origin; a light whose position has w 0
// is a direction, so its distance is 1 wherever the vertex lies.
constexpr char kVertexShader[] = R"(
layout(location = 0) in vec4 aPosition;
layout(location = 3) in vec3 aNormal;
layout(location = 4) in vec4 aDiffuse;
layout(location = 5) in vec4 aSpecular;
layout(location = 6) in vec2 aTexCoord;
SHADING out vec4 vColor0, vColor1;
out vec4 vTexCoord0, vTexCoord1;

void main() {
  vec4 clip = PRETRANSFORMED ? toClip * vec4(aPosition.xyz, 1.0) / (aPosition.w > 0.0 ? aPosition.w : 1.0)
                             : toClip * aPosition;
  PLACE_VERTEX(clip);

  vec3 normal = HAS_NORMAL ? mat3(normalMatrix) * aNormal : vec3(0.0);
  vec4 diffuse = HAS_DIFFUSE ? aDiffuse : LIT ? materialDiffuse : vec4(1.0);
  vec4 specular = HAS_SPECULAR ? aSpecular : LIT ? materialSpecular : vec4(0.0);
  if (LIT) {
    vec3 position = (worldView * aPosition).xyz;
    vec3 color = materialEmissive.rgb;
    vec3 shine = vec3(0.0);
    for (int i = 0; i < LIGHT_COUNT; ++i) {
      vec3 toLight = lights[i].position.xyz - position * lights[i].position.w;
      float d = length(toLight);
      toLight /= max(d, 1e-20);
      float strength = step(d, lights[i].attenuation.w) /
                       max(dot(lights[i].attenuation.xyz, vec3(1.0, d, d * d)), 1e-20);
      float facing = max(dot(normal, toLight), 0.0);
      color += strength * (materialAmbient.rgb * lights[i].ambient.rgb +
                           diffuse.rgb * lights[i].diffuse.rgb * facing);
      float highlight = dot(normal, normalize(toLight - normalize(position)));
      if (SPECULAR && facing > 0.0 && highlight > 0.0) {
        shine += strength * lights[i].specular.rgb * pow(highlight, power);
      }
    }
    diffuse.rgb = color;
    specular.rgb *= shine;
  }
  vColor0 = clamp(diffuse, 0.0, 1.0);
  vColor1 = clamp(specular, 0.0, 1.0);
  vTexCoord0 = TEX_COORD0;
  vTexCoord1 = TEX_COORD1;
}
)";

// `color` runs through the stages: it starts as the diffuse colour, and stage 1 sees what stage 0
// left in it. Specular is added after both and leaves alpha alone, so the alpha test judges the
// result of the stages. Stages 0 and 1 are spelled out here, so a greater `kTextureStages` needs a
// change to this text and to the vertex shader's.
constexpr char kPixelShader[] = R"(
SHADING in vec4 vColor0, vColor1;
in vec4 vTexCoord0, vTexCoord1;
uniform sampler2D stage0, stage1;
out vec4 color;

void main() {
  color = vColor0;
  vec4 texel = TEXEL0;
  color = STAGE0;
  texel = TEXEL1;
  color = STAGE1;
  if (SPECULAR) color.rgb = min(color.rgb + vColor1.rgb, 1.0);
  TEST_ALPHA(color.a);
}
)";

std::string Define(const std::string& name, const std::string& value) {
  return "#define " + name + " " + value + "\n";
}

std::string DefineFlag(const std::string& name, bool value) { return Define(name, value ? "true" : "false"); }

// Vertex coordinates get 1 as their third component, so the third column of the matrix in the
// shader moves them; for the normal it is the fourth. `normal` is the local variable of the vertex
// shader's `main`, already in view space.
std::string TexCoordExpression(const TextureStage& stage, const std::string& index) {
  const std::string source =
      stage.texCoordSource == TexCoordSource::Vertex ? "vec4(aTexCoord, 1.0, 0.0)" : "vec4(normal, 1.0)";
  return "vec4((" + (stage.textureTransform ? "textureMatrices[" + index + "] * " : "") + source +
         ").xy, 0.0, 1.0)";
}

std::string Sample(const std::string& index) {
  return "texture(stage" + index + ", vTexCoord" + index + ".xy)";
}

std::string Combine(TextureOp op, TextureArg first, TextureArg second) {
  // The order follows the numbers of `TextureArg`, which index this array.
  constexpr const char* kArguments[] = {"vColor0", "color", "texel"};
  const std::string a = kArguments[static_cast<int>(first)];
  const std::string b = kArguments[static_cast<int>(second)];
  switch (op) {
    case TextureOp::SelectArg1: return "(" + a + ")";
    case TextureOp::SelectArg2: return "(" + b + ")";
    case TextureOp::Modulate: return "(" + a + " * " + b + ")";
    // Other operations pass on the colour so far.
    default: return "color";
  }
}

const char* AlphaTestExpression(Compare test) {
  constexpr const char* kExpressions[] = {"false",
                                          "alpha < alphaRef",
                                          "alpha == alphaRef",
                                          "alpha <= alphaRef",
                                          "alpha > alphaRef",
                                          "alpha != alphaRef",
                                          "alpha >= alphaRef",
                                          "true"};
  // The numbers of `Compare` run from 1 to 8 here, so 1 picks "false" and 8 picks "true". Anything
  // else would read outside the array.
  return kExpressions[static_cast<int>(test) - 1];
}

// Row vectors are multiplied from the left, so the steps apply in reading order. In a viewport of
// 640 by 480 at the origin, pixel (0, 0) goes to (-1, 1) and (320, 240) to (0, 0). Neither side of
// the viewport may be 0.
Matrix PixelsToClip(const Viewport& viewport) {
  const auto width = static_cast<float>(viewport.width), height = static_cast<float>(viewport.height);
  return MatrixTranslation({-static_cast<float>(viewport.x), -static_cast<float>(viewport.y), 0}) *
         MatrixScaling({2 / width, -2 / height, 1}) * MatrixTranslation({-1, 1, 0});
}

FixedUniforms::PackedLight Pack(const Light& light, const Matrix& view) {
  FixedUniforms::PackedLight packed{
      .diffuse = light.diffuse, .specular = light.specular, .ambient = light.ambient};
  // The w of 0 keeps the translation of the view out of a direction. The attenuation of 1, 0, 0
  // and the endless range give it full strength everywhere. Any other type is packed as a point
  // with a w of 1.
  if (light.type == LightType::Directional) {
    const Vector3 toLight = -Normalize(light.direction);
    packed.position = Vector4{toLight.x, toLight.y, toLight.z, 0} * view;
    packed.attenuation = {1, 0, 0, INFINITY};
  } else {
    packed.position = Vector4{light.position.x, light.position.y, light.position.z, 1} * view;
    packed.attenuation = {light.attenuation0, light.attenuation1, light.attenuation2, light.range};
  }
  return packed;
}

}  // namespace

ShaderKey ShaderKey::Of(const DeviceState& state) {
  const VertexDeclaration& vertex = state.declaration;
  ShaderKey key{.pretransformed = vertex.IsPretransformed(),
                .hasNormal = vertex.Has(VertexUsage::Normal),
                .hasDiffuse = vertex.Has(VertexUsage::Diffuse),
                .hasSpecular = vertex.Has(VertexUsage::Specular),
                .lit = state.render.lighting && !vertex.IsPretransformed(),
                .specular = state.render.specularEnable,
                .flat = state.render.shadeMode == ShadeMode::Flat};
  // A vertex shader of the program's own replaces the lighting, and the light count then keeps its
  // default.
  if (state.program && state.program->vertex) key.lit = false;
  if (key.lit) key.lightCount = static_cast<int>(std::ranges::count(state.lightEnabled, true));
  if (state.render.alphaTestEnable) key.alphaTest = state.render.alphaFunc;
  const bool shaded = state.program && state.program->pixel;
  // The first disabled stage ends the chain. Later ones keep their defaults in the key, so that
  // settings without effect do not tell two keys apart.
  for (int i = 0; i < kTextureStages && state.stages[i].colorOp != TextureOp::Disable; ++i) {
    key.stages[i] = state.stages[i];
    // A texture that is also the render target counts as none, as it does when `Backend` binds the
    // textures.
    key.textured[i] = !shaded && state.textures[i] && state.textures[i] != state.renderTarget;
  }
  return key;
}

// `#version` has to come first, and `STAGES` and `LIGHTS` before the uniform block that uses them.
// Both shaders start with this text, so `SHADING` gives the colours the same qualifier on either
// side, as GLSL 3.30 demands. `TEST_ALPHA` rounds alpha to a whole number from 0 to 255 before
// comparing: 0.5 becomes 128.
std::string ShaderPreamble(const ShaderKey& key) {
  return "#version 330 core\n" + Define("STAGES", std::to_string(kTextureStages)) +
         Define("LIGHTS", std::to_string(kLights)) + Define("SHADING", key.flat ? "flat" : "smooth") +
         DefineFlag("SPECULAR", key.specular) + Define("PLACE_VERTEX(clip)", kPlaceVertex) +
         Define("ALPHA_PASSES(alpha)", AlphaTestExpression(key.alphaTest)) +
         Define("TEST_ALPHA(a)", "if (!(ALPHA_PASSES(floor(a * 255.0 + 0.5)))) discard") + kUniformBlock;
}

std::string FixedVertexShader(const ShaderKey& key) {
  std::string text = ShaderPreamble(key) + DefineFlag("PRETRANSFORMED", key.pretransformed) +
                     DefineFlag("HAS_NORMAL", key.hasNormal) + DefineFlag("HAS_DIFFUSE", key.hasDiffuse) +
                     DefineFlag("HAS_SPECULAR", key.hasSpecular) + DefineFlag("LIT", key.lit) +
                     Define("LIGHT_COUNT", std::to_string(key.lightCount));
  for (int i = 0; i < kTextureStages; ++i) {
    const std::string index = std::to_string(i);
    text += Define("TEX_COORD" + index, TexCoordExpression(key.stages[i], index));
  }
  return text + kVertexShader;
}

std::string FixedPixelShader(const ShaderKey& key) {
  std::string text = ShaderPreamble(key);
  for (int i = 0; i < kTextureStages; ++i) {
    const std::string index = std::to_string(i);
    const TextureStage& stage = key.stages[i];
    // White leaves the other factor of a modulation as it is.
    text += Define("TEXEL" + index, key.textured[i] ? Sample(index) : "vec4(1.0)");
    // Colour and alpha are combined in one expression, so both read `color` as the stage before
    // left it.
    text += Define("STAGE" + index, "vec4(" + Combine(stage.colorOp, stage.colorArg1, stage.colorArg2) +
                                        ".rgb, " + Combine(stage.alphaOp, stage.alphaArg1, stage.alphaArg2) +
                                        ".a)");
  }
  return text + kPixelShader;
}

// The inverse transpose keeps normals upright under uneven scaling. For a matrix without an
// inverse the two transposes cancel out, leaving `worldView` itself. Clip space is 2 wide, hence
// the 2 in `pixelShift`: at a width of 640 it is 0.984375 / 640, about 0.0015. Only the low 8 bits
// of the alpha reference count, so 0x180 acts as 128.
FixedUniforms FixedUniforms::Of(const DeviceState& state) {
  const Matrix& view = state.TransformOf(Transform::View);
  const Matrix worldView = state.TransformOf(Transform::World) * view;
  FixedUniforms uniforms{
      .toClip = state.declaration.IsPretransformed() ? PixelsToClip(state.viewport)
                                                     : worldView * state.TransformOf(Transform::Projection),
      .worldView = worldView,
      .normalMatrix = Transpose(Inverse(worldView).value_or(Transpose(worldView))),
      .textureMatrices = {state.TransformOf(Transform::Texture0), state.TransformOf(Transform::Texture1)},
      .diffuse = state.material.diffuse,
      .ambient = state.material.ambient,
      .specular = state.material.specular,
      .emissive = state.material.emissive,
      .pixelShift = {2 * kPixelShift / static_cast<float>(state.viewport.width),
                     2 * kPixelShift / static_cast<float>(state.viewport.height)},
      .power = state.material.power,
      .alphaRef = static_cast<float>(state.render.alphaRef & 0xFF)};
  auto packed = uniforms.lights.begin();
  for (int i = 0; i < kLights; ++i) {
    // Enabled lights move together to the front: with 0 and 3 on, they fill slots 0 and 1, the
    // ones that a `LIGHT_COUNT` of 2 visits.
    if (state.lightEnabled[i]) *packed++ = Pack(state.lights[i], view);
  }
  return uniforms;
}

}  // namespace platform::gl
