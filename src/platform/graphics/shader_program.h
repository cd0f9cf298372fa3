// Shaders that take the place of the fixed function's vertex half, its pixel half, or both. Like the other
// resources they belong to no device. Effects make them (effect/effect.h).
//
// The device joins the two halves by their semantics and keeps its conventions: depth range, pixel centres,
// flat shading and the alpha test. Pre-transformed vertices pass a vertex shader by.
#pragma once

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "platform/graphics/resources.h"

namespace platform {

// Names in `Shader::code`.
inline constexpr char kShaderFunction[] = "RunShader";
inline constexpr char kVertexConstantsBlock[] = "VertexConstants";
inline constexpr char kPixelConstantsBlock[] = "PixelConstants";

// A scalar or vector that a shader takes from the pipeline, or hands to it.
struct ShaderPort {
  std::string semantic;  // in capitals and with its number: "TEXCOORD0"
  std::string variable;
  std::string type;
  int components = 4;
};

struct Shader {
  // GLSL 3.30 without a version line and without `main`. Its ports are plain global variables.
  std::string code;
  std::vector<ShaderPort> inputs, outputs;
};

struct ShaderProgram {
  std::shared_ptr<const Shader> vertex, pixel;  // null for the fixed function
  std::map<std::string, int> samplerStages;     // by the names of their uniforms
  // Of both shaders. What is written to it counts from the next draw on.
  std::shared_ptr<ConstantBuffer> constants;
};

using ShaderProgramPtr = std::shared_ptr<const ShaderProgram>;

}  // namespace platform
