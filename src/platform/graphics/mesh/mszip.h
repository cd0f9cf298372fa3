// MSZIP, the compression of .x files: blocks of deflate data, each of which may refer back to those before
// it.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

namespace platform {

// Nothing when a block is damaged or the result would be longer than `limit`, which the blocks' headers tell
// before any is inflated.
std::optional<std::string> InflateMszip(std::string_view blocks, size_t limit);

}  // namespace platform
