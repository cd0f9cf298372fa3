// The shader programs of one context, made on first use and kept.
#pragma once

#include <map>
#include <optional>

#include "platform/graphics/gl/fixed_function.h"
#include "platform/graphics/gl/residency.h"

namespace platform::gl {

class Programs {
 public:
  explicit Programs(Residency& residency);

  // Binds the program that draws as `state` says, with its uniforms.
  void Use(const DeviceState& state);

 private:
  Residency& residency_;
  std::map<ShaderKey, Name> programs_;
  unsigned current_ = 0;
  Name uniformBuffer_;
  std::optional<FixedUniforms> uniforms_;
};

}  // namespace platform::gl
