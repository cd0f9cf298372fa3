// Makes managed A8R8G8B8 textures from pictures. Any thread.
#pragma once

#include <optional>
#include <string_view>

#include "platform/graphics/device_state.h"
#include "platform/graphics/image_decoder.h"

namespace platform {

struct TextureLoadOptions {
  Filter filter = Filter::Linear;  // for the stretch and for the mip levels
  std::optional<Argb> colorKey;    // exactly this colour becomes transparent black
};

struct LoadedTexture {
  TexturePtr texture;  // null when the file could not be used
  ImageInfo info;
};

// Each side is stretched to the next power of two, and the texture gets a full mip chain, of which memory
// keeps the top level only (see `MipChain`).
LoadedTexture CreateTextureFromFile(std::string_view name, const TextureLoadOptions& options = {});

// Stretches `picture` to `size`, and to the size of each lower level, from the picture by nearest neighbour
// or linearly from the level above; null for a size that no texture can have, or when the budget cannot spare
// it. The lower levels are made from the top one when that gives the same texels.
TexturePtr CreateTextureFromBitmap(const Bitmap& picture, Size size, int levels, Filter filter);

}  // namespace platform
