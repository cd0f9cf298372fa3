// The table of 2D pictures in `Scene`. Whoever shows a picture keeps a handle to its slot, usually in one of
// the cells of `KQ.ImageHandle`. Main thread only.
#pragma once

#include <cstdint>
#include <string>

#include "core/math.h"
#include "core/textures.h"

namespace kq {

// The index of an `ImageSlot`.
using ImageHandle = int;
inline constexpr ImageHandle kNoImage = -1;

struct ImageSlot {
  bool used = false;
  std::string name;
  // Shared with the other slots that loaded the same file (see `core/textures.h`).
  TexturePtr texture;
  ImageInfo info;
  // Which load filled the slot: no two loads have the same number, and a free slot has 0.
  uint64_t load = 0;
};

// The first slot not in use, or a new one.
ImageHandle AllocImageSlot();
// Null for a handle outside the table.
const ImageSlot* GetImageSlot(ImageHandle handle);

// Releases the slot that `cell` holds, then loads into a free one. The cell ends as the result: the new
// handle, or `kNoImage` when the file could not be used.
ImageHandle LoadImage(ImageHandle& cell, const std::string& name);
void ReleaseImage(ImageHandle& cell);

// In pixels; (0, 0) where there is no picture.
Vector2 GetImageSlotSize(const ImageSlot& slot);
Vector2 GetImageSize(ImageHandle handle);

// Binds the picture to stage 0, or unbinds that for `kNoImage`.
void SetImageTexture(ImageHandle handle);

}  // namespace kq
