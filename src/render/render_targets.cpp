/*
 * Creates, releases and marks the textures in the slots of Renderer.renderTargets, taking each
 * slot's size from the slot itself.
 */
#include "render/render_targets.h"

#include "render/scene_renderer.h"

namespace kq {

platform::TexturePtr MakeRenderTarget(platform::Size size, platform::PixelFormat format) {
  return platform::Texture::Create(
      {.size = size, .format = format, .usage = platform::TextureUsage::RenderTarget});
}

void CreateRenderTarget(int index) {
  if (!KQ.device) return;
  RenderTargetSlot& slot = Renderer.renderTargets[index];
  // Cleared before the new texture is made, since that holds no picture yet.
  slot.ready = false;
  slot.texture = MakeRenderTarget(slot.size);
}

// Only the texture goes. The slot keeps its size, so CreateRenderTarget can make the texture
// again.
void ReleaseRenderTarget(int index) { Renderer.renderTargets[index].texture = nullptr; }

void MarkRenderTarget(int index) { Renderer.renderTargets[index].used = true; }

void CreateAllRenderTargets() {
  for (int index = 0; index < kRenderTargetSlots; ++index) CreateRenderTarget(index);
}

void ReleaseAllRenderTargets() {
  for (int index = 0; index < kRenderTargetSlots; ++index) ReleaseRenderTarget(index);
}

}  // namespace kq
