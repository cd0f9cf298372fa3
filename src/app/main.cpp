/*
 * Makes the window system first, so that it outlives `kq::WinMain`.
 */
#include "app/player.h"
#include "platform/window/window_system.h"

int main() {
  const platform::WindowSystem desktop;
  return kq::WinMain({});
}
