/*
 * Drives the real executable from outside, as a user would, with xdotool sending the keys and
 * clicks. Launch starts the process and stores the id of its window, which the input, title and
 * screenshot methods then rely on. The player answers in its own time, so each step that depends
 * on it polls through Eventually instead of assuming that a key has taken effect. Menus and
 * dialogs are recognised by the windows that the process owns and by the focus.
 */
#include "support/player_process.h"

#include <algorithm>
#include <fstream>

namespace kq::test {
namespace {

// Cuts off the newline that ends a tool's output, so that ids compare equal. Without a newline,
// find gives npos and the whole text stays.
std::string FirstLine(const std::string& text) { return text.substr(0, text.find('\n')); }

std::string FocusedWindow(const Desktop& desktop) {
  return FirstLine(desktop.Run({"xdotool", "getwindowfocus"}));
}

// The state letter of ps(1), or "gone".
std::string ProcessState(pid_t process) {
  // The state is the third word, which holds for a process name without spaces. A process that no
  // longer exists has no such file, so the state stays empty.
  std::ifstream stat("/proc/" + std::to_string(process) + "/stat");
  std::string id, name, state;
  stat >> id >> name >> state;
  return state.empty() ? "gone" : state;
}

}  // namespace

PlayerProcessTest::PlayerProcessTest(platform::Size screen) : desktop(screen) {
  InstallSystemFiles();
  std::filesystem::copy_file(BuildFolder() / "Player", exeFolder.Path() / "Player");
}

void PlayerProcessTest::Spawn(const std::vector<std::string>& environment) {
  std::vector<std::string> all = desktop.Environment();
  // ChildProcess moves the "--" options to the front and keeps the order of the rest. As env(1)
  // lets a later assignment win, the caller's variables override HOME and the desktop's.
  all.insert(all.end(), {"--chdir=" + home.Path().string(), "HOME=" + home.Path().string()});
  all.insert(all.end(), environment.begin(), environment.end());
  // Replacing an earlier player runs its destructor first, which ends that process.
  player.emplace(std::vector<std::string>{exeFolder.Path() / "Player"}, all);
}

void PlayerProcessTest::Launch(const std::vector<std::string>& environment) {
  Spawn(environment);
  const bool appeared = Eventually([&] {
    for (const std::string& id : desktop.WindowsOf(player->Id())) {
      // Windows no wider than one pixel are passed over.
      if (desktop.InnerBounds(id).Width() > 1) window = id;
    }
    // Whether there is an exit code counts here, not its value, so a player that ends with 0 also
    // stops the wait and leads to the exception below.
    return !window.empty() || player->ExitCode();
  });
  if (!appeared || window.empty()) throw std::runtime_error("no window: " + player->Output());
}

int PlayerProcessTest::ExitCode() {
  if (!Eventually([&] { return player->ExitCode().has_value(); })) {
    // Tells a request that never reached the player from one that it did not act on.
    const std::string focus = FocusedWindow(desktop);
    std::cerr << "The player has not ended (state " << ProcessState(player->Id()) << "); its window "
              << window << " is titled \"" << Title() << "\", the focus is on " << focus << ", \""
              << FirstLine(desktop.Run({"xdotool", "getwindowname", focus})) << "\"\n";
  }
  // A sanitizer's report would be here.
  if (player->ExitCode() != 0) std::cerr << player->Output();
  return player->ExitCode().value_or(-1);
}

std::string PlayerProcessTest::Title() const {
  return FirstLine(desktop.Run({"xdotool", "getwindowname", window}));
}

testing::AssertionResult PlayerProcessTest::Shows(platform::Point at, platform::Argb color,
                                                  int tolerance) const {
  const bool shown = Eventually([&] {
    // Read again on each try, so the point follows a window that moves or changes size meanwhile.
    const platform::Rect client = ClientArea();
    const auto pixel = platform::Rect::At({client.left + at.x, client.top + at.y}, {1, 1});
    return ColorsAgree(desktop.Screenshot(pixel).At(0, 0), color, tolerance);
  });
  // PixelIs judges a fresh picture of the whole client area, so a colour that arrives just after
  // the last try still passes. Otherwise it keeps that picture and the player's output joins the
  // message.
  return shown ? testing::AssertionSuccess() : PixelIs(Picture(), at, color, tolerance) << player->Output();
}

void PlayerProcessTest::Xdotool(std::vector<std::string> arguments) const {
  arguments.insert(arguments.begin(), "xdotool");
  desktop.Run(arguments);
}

void PlayerProcessTest::AwaitFocus() const {
  Eventually([&] { return FocusedWindow(desktop) == window; });
}

void PlayerProcessTest::Choose(FileMenuItem item) const {
  OpenFileMenu();
  // The first Down enters the menu, so an item takes one press more than its number: OpenMovie
  // one, Quit four. The enumerators must stay in the order of the rows.
  for (int row = 0; row <= static_cast<int>(item); ++row) Xdotool({"key", "Down"});
  Xdotool({"key", "Return"});
}

// Until its menu has gone, the menu bar takes the keys that follow for itself.
void PlayerProcessTest::ChooseDownloadPage() const {
  // Counted before the menu opens, so that falling back to this number means the menu has gone.
  const size_t windows = desktop.WindowsOf(player->Id()).size();
  OpenFileMenu();
  Xdotool({"key", "Right", "key", "Down", "key", "Return"});
  Eventually([&] { return desktop.WindowsOf(player->Id()).size() <= windows; });
}

// The window's surface is a window of its own, so the menu is one more than were there before the click.
void PlayerProcessTest::OpenFileMenu() const {
  const platform::Rect bounds = desktop.Bounds(window);
  AwaitFocus();
  // Counted after the focus has come and before the click, or the menu itself might be included
  // and the wait below would never see an increase.
  const size_t windows = desktop.WindowsOf(player->Id()).size();
  Xdotool({"mousemove", std::to_string(bounds.left + 20), std::to_string(bounds.top + 10), "click", "1"});
  Eventually([&] { return desktop.WindowsOf(player->Id()).size() > windows; });
}

std::string PlayerProcessTest::AwaitDialog() const {
  std::string dialog;
  EXPECT_TRUE(Eventually([&] {
    dialog = FocusedWindow(desktop);
    // The focus alone is not enough: it must have left the main window for another window of this
    // same process.
    return dialog != window && std::ranges::count(desktop.WindowsOf(player->Id()), dialog) == 1;
  })) << "no dialog";
  return dialog;
}

void PlayerProcessTest::AnswerDialog(const std::string& key) const {
  // The id is taken before the key is sent, so the wait is for this very dialog to go, even if
  // another one follows it.
  const std::string dialog = AwaitDialog();
  Xdotool({"key", key});
  Eventually([&] { return std::ranges::count(desktop.WindowsOf(player->Id()), dialog) == 0; });
}

void PlayerProcessTest::ChooseFile(const std::filesystem::path& path) const {
  // Typing before the dialog has the keyboard would send the path to the main window.
  AwaitDialog();
  // The quotes keep the dialog from offering completions, which would take the Return for themselves.
  Xdotool({"type", "--delay", "1", "\"" + path.string() + "\""});
  AnswerDialog("Return");
}

}  // namespace kq::test
