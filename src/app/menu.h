// The menu and what its items do.
#pragma once

#include <vector>

#include "core/message_pump.h"
#include "platform/window/messages.h"
#include "platform/window/window.h"

namespace kq {

enum MenuCommand {
  kCommandQuit = 40007,
  kCommandDownloadPage = 40010,
  kCommandOpenMovie = 40012,
  kCommandMidiInMediaWindow = 40013,
  kCommandMidiAsMusic = 40014,
  // Not on the menu: starts the movie that was chosen while something loaded.
  kCommandStartChosenMovie = 40100,
};

std::vector<platform::MenuPopup> MainMenu();

// Acts on the menu's commands, and closes the window when Esc is released.
void HandleMenuCommand(const platform::Message& message);

// While something loads, the two commands that ask first ask at once: quitting, and opening a movie, which
// replaces what loads once it is chosen. The others wait for the loads.
DuringLoads MenuCommandDuringLoads(int command);

}  // namespace kq
