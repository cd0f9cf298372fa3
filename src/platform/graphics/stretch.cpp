/*
 * Resamples texels with integer arithmetic, row by row into a tightly packed result. The nearest
 * variant steps through a source row with a carried remainder, while the linear one finds two taps
 * per axis and blends four texels through `Mix`. Target sides must be above zero, as both divide
 * by them.
 */
#include "platform/graphics/stretch.h"

#include <algorithm>
#include <cstdint>

namespace platform {
namespace {

// `share` of `b`, in 256ths.
Argb Mix(Argb a, Argb b, uint32_t share) {
  constexpr uint32_t kEveryOtherChannel = 0x00FF00FF;
  const auto mix = [share](uint32_t first, uint32_t second) {
    // Two channels share one multiplication, each in a 16-bit lane. The weights add up to 256, so
    // a lane reaches at most 255 * 256 = 65280 and never spills into its neighbour.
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
  // Positions are in 256ths, measured between texel centres. From 2 texels to 4, index 1 gives 192
  // - 128 = 64: texel 0 with a quarter of texel 1. Index 0 would give -64, hence the clamp to the
  // edge.
  const int64_t position = std::max<int64_t>((2 * index + 1) * int64_t{128} * fromLength / toLength - 128, 0);
  const int first = static_cast<int>(position >> 8);
  return {first, std::min(first + 1, fromLength - 1), static_cast<uint32_t>(position & 0xFF)};
}

}  // namespace

void StretchNearest(TexelsView from, Size size, std::span<Argb> to) {
  // Column x takes texel x * from / to of its row, which grows by `step` and, whenever the remainders carry,
  // by one more: so no texel needs a division.
  const int step = from.size.width / size.width, remainder = from.size.width % size.width;
  Argb* out = to.data();
  for (int y = 0; y < size.height; ++y, out += size.width) {
    const Argb* row = &from.texels[static_cast<size_t>(y * from.size.height / size.height) * from.size.width];
    if (step == 1 && remainder == 0) {
      std::copy_n(row, size.width, out);
      continue;
    }
    const Argb* texel = row;
    for (int x = 0, carried = 0; x < size.width; ++x) {
      out[x] = *texel;
      texel += step;
      carried += remainder;
      // One subtraction is enough, as the remainder is below the width. From 5 texels to 3, step 1
      // and remainder 2 pick texels 0, 1 and 3.
      if (carried >= size.width) {
        carried -= size.width;
        ++texel;
      }
    }
  }
}

void StretchLinear(TexelsView from, Size size, std::span<Argb> to) {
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

}  // namespace platform
