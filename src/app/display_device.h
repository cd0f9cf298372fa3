// The life of `KQ.device`: creation from the chosen settings, resets, release.
#pragma once

#include "platform/system/result.h"

namespace kq {

// When a hardware device cannot be made, this warns and tries the reference device in a window.
platform::Result CreateDisplayDevice();
// Follows the size of the client area. Failing to is fatal; any other failure is the caller's to handle.
platform::Result ResetDisplayDevice();
void ReleaseDisplayDevice();
// Releases the device and makes one from the settings, under the same camera. Textures and buffers belong to
// no device, and go on with the new one.
platform::Result RecreateDisplayDevice();
void DebugFontDestroy();

// After a creation or a reset: takes the window's size from the back buffer and tells whatever depends on it.
void WindowSize();

// In a window, both reset the device.
void V_SyncSet(bool on);
void SetAntialias(bool on);

}  // namespace kq
