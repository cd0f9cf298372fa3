// Text on the screen. `PrintText` queues a line; each frame draws the queue and a movie's captions, and
// empties the queue. Positions are in the design space, and a size of 1 is a cell 21 units high.
#pragma once

#include <array>
#include <memory>
#include <vector>

#include "core/byte_reader.h"
#include "platform/graphics/text_font.h"
#include "render/vertices.h"

namespace kq {

struct TextItem {
  // UTF-8 takes at most three bytes for one of Shift-JIS.
  std::array<char, 3 * kMaxNameBytes + 1> text{};
  platform::Point position;
  Argb color = 0;
  float size = 0;
};

struct TextState {
  std::vector<TextItem> TextQueue;
  Argb color = kOpaqueWhite;

  platform::TextFontCache fonts;
  std::shared_ptr<platform::TextFont> font;
  float fontSize = 0;
};

// Cut at 255 bytes of Shift-JIS. Needs no device.
[[gnu::format(printf, 3, 4)]] void PrintText(int x, int y, const char* format, ...);
void SetTextColor(int red, int green, int blue, int alpha);

// Selects the font for that size at the window's present size.
void CreateTextFont(float size);
// The next text makes it again.
void ReleaseTextFont();

void DrawTextQueue();

}  // namespace kq
