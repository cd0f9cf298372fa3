// A `LibraryTest` that starts the whole player inside the test's process, in a real window, on a clock that
// moves only when the player sleeps.
#pragma once

#include "app/main_window.h"
#include "core/library_state.h"
#include "support/library_test.h"
#include "support/pictures.h"

namespace kq::test {

class PlayerTest : public LibraryTest {
 protected:
  PlayerTest();

  // Write the content, and change `instance` or the settings, before this.
  [[nodiscard]] bool Start();
  // Dispatches the messages that wait.
  static void PumpMessages();
  static void RunFrames(int count);
  static void SendCommand(int command);
  static platform::Bitmap Picture() { return KQ.device->ReadBackBuffer(); }

  FakeClock clock;
  Instance instance;
};

}  // namespace kq::test
