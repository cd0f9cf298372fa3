// From SPIR-V to a `Shader`, which is safe to hand to the driver: its variables are small and its loops end.
#pragma once

#include "platform/graphics/effect/compiled_shader.h"
#include "platform/graphics/effect/effect_source.h"

namespace platform::fx {

// Appends the shader to `effect`, and gives that the layout of its parameters if it has none yet. Throws.
void TranslateToGlsl(std::vector<uint32_t> spirv, ShaderKind kind, CompiledEffect& effect);

}  // namespace platform::fx
