// A `LibraryTest` that runs the real executable, copied beside the test's data folder, on a desktop of its
// own.
#pragma once

#include "support/library_test.h"
#include "support/pictures.h"
#include "support/writers/desktop.h"

namespace kq::test {

class PlayerProcessTest : public LibraryTest {
 protected:
  // The rows of the first menu.
  enum class FileMenuItem { OpenMovie, MidiInMediaWindow, MidiAsMusic, Quit };

  explicit PlayerProcessTest(platform::Size screen = {1600, 900});

  // Write the content first. `environment` adds to the desktop's.
  void Spawn(const std::vector<std::string>& environment = {});
  // Also waits for the window.
  void Launch(const std::vector<std::string>& environment = {});
  // Waits for the end; -1 when that does not come.
  int ExitCode();

  std::string Title() const;
  platform::Rect ClientArea() const { return desktop.InnerBounds(window); }
  platform::Bitmap Picture() const { return desktop.Screenshot(ClientArea()); }
  // Waits for a colour to appear at a point of the client area.
  testing::AssertionResult Shows(platform::Point at, platform::Argb color, int tolerance = 2) const;

  void Xdotool(std::vector<std::string> arguments) const;
  // Until the window has the keyboard.
  void AwaitFocus() const;
  void Choose(FileMenuItem item) const;
  // The one item of the second menu.
  void ChooseDownloadPage() const;
  // Both wait for a dialog to take the keyboard, and then for it to go.
  void AnswerDialog(const std::string& key) const;
  void ChooseFile(const std::filesystem::path& path) const;
  // Gives its id.
  std::string AwaitDialog() const;

  Desktop desktop;
  TempFolder home;
  std::optional<ChildProcess> player;
  std::string window;

 private:
  void OpenFileMenu() const;
};

}  // namespace kq::test
