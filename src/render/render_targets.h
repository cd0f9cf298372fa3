// Eight render targets for the library's users. The player gives none of them a size, so it has none.
#pragma once

#include "platform/graphics/resources.h"

namespace kq {

inline constexpr int kRenderTargetSlots = 8;

struct RenderTargetSlot {
  bool used = false;
  bool ready = false;  // its user's to set, once the texture holds a picture
  platform::Size size;
  platform::TexturePtr texture;
};

// Null for a size that no texture can have.
platform::TexturePtr MakeRenderTarget(platform::Size size,
                                      platform::PixelFormat format = platform::PixelFormat::A8R8G8B8);

// `index` is that of a slot. Creating does nothing without a device.
void CreateRenderTarget(int index);
void ReleaseRenderTarget(int index);
void MarkRenderTarget(int index);

void CreateAllRenderTargets();
void ReleaseAllRenderTargets();

}  // namespace kq
