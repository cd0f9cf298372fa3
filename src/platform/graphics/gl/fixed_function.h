// The fixed-function pipeline as GLSL. A shader is written for just the states that it needs, which is what
// makes it quick on a software rasteriser.
//
// A vertex shader reads its attributes at the locations of `VertexUsage`, and hands on `vColor0`, `vColor1`
// and one `vTexCoord<n>` for each stage, all of them vec4.
#pragma once

#include <array>
#include <string>

#include "platform/graphics/device_state.h"

namespace platform::gl {

// The states on which the text of the shaders depends.
struct ShaderKey {
  bool pretransformed = false;
  bool hasNormal = false;
  bool hasDiffuse = false;
  bool hasSpecular = false;
  bool lit = false;
  bool specular = false;
  bool flat = false;
  int lightCount = 0;
  Compare alphaTest = Compare::Always;
  std::array<TextureStage, kTextureStages> stages{};
  std::array<bool, kTextureStages> textured{};

  static ShaderKey Of(const DeviceState& state);
  // clang-tidy 14 takes the 0 that the defaulted comparison holds its result against for a null pointer.
  // NOLINTNEXTLINE(modernize-use-nullptr)
  auto operator<=>(const ShaderKey&) const = default;
};

// What every shader starts with: the version, the block `Fixed`, SHADING to qualify colours with,
// PLACE_VERTEX(clip) to set the position by the device's conventions, and TEST_ALPHA(alpha).
std::string ShaderPreamble(const ShaderKey& key);
std::string FixedVertexShader(const ShaderKey& key);
std::string FixedPixelShader(const ShaderKey& key);

// The uniform block `Fixed` that those shaders read, laid out by the rules of std140. Lights are in view
// space, with the enabled ones first.
struct FixedUniforms {
  struct PackedLight {
    Vector4 position;     // w is 0 for a direction towards the light
    Vector4 attenuation;  // w is the range
    Color diffuse, specular, ambient;
    bool operator==(const PackedLight&) const = default;
  };

  Matrix toClip;  // from the vertex's position
  Matrix worldView;
  Matrix normalMatrix;
  std::array<Matrix, kTextureStages> textureMatrices;
  Color diffuse, ambient, specular, emissive;
  Vector2 pixelShift;  // from this device's pixel centres to OpenGL's, in clip space
  float power = 0;
  float alphaRef = 0;
  std::array<PackedLight, kLights> lights{};

  static FixedUniforms Of(const DeviceState& state);
  bool operator==(const FixedUniforms&) const = default;
};

}  // namespace platform::gl
