// Resamples pictures to another size, as textures are made from them. Any thread.
#pragma once

#include <span>

#include "platform/graphics/formats.h"

namespace platform {

// Texels of `size`, top row first; `texels` holds them all.
struct TexelsView {
  Size size;
  std::span<const Argb> texels;

  Argb At(int x, int y) const { return texels[static_cast<size_t>(y) * size.width + x]; }
};

// Each texel of `to`, of `size`, is the texel of `from` that its top left corner falls on.
void StretchNearest(TexelsView from, Size size, std::span<Argb> to);
// Each texel of `to`, of `size`, mixes the two texels of `from` nearest to its centre along each side, in
// 256ths.
void StretchLinear(TexelsView from, Size size, std::span<Argb> to);

}  // namespace platform
