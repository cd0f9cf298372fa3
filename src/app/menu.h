// The menu and what its items do.
#pragma once

#include <vector>

#include "platform/window/messages.h"
#include "platform/window/window.h"

namespace kq {

enum MenuCommand {
  kCommandQuit = 40007,
  kCommandDownloadPage = 40010,
  kCommandOpenMovie = 40012,
  kCommandMidiInMediaWindow = 40013,
  kCommandMidiAsMusic = 40014,
};

std::vector<platform::MenuPopup> MainMenu();

// Acts on the menu's commands, and closes the window when Esc is released.
void HandleMenuCommand(const platform::Message& message);

}  // namespace kq
