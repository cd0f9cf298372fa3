// The two picture formats that the library reads itself. A file that ends early leaves the rest of the
// picture 0; a size that no texture can have gives nothing, and so does one that the memory budget cannot
// spare: the reservation for a picture is taken from the size that its file claims, before its pixels are
// allocated, and lives as long as they do.
#pragma once

#include <array>
#include <optional>
#include <vector>

#include "core/byte_reader.h"
#include "platform/graphics/formats.h"
#include "platform/system/memory_budget.h"

namespace kq {

// The texture that the library makes of a kqi or PSD picture of `size`, and what it holds. A side below 1024
// is raised to a power of two and a longer one is kept, so a 1280 by 720 picture is drawn from a 1280 by 1024
// texture of one level. Pictures that the platform decodes follow `TextureSizeFor` in
// platform/graphics/texture_loader.cpp instead, which rounds every side and makes the whole mip chain:
// content was made for both rules, and each shows in how its pictures are stretched.
size_t PictureTextureBytes(platform::Size size);
platform::Size PictureTextureSize(platform::Size size);

struct ReservedBitmap {
  platform::Bitmap bitmap;
  platform::MemoryReservation reservation;
};

std::optional<ReservedBitmap> ReadKqi(Bytes file);

// The merged picture of an 8-bit RGB Photoshop file.
struct PsdImage {
  platform::Size size;
  int channelCount = 0;
  std::array<std::vector<uint8_t>, 4> planes;  // red, green, blue, alpha
  platform::MemoryReservation reservation;
};

std::optional<PsdImage> LoadPsdImage(Bytes file);
// In a picture of three channels, pure black is transparent.
std::optional<ReservedBitmap> ToBitmap(const PsdImage& image);

}  // namespace kq
