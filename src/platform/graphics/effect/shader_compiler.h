// Compiles the shaders of an effect: HLSL to SPIR-V with glslang, and that to GLSL with SPIRV-Cross. Neither
// library is proof against bad input, so they only ever see it in a child process. Main thread only.
#pragma once

#include "platform/graphics/effect/compiled_shader.h"
#include "platform/graphics/effect/effect_source.h"

namespace platform::fx {

// The result's lists go with those of `source`. Throws `EffectError`.
CompiledEffect CompileShaders(const EffectSource& source);

}  // namespace platform::fx
