/*
 * Starts an Xvfb server and an openbox window manager, then looks at and operates that screen. The
 * constructor must finish its steps in order: the display number comes from the server, and
 * Environment() needs it for the window manager and for each later tool. Run() passes that
 * environment to a child process, and the window queries parse what xdotool and xwininfo print.
 * Screenshot() reads the screen file in `folder_` instead, and RequestClose() opens an X
 * connection of its own. The members are destroyed in reverse order, so the window manager goes
 * before the server, and the folder last.
 */
#include "support/writers/desktop.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <sstream>
#include <thread>

#include <xcb/xcb.h>

#include "core/byte_reader.h"
#include "core/strings.h"
#include "platform/system/file_system.h"

namespace kq::test {

using namespace std::chrono_literals;
using platform::Rect;

namespace {

// A missing label gives 0, and only its first occurrence counts. std::stoi skips the blanks after
// the label and stops at the first character that is no digit, so "Width: 640" gives 640.
int NumberAfter(const std::string& text, const std::string& label) {
  const size_t at = text.find(label);
  return at == text.npos ? 0 : std::stoi(text.substr(at + label.size()));
}

}  // namespace

// The condition is asked at least once, and a slow call is not interrupted: the deadline is looked
// at only between calls.
bool Eventually(const std::function<bool()>& condition) {
  const auto deadline = std::chrono::steady_clock::now() + 60s;
  while (!condition()) {
    if (std::chrono::steady_clock::now() > deadline) return false;
    std::this_thread::sleep_for(5ms);
  }
  return true;
}

Desktop::Desktop(platform::Size size, Pointer pointer) : size_(size) {
  // The server picks a free display, and prints its number once it is ready.
  const std::string numberFile = folder_.Path() / "display";
  // After `sh -c`, arguments are numbered from $0: the folder, the screen's size, the number file
  // and the pointer option. $3 stands unquoted so that an empty one vanishes instead of reaching
  // the server as an argument. `exec` puts the server in the shell's place, and -noreset keeps it
  // from resetting when its last client leaves.
  server_.emplace(std::vector<std::string>{
      "sh", "-c", "exec Xvfb -displayfd 3 -noreset $3 -fbdir \"$0\" -screen 0 \"$1\" 3>\"$2\"",
      folder_.Path(), StringPrintf("%dx%dx24", size.width, size.height), numberFile,
      pointer == Pointer::Seen ? "" : "-nocursor"});
  const bool started = Eventually([&] {
    const FileBytes number = platform::ReadFile(numberFile).value_or(FileBytes{});
    // The final newline shows that the whole number has been written: "12" is asked for again,
    // "12\n" becomes ":12".
    if (!number.empty() && number.back() == '\n')
      display_ = ":" + std::string(number.begin(), number.end() - 1);
    return !display_.empty();
  });
  if (!started) throw std::runtime_error("no virtual screen: " + server_->Output());

  std::vector<std::string> environment = Environment();
  environment.push_back("HOME=" + folder_.Path().string());
  // The startup command's output is the sign that openbox runs.
  windowManager_.emplace(std::vector<std::string>{"openbox", "--startup", "echo ready"}, environment);
  if (!Eventually([&] { return windowManager_->Output().find("ready") != std::string::npos; })) {
    throw std::runtime_error("no window manager: " + windowManager_->Output());
  }
}

// Entries are either `NAME=value` or `--unset=NAME`. Enter() splits both at the first '=', so a
// new entry must keep to one of these forms.
std::vector<std::string> Desktop::Environment() const {
  return {"--unset=WAYLAND_DISPLAY",
          "--unset=XAUTHORITY",
          "DISPLAY=" + display_,
          "QT_QPA_PLATFORM=xcb",
          "XDG_RUNTIME_DIR=" + folder_.Path().string(),
          "LC_ALL=C.UTF-8"};
}

// Changes the environment of the whole process, so it belongs before other threads that read it.
void Desktop::Enter() const {
  for (const std::string& setting : Environment()) {
    const size_t equals = setting.find('=');
    const std::string name = setting.substr(0, equals), value = setting.substr(equals + 1);
    name == "--unset" ? unsetenv(value.c_str()) : setenv(name.c_str(), value.c_str(), 1);
  }
}

std::string Desktop::Run(const std::vector<std::string>& command) const {
  return ChildProcess(command, Environment()).OutputAtEnd();
}

platform::Bitmap Desktop::Screenshot(const Rect& area) const {
  // The server keeps its screen in this file, with the pixels at the end.
  const FileBytes file = platform::ReadFile((folder_.Path() / "Xvfb_screen0").string()).value();
  // Counting from the end skips the header, whatever its length: 1600 by 900 takes the last
  // 5,760,000 bytes.
  const Bytes screen = Bytes(file).last(size_.width * size_.height * sizeof(platform::Argb));
  platform::Bitmap picture{area.Extent()};
  for (int y = area.top; y < area.bottom; ++y) {
    for (int x = area.left; x < area.right; ++x) {
      // A point off the screen takes the nearest edge pixel, so the picture always has the size of
      // `area`. At a width of 1600, (10, 2) is pixel 3210 and (-5, 2) is pixel 3200.
      const int index = std::clamp(y, 0, size_.height - 1) * size_.width + std::clamp(x, 0, size_.width - 1);
      picture.pixels.push_back(ByteReader(screen.subspan(index * sizeof(platform::Argb))).UInt32() |
                               0xFF000000);
    }
  }
  return picture;
}

std::vector<std::string> Desktop::WindowsOf(pid_t process) const {
  // Reading stops at the first word that does not start with a digit, so other text is not taken
  // for an id.
  std::istringstream ids(Run({"xdotool", "search", "--onlyvisible", "--pid", std::to_string(process)}));
  std::vector<std::string> windows;
  for (std::string id; ids >> id && std::isdigit(id[0]);) windows.push_back(id);
  std::ranges::sort(windows);
  return windows;
}

Rect Desktop::Bounds(const std::string& window) const {
  const std::string info = Run({"xwininfo", "-id", window});
  return Rect::At({NumberAfter(info, "Absolute upper-left X:"), NumberAfter(info, "Absolute upper-left Y:")},
                  {NumberAfter(info, "Width:"), NumberAfter(info, "Height:")});
}

void Desktop::RequestClose(const std::string& window) const {
  xcb_connection_t* connection = xcb_connect(display_.c_str(), nullptr);
  // xcb_connect gives an object even when it fails, which must be released too.
  if (xcb_connection_has_error(connection)) {
    xcb_disconnect(connection);
    throw std::runtime_error("no connection to " + display_);
  }
  constexpr std::string_view kName = "_NET_CLOSE_WINDOW";
  xcb_intern_atom_reply_t* atom =
      xcb_intern_atom_reply(connection, xcb_intern_atom(connection, 0, kName.size(), kName.data()), nullptr);
  xcb_client_message_event_t request{};
  request.response_type = XCB_CLIENT_MESSAGE;
  request.format = 32;
  request.window = std::stoul(window);
  request.type = atom ? atom->atom : xcb_atom_t{XCB_ATOM_NONE};
  request.data.data32[0] = XCB_CURRENT_TIME;
  request.data.data32[1] = 2;  // from a pager or a task bar, which the user operates directly
  free(atom);
  const xcb_window_t root = xcb_setup_roots_iterator(xcb_get_setup(connection)).data->root;
  // Sent to the root window with the substructure masks, since that is where a window manager
  // listens for such requests.
  const xcb_void_cookie_t sent = xcb_send_event_checked(
      connection, 0, root, XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY | XCB_EVENT_MASK_SUBSTRUCTURE_REDIRECT,
      reinterpret_cast<const char*>(&request));
  // The server may drop what it has not yet read from a connection that closes, so this waits for its answer.
  free(xcb_request_check(connection, sent));
  xcb_disconnect(connection);
}

Rect Desktop::InnerBounds(const std::string& window) const {
  std::istringstream lines(Run({"xwininfo", "-children", "-id", window}));
  Rect largest;
  for (std::string line; std::getline(lines, line);) {
    platform::Size size;
    platform::Point at;
    // The geometry follows the last ')': "640x480+0+0  +10+20" gives the size 640 by 480 at (10,
    // 20), skipping the offset in the parent. Lines of another shape fail the count of four.
    const std::string geometry = line.substr(line.rfind(')') + 1);
    if (std::sscanf(geometry.c_str(), "%dx%d+%*d+%*d +%d+%d", &size.width, &size.height, &at.x, &at.y) == 4 &&
        size.width > largest.Width()) {
      largest = Rect::At(at, size);
    }
  }
  return largest;
}

}  // namespace kq::test
