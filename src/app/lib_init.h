#pragma once

#include "app/main_window.h"

namespace kq {

inline constexpr float kDefaultFadeSpeed = 0.03f;

// Starts the library: the window and its device, the data folder as the current directory, the services, and
// one black frame. Needs the `WindowSystem`. On failure the framework has said why.
bool LibInit(const Instance& instance);

}  // namespace kq
