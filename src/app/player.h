// The player from start to end.
#pragma once

#include "app/main_window.h"

namespace kq {

// The process's exit code: 0 once the window has been closed, -1 when the library could not start.
int WinMain(const Instance& instance);

// Everything of `WinMain` before the message loop. The mode is that of the first start file in the data
// folder.
bool StartPlayer(const Instance& instance);

}  // namespace kq
