/*
 * Copies top-down pictures into padded, bottom-up rows of three-byte pixels, and puts a header in
 * front of such rows to make a whole BMP file in memory.
 */
#include "media/dib.h"

#include <algorithm>
#include <cstring>

namespace kq {
namespace {

constexpr size_t kPixelBytes = 3;

// Copied into the file byte for byte. Unpacked, the two magic bytes would be followed by padding
// and the later fields would shift.
struct [[gnu::packed]] BmpHeader {
  char magic[2] = {'B', 'M'};
  uint32_t fileBytes = 0;
  uint32_t reserved = 0;
  uint32_t bitsOffset = sizeof(BmpHeader);
  uint32_t infoBytes = 40;
  int32_t width = 0;
  int32_t height = 0;
  uint16_t planes = 1;
  uint16_t bitsPerPixel = 8 * kPixelBytes;
  uint32_t unused[6] = {};
};

}  // namespace

// Rounds a row up to whole groups of four bytes: 5 pixels take 15 bytes, and (15 + 3) / 4 * 4
// gives 16.
Dib::Dib(platform::Size size)
    : size_(size), rowBytes_((kPixelBytes * size.width + 3) / 4 * 4), bits_(rowBytes_ * size.height) {}

void Dib::CopyFrom(const platform::Bitmap& source, platform::Point from) {
  const int right = std::min(size_.width, source.size.width - from.x);
  const int bottom = std::min(size_.height, source.size.height - from.y);
  // A negative origin skips the rows above the source: with from.y at -2, copying starts at y = 2,
  // which reads source row 0.
  for (int y = std::max(0, -from.y); y < bottom; ++y) {
    uint8_t* row = &bits_[rowBytes_ * (size_.height - 1 - y)];
    for (int x = std::max(0, -from.x); x < right; ++x) {
      const platform::Argb pixel = source.At(from.x + x, from.y + y);
      std::memcpy(row + kPixelBytes * x, &pixel, kPixelBytes);
    }
  }
}

std::vector<uint8_t> EncodeBmp(const platform::Bitmap& picture) {
  Dib dib(picture.size);
  dib.CopyFrom(picture);
  std::vector<uint8_t> file(sizeof(BmpHeader) + dib.Bits().size());
  const BmpHeader header{.fileBytes = static_cast<uint32_t>(file.size()),
                         .width = picture.size.width,
                         .height = picture.size.height};
  std::memcpy(file.data(), &header, sizeof header);
  std::ranges::copy(dib.Bits(), file.begin() + sizeof header);
  return file;
}

}  // namespace kq
