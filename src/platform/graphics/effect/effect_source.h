// An effect file taken apart: the plain HLSL that a shader compiler can take, and everything around it that
// one cannot. Parsing is a function of the bytes alone, and bounded in time and memory.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "platform/graphics/effect/preprocessor.h"
#include "platform/graphics/effect/state_names.h"

namespace platform::fx {

// The function that `ShaderSource::entry` defines.
inline constexpr char kEntryPoint[] = "kqEntry";

enum class ShaderKind { Vertex, Pixel };

struct ParameterSource {
  std::string name;
  std::vector<double> initial;  // in the order in which an initialiser lists them; the rest are 0
};

// Members named after a list of `EffectSource` are indexes into it.
struct SamplerSource {
  std::optional<int> stage;  // from register(sN)
  std::optional<int> texture;
  std::vector<StateSetting> states;
};

struct ShaderSource {
  ShaderKind kind = ShaderKind::Vertex;
  std::string entry;  // HLSL to append to `EffectSource::code`
  bool operator==(const ShaderSource&) const = default;
};

struct PassSource {
  std::optional<int> vertexShader, pixelShader;  // the fixed function stands in for a missing one
  StateBlock states;
  std::array<std::optional<int>, kSamplers> textures;  // for each stage
};

struct TechniqueSource {
  std::string name;
  std::vector<PassSource> passes;
};

struct EffectSource {
  // Declares `parameters` as its uniforms, in their order, and each of `samplers` with its index as register.
  std::string code;
  std::vector<ParameterSource> parameters;
  std::vector<std::string> textures;
  std::vector<SamplerSource> samplers;
  std::vector<ShaderSource> shaders;
  std::vector<TechniqueSource> techniques;  // at least one
};

// Throws `EffectError`. States and choices of shaders that depend on a parameter go by its initialiser.
EffectSource ParseEffect(std::span<const uint8_t> bytes, const std::string& name,
                         const IncludeReader& readInclude);

}  // namespace platform::fx
