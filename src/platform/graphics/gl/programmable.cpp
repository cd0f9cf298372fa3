/*
 * Builds GLSL text by joining a `Shader`'s code to a generated `main`, which fills the shader's
 * input variables, calls its function and passes its outputs on. A half without a shader, and the
 * vertex half for pretransformed vertices, comes from the fixed function instead. Both halves take
 * their varyings from `VaryingsOf`, so they must be built from the same program and key for the
 * `in` and `out` declarations to agree.
 */
#include "platform/graphics/gl/programmable.h"

#include <algorithm>

namespace platform::gl {
namespace {

constexpr char kNothing[] = "vec4(0.0, 0.0, 0.0, 1.0)";
constexpr char kWhite[] = "vec4(1.0)";

// The effects' semantic of each vertex attribute, in the order of `VertexUsage`.
constexpr std::string_view kAttributeSemantics[kVertexUsageCount] = {
    "POSITION0", "BLENDWEIGHT0", "BLENDINDICES0", "NORMAL0", "COLOR0", "COLOR1", "TEXCOORD0", "TANGENT0"};

// Semantics with the names of their varyings.
using Varyings = std::map<std::string, std::string>;

bool IsColor(const std::string& semantic) { return semantic.starts_with("COLOR"); }

bool RunsVertexShader(const ShaderProgram& program, const ShaderKey& key) {
  return program.vertex && !key.pretransformed;
}

const ShaderPort* FindOutput(const Shader& shader, std::string_view semantic) {
  const auto found = std::ranges::find(shader.outputs, semantic, &ShaderPort::semantic);
  return found == shader.outputs.end() ? nullptr : &*found;
}

// Those of the fixed function, and whatever else the two shaders have in common.
Varyings VaryingsOf(const ShaderProgram& program, const ShaderKey& key) {
  // These four are declared whether used or not, since the other half may be the fixed function,
  // which knows them by these names.
  Varyings varyings = {
      {"COLOR0", "vColor0"}, {"COLOR1", "vColor1"}, {"TEXCOORD0", "vTexCoord0"}, {"TEXCOORD1", "vTexCoord1"}};
  if (!RunsVertexShader(program, key) || !program.pixel) return varyings;
  for (const ShaderPort& input : program.pixel->inputs) {
    // `TEXCOORD3` becomes `vTEXCOORD3` if the vertex shader writes it; otherwise it gets no
    // varying and `PixelInput` feeds it `kNothing`. `emplace` leaves the four names above as they
    // are.
    if (FindOutput(*program.vertex, input.semantic)) varyings.emplace(input.semantic, "v" + input.semantic);
  }
  return varyings;
}

std::string Declare(const Varyings& varyings, const std::string& direction) {
  std::string text;
  for (const auto& [semantic, name] : varyings) {
    text.append(IsColor(semantic) ? "SHADING " : "").append(direction).append(" vec4 ").append(name) += ";\n";
  }
  return text;
}

std::string Feed(const ShaderPort& input, const std::string& value) {
  // The constructor drops what the variable has no room for: a vec2 keeps x and y of the vec4.
  return input.variable + " = " + input.type + "(" + value + ");\n";
}

// As a vec4.
std::string Output(const Shader& shader, std::string_view semantic, const char* otherwise) {
  constexpr const char* kPadding[] = {", 0.0, 0.0, 1.0)", ", 0.0, 1.0)", ", 1.0)", ")"};
  const ShaderPort* port = FindOutput(shader, semantic);
  // `components` must be 1 to 4, as it picks the padding: a two-component `uv` gives `vec4(uv,
  // 0.0, 1.0)`.
  return port ? "vec4(" + port->variable + kPadding[port->components - 1] : otherwise;
}

std::string Attributes() {
  std::string text;
  for (int location = 0; location < kVertexUsageCount; ++location) {
    text += "layout(location = " + std::to_string(location) + ") in vec4 a";
    text.append(kAttributeSemantics[location]) += ";\n";
  }
  return text;
}

std::string VertexInput(const std::string& semantic, const ShaderKey& key) {
  // Without a diffuse colour in the key the attribute is not read at all, and the shader sees
  // white.
  if (semantic == "COLOR0" && !key.hasDiffuse) return kWhite;
  return std::ranges::count(kAttributeSemantics, semantic) > 0 ? "a" + semantic : kNothing;
}

std::string PixelInput(const std::string& semantic, const Varyings& varyings) {
  // gl_FragCoord lies at pixel centres, so an x of 10.5 becomes 10.
  if (semantic == "VPOS0") return "floor(gl_FragCoord)";
  if (semantic == "VFACE0") return "vec4(gl_FrontFacing ? 1.0 : -1.0)";
  const auto found = varyings.find(semantic);
  return found == varyings.end() ? kNothing : found->second;
}

}  // namespace

std::string VertexShaderText(const ShaderProgram& program, const ShaderKey& key) {
  if (!RunsVertexShader(program, key)) return FixedVertexShader(key);
  const Shader& shader = *program.vertex;
  const Varyings varyings = VaryingsOf(program, key);
  std::string text =
      ShaderPreamble(key) + shader.code + Attributes() + Declare(varyings, "out") + "void main() {\n";
  for (const ShaderPort& input : shader.inputs) text += Feed(input, VertexInput(input.semantic, key));
  text += std::string(kShaderFunction) + "();\n";
  for (const auto& [semantic, name] : varyings) {
    const std::string value = Output(shader, semantic, semantic == "COLOR0" ? kWhite : kNothing);
    // Colours are clamped at the vertices, before interpolation; clamping in the pixel shader
    // would give other values in between.
    text += name + " = " + (IsColor(semantic) ? "clamp(" + value + ", 0.0, 1.0)" : value) + ";\n";
  }
  return text + "vec4 clip = " + Output(shader, "POSITION0", kNothing) + ";\nPLACE_VERTEX(clip);\n}\n";
}

std::string PixelShaderText(const ShaderProgram& program, const ShaderKey& key) {
  if (!program.pixel) return FixedPixelShader(key);
  const Shader& shader = *program.pixel;
  const Varyings varyings = VaryingsOf(program, key);
  std::string text =
      ShaderPreamble(key) + shader.code + Declare(varyings, "in") + "out vec4 color;\nvoid main() {\n";
  for (const ShaderPort& input : shader.inputs) text += Feed(input, PixelInput(input.semantic, varyings));
  text += std::string(kShaderFunction) + "();\n";
  // Writing gl_FragDepth replaces the interpolated depth, so the line is added just for shaders
  // with a depth output.
  if (FindOutput(shader, "DEPTH0")) text += "gl_FragDepth = " + Output(shader, "DEPTH0", kNothing) + ".x;\n";
  // The test reads `color.a`, so it must follow the assignment. An alpha of 1.5 is tested as 1.0.
  return text + "color = " + Output(shader, "COLOR0", kNothing) +
         ";\nTEST_ALPHA(clamp(color.a, 0.0, 1.0));\n}\n";
}

}  // namespace platform::gl
