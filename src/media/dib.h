// Pictures as BMP and uncompressed AVI files hold them: blue, green and red bytes, the bottom row first, and
// each row padded to a multiple of four bytes.
#pragma once

#include <cstdint>
#include <vector>

#include "platform/graphics/formats.h"

namespace kq {

class Dib {
 public:
  // All black.
  explicit Dib(platform::Size size);

  // Copies the part of `source` that has its top left corner at `from`. Pixels that lie outside `source` stay
  // as they are.
  void CopyFrom(const platform::Bitmap& source, platform::Point from = {});

  const std::vector<uint8_t>& Bits() const { return bits_; }

 private:
  platform::Size size_;
  size_t rowBytes_;
  std::vector<uint8_t> bits_;
};

std::vector<uint8_t> EncodeBmp(const platform::Bitmap& picture);

}  // namespace kq
