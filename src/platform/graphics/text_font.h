// Draws text on the device. A glyph is rasterised once, into a managed texture, so a font is independent of
// the device and drawing text that has been seen allocates nothing. Main thread only.
#pragma once

#include <list>
#include <memory>
#include <string_view>
#include <unordered_map>

#include "platform/graphics/device.h"
#include "platform/window/font.h"

namespace platform {

class TextFont {
 public:
  // `desc` gives the height of the cell.
  explicit TextFont(const FontDesc& desc);

  const FontDesc& Desc() const { return desc_; }

  // `at` is the top left of the first cell, in pixels; a line feed starts a new line below it. The device's
  // states are the same afterwards, but for the vertex format.
  void DrawText(Device& device, std::string_view text, Point at, Argb color);

 private:
  struct Cell {
    TexturePtr page;
    Rect place;
  };

  const Cell& CellOf(char32_t character);
  Rect Reserve(Size size);

  FontDesc desc_;
  Font font_;
  std::unordered_map<char32_t, Cell> cells_;
  TexturePtr page_;  // the one being filled
  Point next_;
  StateBlock drawingStates_;
  StateBlock savedStates_;
};

// Keeps the fonts that were last asked for, so that asking again costs nothing.
class TextFontCache {
 public:
  // Null for a height that cannot be drawn.
  std::shared_ptr<TextFont> Get(const FontDesc& desc);

 private:
  std::list<std::shared_ptr<TextFont>> fonts_;  // the most recent first
};

}  // namespace platform
