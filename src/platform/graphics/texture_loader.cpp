#include "platform/graphics/texture_loader.h"

#include <algorithm>
#include <bit>

#include "platform/system/file_system.h"

namespace platform {
namespace {

void StretchNearest(const Bitmap& from, Size size, std::span<Argb> to) {
  auto out = to.begin();
  for (int y = 0; y < size.height; ++y) {
    const int row = y * from.size.height / size.height;
    for (int x = 0; x < size.width; ++x) *out++ = from.At(x * from.size.width / size.width, row);
  }
}

// `share` of `b`, in 256ths.
Argb Mix(Argb a, Argb b, uint32_t share) {
  constexpr uint32_t kEveryOtherChannel = 0x00FF00FF;
  const auto mix = [share](uint32_t first, uint32_t second) {
    return ((first & kEveryOtherChannel) * (256 - share) + (second & kEveryOtherChannel) * share) >> 8 &
           kEveryOtherChannel;
  };
  return mix(a, b) | mix(a >> 8, b >> 8) << 8;
}

struct Tap {
  int first, second;
  uint32_t share;
};

Tap TapAt(int index, int fromLength, int toLength) {
  const int64_t position = std::max<int64_t>((2 * index + 1) * int64_t{128} * fromLength / toLength - 128, 0);
  const int first = static_cast<int>(position >> 8);
  return {first, std::min(first + 1, fromLength - 1), static_cast<uint32_t>(position & 0xFF)};
}

void StretchLinear(const Bitmap& from, Size size, std::span<Argb> to) {
  auto out = to.begin();
  for (int y = 0; y < size.height; ++y) {
    const Tap row = TapAt(y, from.size.height, size.height);
    for (int x = 0; x < size.width; ++x) {
      const Tap column = TapAt(x, from.size.width, size.width);
      const auto along = [&](int r) {
        return Mix(from.At(column.first, r), from.At(column.second, r), column.share);
      };
      *out++ = Mix(along(row.first), along(row.second), row.share);
    }
  }
}

int NextPowerOfTwo(int length) { return static_cast<int>(std::bit_ceil(static_cast<unsigned>(length))); }

Size TextureSizeFor(Size picture) {
  Size size = {NextPowerOfTwo(picture.width), NextPowerOfTwo(picture.height)};
  if (!IsTextureSize(size)) size.height /= 2;
  return size;
}

size_t TextureBytesFor(Size picture) { return TextureBytes({.size = TextureSizeFor(picture), .levels = 0}); }

}  // namespace

TexturePtr CreateTextureFromBitmap(const Bitmap& picture, Size size, int levels, Filter filter) {
  TexturePtr texture = Texture::Create({.size = size, .levels = levels, .counted = true});
  if (!texture) return nullptr;
  Bitmap previous;
  for (int level = 0; level < texture->Desc().levels; ++level) {
    const Locked<Argb> texels = texture->Lock(level);
    const Size levelSize = texture->LevelSize(level);
    if (filter != Filter::Linear) {
      StretchNearest(picture, levelSize, texels);
      continue;
    }
    StretchLinear(level == 0 ? picture : previous, levelSize, texels);
    previous = {levelSize, {texels.begin(), texels.end()}};
  }
  return texture;
}

LoadedTexture CreateTextureFromFile(std::string_view name, const TextureLoadOptions& options) {
  const std::optional<std::vector<uint8_t>> file = ReadFile(name);
  std::optional<DecodedImage> image = file ? DecodeImage(*file, TextureBytesFor) : std::nullopt;
  if (!image) return {};
  if (options.colorKey) std::ranges::replace(image->bitmap.pixels, *options.colorKey, Argb{0});
  const Size size = TextureSizeFor({image->info.width, image->info.height});
  return {CreateTextureFromBitmap(image->bitmap, size, 0, options.filter), image->info};
}

}  // namespace platform
