// The framework's own commands. No item of the player's menu sends them.
#pragma once

#include "platform/system/result.h"

namespace kq {

enum FrameworkCommand {
  kCommandChangeDevice = 40002,
  kCommandToggleFullscreen = 40003,
  kCommandToggleStop = 40004,
  kCommandSingleStep = 40005,
  kCommandExit = 40006,
};

// Goes by the low 16 bits of a command message's parameter, and ignores every other command.
void HandleFrameworkCommand(int parameter);

// Models, pictures and the camera outlast both. A failure has been shown as a fatal error, which closes the
// window, when they return it.
platform::Result ToggleWindowedMode();
// Leaves fullscreen, shows the settings dialog, and makes a new device unless that is cancelled.
platform::Result ChangeDevice();

}  // namespace kq
