// Encodes video and compressed sound files.
#pragma once

#include <filesystem>
#include <vector>

#include "platform/graphics/formats.h"

namespace kq::test {

// A stretch of one colour and one tone.
struct Shot {
  double seconds = 0;
  platform::Argb color = 0;
  double hertz = 0;
};

enum class ClipKind { Avi, SilentAvi, Mpg, Wmv, Mp3, Wma };

// Pictures are 160 × 120, at 25 a second.
void SaveClip(const std::filesystem::path& path, ClipKind kind, const std::vector<Shot>& shots);

}  // namespace kq::test
