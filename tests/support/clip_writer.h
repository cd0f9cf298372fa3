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

enum class ClaimingCodec { H264, Mjpeg, Mpeg2 };

// A video file whose pictures claim far more than it holds.
struct ClaimingClipDesc {
  // One video track of each, in this order.
  std::vector<ClaimingCodec> tracks;
  // What each picture says of its size, in its own bytes.
  platform::Size claimed;
  // What the container's headers say.
  platform::Size declared = {160, 120};
  // Whether the last track's pictures claim only what the container says.
  bool lastClaimsTheDeclared = false;
  double seconds = 2;
  // A tone beside the pictures, so that the file has something to play.
  bool sound = false;
  // An MPEG program stream rather than an AVI. It holds no MJPEG.
  bool programStream = false;
};

// Every picture is a key picture of a few hundred bytes, at 25 a second.
void SaveClaimingClip(const std::filesystem::path& path, const ClaimingClipDesc& desc);

}  // namespace kq::test
