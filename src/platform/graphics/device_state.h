// Everything that decides how the device draws. The defaults are what a device has when new and after a
// reset. A pointer to a member names a state: `device.SetRenderState(&RenderStates::lighting, false)`.
#pragma once

#include <array>
#include <cstdint>

#include "platform/graphics/formats.h"
#include "platform/graphics/resources.h"
#include "platform/graphics/shader_program.h"
#include "platform/graphics/vector_math.h"
#include "platform/graphics/vertex_format.h"

namespace platform {

inline constexpr int kTextureStages = 2;
inline constexpr int kSamplers = 8;
inline constexpr int kLights = 4;

enum class FillMode : uint8_t { Point = 1, Wireframe, Solid };
// Flat shading takes the colours of a triangle's first vertex.
enum class ShadeMode : uint8_t { Flat = 1, Gouraud };
// The winding on screen that is not drawn.
enum class CullMode : uint8_t { None = 1, Clockwise, CounterClockwise };
enum class Compare : uint8_t { Never = 1, Less, Equal, LessEqual, Greater, NotEqual, GreaterEqual, Always };
enum class BlendOp : uint8_t { Add = 1, Subtract, RevSubtract, Min, Max };
enum class StencilOp : uint8_t { Keep = 1, Zero, Replace, IncrSat, DecrSat, Invert, Incr, Decr };
enum class Blend : uint8_t {
  Zero = 1,
  One,
  SrcColor,
  InvSrcColor,
  SrcAlpha,
  InvSrcAlpha,
  DestAlpha,
  InvDestAlpha,
  DestColor,
  InvDestColor,
  SrcAlphaSat,
};

struct RenderStates {
  FillMode fillMode = FillMode::Solid;
  ShadeMode shadeMode = ShadeMode::Gouraud;
  CullMode cullMode = CullMode::CounterClockwise;
  bool lighting = true;
  bool specularEnable = false;
  bool ditherEnable = false;
  uint8_t colorWriteEnable = 0xF;  // red is the lowest bit, alpha the highest

  bool zEnable = true;
  bool zWriteEnable = true;
  Compare zFunc = Compare::LessEqual;

  bool alphaTestEnable = false;
  Compare alphaFunc = Compare::Always;
  int alphaRef = 0;  // only the low 8 bits count

  bool alphaBlendEnable = false;
  BlendOp blendOp = BlendOp::Add;
  Blend srcBlend = Blend::One;
  Blend destBlend = Blend::Zero;

  bool stencilEnable = false;
  Compare stencilFunc = Compare::Always;  // with the reference on its left
  StencilOp stencilFail = StencilOp::Keep;
  StencilOp stencilZFail = StencilOp::Keep;
  StencilOp stencilPass = StencilOp::Keep;
  int stencilRef = 0;
  uint32_t stencilMask = ~0u;
  uint32_t stencilWriteMask = ~0u;

  bool operator==(const RenderStates&) const = default;
};

enum class TextureOp : uint8_t { Disable = 1, SelectArg1, SelectArg2, Modulate };
// A stage without a texture reads opaque white.
enum class TextureArg : uint8_t { Diffuse, Current, Texture };
enum class TexCoordSource : uint8_t { Vertex, CameraSpaceNormal };

// A disabled colour operation ends the stages; a disabled alpha operation passes the alpha on.
struct TextureStage {
  TextureOp colorOp = TextureOp::Disable;
  TextureArg colorArg1 = TextureArg::Texture;
  TextureArg colorArg2 = TextureArg::Current;
  TextureOp alphaOp = TextureOp::Disable;
  TextureArg alphaArg1 = TextureArg::Texture;
  TextureArg alphaArg2 = TextureArg::Current;
  TexCoordSource texCoordSource = TexCoordSource::Vertex;
  bool textureTransform = false;  // two coordinates, through the stage's matrix

  // clang-tidy 14 takes the 0 that the defaulted comparison holds its result against for a null pointer.
  // NOLINTNEXTLINE(modernize-use-nullptr)
  auto operator<=>(const TextureStage&) const = default;
};

// `None` samples as `Point`, and as a mip filter keeps to the top level.
enum class Filter : uint8_t { None, Point, Linear };
enum class AddressMode : uint8_t { Wrap = 1, Mirror, Clamp, Border };

struct Sampler {
  Filter minFilter = Filter::Point;
  Filter magFilter = Filter::Point;
  Filter mipFilter = Filter::None;
  AddressMode addressU = AddressMode::Wrap;
  AddressMode addressV = AddressMode::Wrap;
  Argb borderColor = 0;

  // clang-tidy 14 takes the 0 that the defaulted comparison holds its result against for a null pointer.
  // NOLINTNEXTLINE(modernize-use-nullptr)
  auto operator<=>(const Sampler&) const = default;
};

// A vertex's own colours, where it has them, take the place of `diffuse` and `specular`.
struct Material {
  Color diffuse, ambient, specular, emissive;
  float power = 0;
  bool operator==(const Material&) const = default;
};

enum class LightType { Point = 1, Directional = 3 };

struct Light {
  LightType type = LightType::Point;
  Color diffuse, specular, ambient;
  Vector3 position, direction;
  float range = 0;
  float attenuation0 = 0, attenuation1 = 0, attenuation2 = 0;
  bool operator==(const Light&) const = default;
};

enum class Transform { World, View, Projection, Texture0, Texture1 };
inline constexpr int kTransforms = 5;

struct Viewport {
  int x = 0, y = 0, width = 0, height = 0;
  float minZ = 0, maxZ = 1;
  bool operator==(const Viewport&) const = default;
};

struct DeviceState {
  RenderStates render;
  std::array<TextureStage, kTextureStages> stages = {
      TextureStage{.colorOp = TextureOp::Modulate, .alphaOp = TextureOp::Modulate}};
  std::array<Sampler, kSamplers> samplers{};
  std::array<TexturePtr, kSamplers> textures{};
  ShaderProgramPtr program;  // null for the fixed function alone
  VertexDeclaration declaration;
  Viewport viewport;
  TexturePtr renderTarget;  // null for the back buffer
  DepthSurfacePtr depthSurface;

  std::array<Matrix, kTransforms> transforms{};
  Material material;
  std::array<Light, kLights> lights{};
  std::array<bool, kLights> lightEnabled{};

  const Matrix& TransformOf(Transform which) const { return transforms[static_cast<int>(which)]; }
  Matrix WorldViewProjection() const {
    return TransformOf(Transform::World) * TransformOf(Transform::View) * TransformOf(Transform::Projection);
  }
  bool operator==(const DeviceState&) const = default;
};

}  // namespace platform
