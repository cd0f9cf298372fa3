// The connection to the desktop. Windows, dialogs, fonts and the graphics device need it, and must be gone
// before it is. At most one exists, on the main thread.
#pragma once

#include <memory>

#include "platform/system/geometry.h"

namespace platform {

class WindowSystem {
 public:
  // Without a display this says so on the standard error stream and ends the process with a failure.
  WindowSystem();
  ~WindowSystem();

  static bool IsConnected();

 private:
  struct Toolkit;
  std::unique_ptr<Toolkit> toolkit_;
};

struct ScreenInfo {
  Size size;
  int refreshRate = 0;
};

ScreenInfo PrimaryScreen();

}  // namespace platform
