// The desktop's pointer. Main thread only, with a `WindowSystem`.
#pragma once

#include "platform/system/geometry.h"
#include "platform/window/window.h"

namespace platform {

// Where the pointer stands, in desktop coordinates.
Point GetCursorPos();
// From desktop coordinates to those of the window's client area.
Point ScreenToClient(const Window& window, Point at);

}  // namespace platform
