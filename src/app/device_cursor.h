// The cursor that a fullscreen device shows.
#pragma once

#include "platform/graphics/device.h"
#include "platform/window/window.h"

namespace kq {

// The pattern is a small grey mark in the top left corner that tells this cursor from the desktop's.
platform::CursorImage MakeDeviceCursor(const platform::Icon& icon, bool withPattern);
void SetDeviceCursor(platform::Window& window, const platform::Icon& icon, bool withPattern);
// Tells the device where the pointer is: in desktop coordinates in a window, in the client area's in
// fullscreen.
void MoveDeviceCursor(platform::Device& device, const platform::Window& window, bool windowed);

}  // namespace kq
