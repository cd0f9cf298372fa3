// The C preprocessor, as effect files use it. The work that one file can cause is bounded, whatever its
// macros and includes do.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <vector>

#include "platform/graphics/effect/tokens.h"

namespace platform::fx {

// The bytes of an included file, whose name starts at the effect's own folder; nothing when there are none.
using IncludeReader = std::function<std::optional<std::vector<uint8_t>>(const std::string& name)>;

// Files are Shift-JIS unless they start with the byte order mark of UTF-8. `name` is for error texts.
Tokens Preprocess(std::span<const uint8_t> bytes, const std::string& name, const IncludeReader& readInclude);

}  // namespace platform::fx
