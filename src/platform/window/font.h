// Fonts, as a source of glyph pictures. Needs the `WindowSystem`; main thread only.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/system/geometry.h"

class QFont;

namespace platform {

// The resolution by which sizes in points become pixels.
inline constexpr int kDotsPerInch = 96;

struct FontDesc {
  // A face that is not installed is replaced by one of the same kind.
  std::string face;
  // In pixels: of the character cell when positive, of the characters themselves (the em) when negative.
  int height = 0;
  bool bold = false;
  bool italic = false;
  // Full-width characters fill a square cell, and half-width ones half of it.
  bool fixedPitch = false;
  bool operator==(const FontDesc&) const = default;
};

// The Qt font for `desc`, with its families in the order of preference. The rest of the platform layer
// draws with it.
QFont MatchFont(const FontDesc& desc);

// One character in its cell: `size` is its advance by the cell height.
struct Glyph {
  Size size;
  std::vector<uint8_t> coverage;  // top row first
};

class Font {
 public:
  explicit Font(const FontDesc& desc);
  ~Font();

  Size Measure(char32_t character) const;
  Glyph Rasterize(char32_t character) const;

 private:
  struct Face;
  std::unique_ptr<Face> face_;
};

}  // namespace platform
