// Decodes BMP, DDS, PNG, JPEG, TGA and PPM pictures, going by their bytes. Any thread.
#pragma once

#include <cstdint>
#include <optional>
#include <span>

#include "platform/graphics/formats.h"
#include "platform/system/memory_budget.h"

namespace platform {

// The numbers are kept: an image description gives them to its callers.
enum class ImageFileFormat { Bmp = 0, Jpeg = 1, Tga = 2, Png = 3, Dds = 4, Ppm = 5 };

// A picture as its file has it. The format is A8R8G8B8 only for an uncompressed picture with alpha.
struct ImageInfo {
  int width = 0;
  int height = 0;
  int depth = 0;
  int mipLevels = 0;
  PixelFormat format = PixelFormat::Unknown;
  ImageFileFormat fileFormat = ImageFileFormat::Bmp;
};

struct DecodedImage {
  Bitmap bitmap;
  ImageInfo info;
  MemoryReservation reservation;  // for the bitmap
};

// Nothing for a file that is damaged, of another kind, or too large for a texture, or when the memory budget
// cannot spare what the decoding needs: every picture that the decoder makes is reserved for, from the size
// that the file claims, before it is allocated.
// `following` tells what the caller will need of the budget next for a picture of a size, so that no part of
// the decoding is paid for unless the whole load can be.
std::optional<DecodedImage> DecodeImage(std::span<const uint8_t> file, size_t (*following)(Size) = nullptr);

}  // namespace platform
