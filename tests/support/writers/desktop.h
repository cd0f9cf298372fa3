// A virtual screen with a window manager, to be looked at and operated as a person would.
#pragma once

#include <functional>
#include <optional>

#include "platform/graphics/formats.h"
#include "support/writers/child_process.h"
#include "support/writers/temp_folder.h"

namespace kq::test {

// Asks again and again; false when it has not come true in a time that no machine should need.
bool Eventually(const std::function<bool()>& condition);

class Desktop {
 public:
  // Whether screenshots show the mouse pointer.
  enum class Pointer { Unseen, Seen };

  explicit Desktop(platform::Size size = {1600, 900}, Pointer pointer = Pointer::Unseen);

  // What a program needs in its environment to appear here.
  std::vector<std::string> Environment() const;
  // Gives that environment to this process, for good.
  void Enter() const;
  // Runs a tool such as xdotool here, and returns what it printed.
  std::string Run(const std::vector<std::string>& command) const;
  platform::Bitmap Screenshot(const platform::Rect& area) const;

  // The ids of the process's windows on screen, oldest first.
  std::vector<std::string> WindowsOf(pid_t process) const;
  platform::Rect Bounds(const std::string& window) const;
  // Asks the window manager to close `window`, as its close box does. Its shortcut is not certain to reach
  // it: sent just after the window is activated, the keys can go to the window instead.
  void RequestClose(const std::string& window) const;
  // The bounds of the largest window inside `window`.
  platform::Rect InnerBounds(const std::string& window) const;

 private:
  TempFolder folder_;
  platform::Size size_;
  std::optional<ChildProcess> server_;
  std::string display_;
  std::optional<ChildProcess> windowManager_;
};

}  // namespace kq::test
