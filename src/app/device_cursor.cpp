/*
 * Turns a system icon into a 32-bit cursor image, marks it if asked, and hands it to the window.
 * The pointer's position goes to the device separately.
 */
#include "app/device_cursor.h"

#include <iterator>

#include "platform/window/pointer.h"

namespace kq {
namespace {

constexpr uint16_t kPatternRows[] = {0xCCC0, 0xA2A0, 0xA4A0, 0xA2A0, 0xCCC0};
constexpr int kPatternWidth = 12;
constexpr uint32_t kPatternColor = 0xFF808080;

// The highest bit of a row is its leftmost pixel. The range checks come first and guard both the
// array access and the shift.
bool InPattern(int x, int y) {
  return x < kPatternWidth && y < std::ssize(kPatternRows) && (kPatternRows[y] >> (15 - x) & 1) != 0;
}

}  // namespace

platform::CursorImage MakeDeviceCursor(const platform::Icon& icon, bool withPattern) {
  const bool maskOnly = icon.color.empty();
  // An icon without colour stacks two masks in one bitmap, so a mask of 32 by 64 makes a cursor of
  // 32 by 32.
  platform::CursorImage image{{icon.maskSize.width, icon.maskSize.height / (maskOnly ? 2 : 1)}, icon.hotspot};
  const int count = image.size.width * image.size.height;
  for (int i = 0; i < count; ++i) {
    uint32_t pixel = icon.mask[i] != 0 ? 0 : 0xFF000000 | (maskOnly ? icon.mask[count + i] : icon.color[i]);
    // The mark is combined by OR, so it turns transparent pixels opaque grey and leaves white ones
    // white.
    if (withPattern && InPattern(i % image.size.width, i / image.size.width)) pixel |= kPatternColor;
    image.pixels.push_back(pixel);
  }
  return image;
}

void SetDeviceCursor(platform::Window& window, const platform::Icon& icon, bool withPattern) {
  window.ShowCursor(MakeDeviceCursor(icon, withPattern));
}

void MoveDeviceCursor(platform::Device& device, const platform::Window& window, bool windowed) {
  const platform::Point at = platform::GetCursorPos();
  device.SetCursorPosition(windowed ? at : platform::ScreenToClient(window, at));
}

}  // namespace kq
