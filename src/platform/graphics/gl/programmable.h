// The whole GLSL of the two halves of a program: the fixed function's, or a `Shader` with a `main` that joins
// it to the vertex format, to the other half and to the render target.
#pragma once

#include <string>

#include "platform/graphics/gl/fixed_function.h"

namespace platform::gl {

std::string VertexShaderText(const ShaderProgram& program, const ShaderKey& key);
std::string PixelShaderText(const ShaderProgram& program, const ShaderKey& key);

}  // namespace platform::gl
