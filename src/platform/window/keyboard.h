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
  // `quietly`: an Esc posts nothing, as in `ReleaseAll`.
  void Release(const QKeyEvent& event, bool quietly = false);
  // For when the window stops hearing the keyboard. A held Esc stays held and posts nothing, since its
  // release is a command: the desktop takes the focus away for a moment as a menu closes, and an Esc pressed
  // just before still closes the window as it is released.
  void ReleaseAll();

 private:
  std::map<unsigned, int> held_;  // scan code to virtual-key code
};

}  // namespace platform
