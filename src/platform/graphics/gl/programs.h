// The shader programs of one context, made on first use and kept for as long as they can be asked for.
#pragma once

#include <map>
#include <optional>

#include "platform/graphics/gl/fixed_function.h"
#include "platform/graphics/gl/residency.h"

namespace platform::gl {

// Where the constants of a `ShaderProgram` are to be bound.
inline constexpr unsigned kConstantsBinding = 1;

class Programs {
 public:
  explicit Programs(Residency& residency);

  // Binds the program that draws as `state` says, with its uniforms.
  void Use(const DeviceState& state);
  // Links `shaders` on trial and gives the driver's complaint, if it has one.
  std::string Check(const ShaderProgram& shaders);

 private:
  using Variants = std::map<ShaderKey, Name>;

  Variants& VariantsOf(const ShaderProgramPtr& shaders);

  Residency& residency_;
  Variants fixed_;
  std::map<std::weak_ptr<const ShaderProgram>, Variants, std::owner_less<>> programmable_;
  unsigned current_ = 0;
  Name uniformBuffer_;
  std::optional<FixedUniforms> uniforms_;
};

}  // namespace platform::gl
