#include "platform/graphics/texture_loader.h"

#include <algorithm>
#include <bit>
#include <new>

#include "platform/graphics/stretch.h"
#include "platform/system/file_system.h"

namespace platform {
namespace {

int NextPowerOfTwo(int length) { return static_cast<int>(std::bit_ceil(static_cast<unsigned>(length))); }

// Every side is rounded up to a power of two, and a height past the largest texture is halved. The library's
// own kqi and PSD pictures keep a side of 1024 or more as it is (`PictureTextureSize` in core).
Size TextureSizeFor(Size picture) {
  Size size = {NextPowerOfTwo(picture.width), NextPowerOfTwo(picture.height)};
  if (!IsTextureSize(size)) size.height /= 2;
  return size;
}

// The lower levels that `filter` would make from the picture, made from the top level instead where that
// gives the same texels: a linear level comes from the one above in either case, and the nearest texel of the
// picture for a level is the nearest texel of the top level when the level's sides divide the top level's.
MipChain ChainFor(Size size, Filter filter) {
  if (filter == Filter::Linear) return MipChain::LinearFromAbove;
  const bool halves = std::has_single_bit(static_cast<unsigned>(size.width)) &&
                      std::has_single_bit(static_cast<unsigned>(size.height));
  return halves ? MipChain::PointFromTop : MipChain::Stored;
}

size_t TextureBytesFor(Size picture) {
  const Size size = TextureSizeFor(picture);
  return TextureBytes({.size = size, .levels = 0, .mipChain = ChainFor(size, Filter::Point)});
}

}  // namespace

TexturePtr CreateTextureFromBitmap(const Bitmap& picture, Size size, int levels, Filter filter) {
  const MipChain chain = ChainFor(size, filter);
  TexturePtr texture = Texture::Create({.size = size, .levels = levels, .mipChain = chain, .counted = true});
  if (!texture) return nullptr;
  const TexelsView from = {picture.size, picture.pixels};
  const int stored = chain == MipChain::Stored ? texture->Desc().levels : 1;
  for (int level = 0; level < stored; ++level) {
    const Locked<Argb> texels = texture->Lock(level);
    const Size levelSize = texture->LevelSize(level);
    if (filter == Filter::Linear) {
      StretchLinear(from, levelSize, texels);
    } else {
      StretchNearest(from, levelSize, texels);
    }
  }
  return texture;
}

// An allocation that fails on the way is a picture that does not load.
LoadedTexture CreateTextureFromFile(std::string_view name, const TextureLoadOptions& options) try {
  const std::optional<std::vector<uint8_t>> file = ReadFile(name);
  std::optional<DecodedImage> image = file ? DecodeImage(*file, TextureBytesFor) : std::nullopt;
  if (!image) return {};
  if (options.colorKey) std::ranges::replace(image->bitmap.pixels, *options.colorKey, Argb{0});
  const Size size = TextureSizeFor({image->info.width, image->info.height});
  return {CreateTextureFromBitmap(image->bitmap, size, 0, options.filter), image->info};
} catch (const std::bad_alloc&) {
  return {};
}

}  // namespace platform
