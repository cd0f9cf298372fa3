// The player's one window, `KQ.window`: its creation together with the device, and its procedure.
#pragma once

#include <functional>
#include <memory>
#include <string>

#include "platform/graphics/graphics.h"
#include "platform/system/process.h"
#include "platform/window/messages.h"

namespace kq {

// What the player takes from the process that it runs in. A test brings its own.
struct Instance {
  std::string executablePath = platform::ExecutablePath();
  std::function<std::unique_ptr<platform::Graphics>()> createGraphics = platform::CreateGraphics;
};

// A failure has been shown as a fatal error when this returns it.
platform::Result CreateMainWindow(const Instance& instance);

// Gives each message to `HandleMenuCommand`, then to `HandleWindowMessage`.
void WindowProc(const platform::Message& message);
void HandleWindowMessage(const platform::Message& message);

// Both follow `Framework.windowed`.
void ApplyWindowStyle();
void UpdateCursor();

// The outer height that gives a window of this outer width a client area of 16:9, or of 4:3 in layout mode.
int SnappedWindowHeight(int outerWidth, int osVersionCode);

}  // namespace kq
