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

// Each side is stretched to the next power of two, and the texture gets a full mip chain.
LoadedTexture CreateTextureFromFile(std::string_view name, const TextureLoadOptions& options = {});

// Stretches `picture` to `size`; null for a size that no texture can have.
TexturePtr CreateTextureFromBitmap(const Bitmap& picture, Size size, int levels, Filter filter);

}  // namespace platform
