// Loads an effect from a file of HLSL source. No file can crash or hang the caller, and none can read
// anything outside its own folder. Main thread only.
#pragma once

#include <memory>
#include <string>
#include <string_view>

#include "platform/graphics/effect/effect.h"

namespace platform {

struct LoadedEffect {
  std::unique_ptr<Effect> effect;  // null when the file could not be used
  std::string error;               // what is wrong with it; empty when it could not be read at all
};

// `device` is asked whether it can draw with the shaders. Compiled effects are refused.
LoadedEffect CreateEffectFromFile(Device& device, std::string_view name);

}  // namespace platform
