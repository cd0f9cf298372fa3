// Turns a window's key events into `KeyDown` and `KeyUp` messages. A key goes up only after it went down in
// this window, so neither key repeat nor the Esc that dismissed a dialog counts as a release.
#pragma once

#include <map>

class QKeyEvent;

namespace platform {

class Keyboard {
 public:
  Keyboard();

  void Press(const QKeyEvent& event);
  void Release(const QKeyEvent& event);
  // For when the window stops hearing the keyboard. Esc is only forgotten, since its release is a command.
  void ReleaseAll();

 private:
  std::map<unsigned, int> held_;  // scan code to virtual-key code
};

}  // namespace platform
