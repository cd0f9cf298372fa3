// What comes of compiling an effect's shaders, and its form as bytes, in which it leaves the compiler's
// process.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "platform/graphics/shader_program.h"

namespace platform::fx {

inline constexpr int kMostConstantWords = 1 << 14;

enum class ScalarType { Float, Int };

// Where one number of a parameter lies in the constant buffer.
struct ConstantSlot {
  int word = 0;
  ScalarType type = ScalarType::Float;
};

struct ParameterLayout {
  int rows = 1, columns = 1;        // of one element
  std::vector<ConstantSlot> slots;  // element by element, row by row
};

struct CompiledShader {
  Shader shader;
  std::vector<int> samplers;  // those of the effect that it reads, ascending
};

struct CompiledEffect {
  std::string error;  // empty unless the rest is of no use
  std::vector<CompiledShader> shaders;
  std::vector<ParameterLayout> parameters;  // empty when no shader reads any
  int constantWords = 0;
};

// The uniform in `Shader::code` that stands for one of the effect's samplers.
std::string SamplerUniform(int sampler);

std::string Serialize(CompiledEffect effect);
// Nothing unless the bytes are whole and every size and slot in them is in range.
std::optional<CompiledEffect> Deserialize(std::string_view bytes);

}  // namespace platform::fx
