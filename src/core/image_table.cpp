/*
 * Keeps loaded pictures in `Scene.ImageTable` and finds them by index. A released slot is emptied
 * but stays in place, so the other handles keep their meaning and `AllocImageSlot` can give it out
 * again.
 */
#include "core/image_table.h"

#include <algorithm>

#include "core/library_state.h"
#include "core/numeric.h"
#include "core/scene.h"
#include "platform/graphics/device.h"

namespace kq {

ImageHandle AllocImageSlot() {
  std::vector<ImageSlot>& table = Scene.ImageTable;
  // With no free slot the search ends at the table's size: three used slots give handle 3, and the
  // line below adds that slot.
  const auto handle =
      static_cast<ImageHandle>(std::ranges::find(table, false, &ImageSlot::used) - table.begin());
  if (!HasIndex(table, handle)) table.emplace_back();
  table[handle].used = true;
  return handle;
}

// The pointer holds only until the table grows, which may move the slots.
const ImageSlot* GetImageSlot(ImageHandle handle) {
  return HasIndex(Scene.ImageTable, handle) ? &Scene.ImageTable[handle] : nullptr;
}

ImageHandle LoadImage(ImageHandle& cell, const std::string& name) {
  // Releasing first lets the load reuse this very slot, and leaves `kNoImage` in the cell if the
  // load fails.
  ReleaseImage(cell);
  LoadedTexture loaded = LoadTextureFromCurrentDir(name);
  // A slot that no cell names could never be released, so a failed load takes none.
  if (!loaded.texture) return cell;
  static uint64_t loads = 0;
  cell = AllocImageSlot();
  // Counted up before use, so the first load is 1.
  Scene.ImageTable[cell] = {true, name, std::move(loaded.texture), loaded.info, ++loads};
  return cell;
}

void ReleaseImage(ImageHandle& cell) {
  if (HasIndex(Scene.ImageTable, cell)) Scene.ImageTable[cell] = {};
  cell = kNoImage;
}

Vector2 GetImageSlotSize(const ImageSlot& slot) {
  return slot.used ? Vector2{static_cast<float>(slot.info.width), static_cast<float>(slot.info.height)}
                   : Vector2{};
}

Vector2 GetImageSize(ImageHandle handle) {
  const ImageSlot* slot = GetImageSlot(handle);
  return slot ? GetImageSlotSize(*slot) : Vector2{};
}

void SetImageTexture(ImageHandle handle) {
  const ImageSlot* slot = GetImageSlot(handle);
  KQ.device->SetTexture(0, slot ? slot->texture : nullptr);
}

}  // namespace kq
