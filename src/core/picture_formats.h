// The two picture formats that the library reads itself. A file that ends early leaves the rest of the
// picture 0; a size that no texture can have gives nothing.
#pragma once

#include <array>
#include <optional>
#include <vector>

#include "core/byte_reader.h"
#include "platform/graphics/formats.h"

namespace kq {

std::optional<platform::Bitmap> ReadKqi(Bytes file);

// The merged picture of an 8-bit RGB Photoshop file.
struct PsdImage {
  platform::Size size;
  int channelCount = 0;
  std::array<std::vector<uint8_t>, 4> planes;  // red, green, blue, alpha
};

std::optional<PsdImage> LoadPsdImage(Bytes file);
// In a picture of three channels, pure black is transparent.
platform::Bitmap ToBitmap(const PsdImage& image);

}  // namespace kq
