/*
 * Creates the window together with its graphics device and answers the messages that reach it.
 * Devices are enumerated first, then the window is opened and measured, and only then are the
 * settings chosen and the device made. After that `WindowProc` is in charge: a size change resets
 * the device, or waits while `Framework.deviceInUse` is set, and a close takes everything down and
 * posts `Quit`, which ends the main loop. A null `KQ.window` means that the window has gone.
 */
#include "app/main_window.h"

#include "app/device_commands.h"
#include "app/device_cursor.h"
#include "app/display_device.h"
#include "app/framework.h"
#include "app/framework_error.h"
#include "app/menu.h"
#include "app/render_step.h"
#include "core/frame_clock.h"
#include "core/library_state.h"
#include "core/numeric.h"
#include "media/media_window.h"
#include "platform/window/window.h"

namespace kq {
namespace {

using platform::MessageId;
using platform::Result;

constexpr platform::Size kMinimumWindowSize = {100, 100};

void OpenWindow() {
  const platform::Size outer = {Framework.creationSize.width + platform::kWindowFrame.width,
                                Framework.creationSize.height + platform::kWindowFrame.height};
  // Centres the window: 800×600 on a 1024×768 screen lands at (112, 84). A window larger than the
  // screen starts at 0, so its top left corner stays visible.
  const platform::Point origin = {std::max((KQ.ScreenWidth - outer.width) / 2, 0),
                                  std::max((KQ.ScreenHeight - outer.height) / 2, 0)};
  KQ.window = std::make_unique<platform::Window>(
      platform::WindowDesc{Framework.windowTitle, platform::Rect::At(origin, outer), MainMenu()});
  // Must be set before the two messages below, which it handles. The first sets the minimum size,
  // and the second snaps the height before `CreateWindowAndDevice` measures the window.
  platform::SetWindowProcedure(WindowProc);
  SetCommandsDuringLoads(MenuCommandDuringLoads);
  platform::SendMessage({MessageId::GetMinMaxInfo});
  platform::SendMessage({MessageId::Size, platform::kSizeRestored});
}

Result CreateWindowAndDevice() {
  Framework.enumeration.graphics = Framework.graphics.get();
  Framework.enumeration.confirm = ConfirmDeviceCallback;
  if (const Result result = Framework.enumeration.Enumerate(); Failed(result)) return result;

  if (!KQ.window) OpenWindow();
  Framework.windowBounds = KQ.window->GetWindowRect();
  Framework.clientSize = KQ.window->GetClientSize();
  if (const Result result = ChooseInitialSettings(); Failed(result)) return result;
  Framework.timer(TimerCommand::Start);
  return CreateDisplayDevice();
}

// Moves only the bottom edge. The height depends on the width alone, so snapping an already
// snapped window changes nothing.
void SnapWindow() {
  if (!Framework.windowed) return;
  platform::Rect bounds = KQ.window->GetWindowRect();
  bounds.bottom = bounds.top + SnappedWindowHeight(bounds.Width(), OsVersionCode());
  KQ.window->MoveWindow(bounds);
}

// Goes from user to used: the device before the graphics object, and both before the window.
// `Quit` is posted, not sent, so the current handler can return before the loop ends.
void CloseMainWindow() {
  MediaClose();
  ReleaseDisplayDevice();
  Framework.graphics = nullptr;
  DebugFontDestroy();
  KQ.window = nullptr;
  platform::PostMessage({MessageId::Quit});
}

}  // namespace

Result CreateMainWindow(const Instance& instance) {
  Framework.graphics = instance.createGraphics();
  if (!Framework.graphics) return ShowFrameworkError(kNoGraphics, ErrorKind::Fatal);
  if (const Result result = CreateWindowAndDevice(); Failed(result)) {
    Framework.graphics = nullptr;
    return ShowFrameworkError(result, ErrorKind::Fatal);
  }
  SetPaused(false);
  return Result::Ok;
}

// Messages may still wait in the queue when the window has gone, and the first handler may close it.
void WindowProc(const platform::Message& message) {
  if (KQ.window) HandleMenuCommand(message);
  if (KQ.window) HandleWindowMessage(message);
}

void HandleWindowMessage(const platform::Message& message) {
  switch (message.id) {
    case MessageId::Size:
      SnapWindow();
      if (message.param == platform::kSizeMinimized) break;
      // A reset now would take the device from the code that is in the middle of using it. The
      // media window is fitted at once, and the rest is left marked as waiting.
      if (Framework.deviceInUse) {
        FitMediaWindow();
        Framework.sizeChangeWaiting = true;
        break;
      }
      ResetDisplayDevice();
      WindowSize();
      break;
    case MessageId::Activate: ResetFrameClock(); break;
    case MessageId::Paint:
      // An active app is redrawn by the main loop's idle passes. An inactive one blocks in
      // `GetMessage`, so its picture has to be repaired here.
      if (KQ.device && !IsAppActive() && Framework.windowed && Framework.objectsInitialized &&
          Framework.objectsRestored && !Framework.deviceInUse) {
        const DeviceInUse painting;
        PaintWindow();
      }
      break;
    case MessageId::Close: CloseMainWindow(); break;
    case MessageId::Command: HandleFrameworkCommand(message.param); break;
    case MessageId::SetCursor:
      if (IsAppActive() && !Framework.windowed) UpdateCursor();
      break;
    case MessageId::MouseMove:
      if (IsAppActive() && KQ.device) MoveDeviceCursor(*KQ.device, *KQ.window, Framework.windowed);
      break;
    case MessageId::GetMinMaxInfo: KQ.window->SetMinimumSize(kMinimumWindowSize); break;
    case MessageId::KeyDown:
    case MessageId::KeyUp:
      // A key code outside the table is ignored instead of being written past its end.
      if (HasIndex(KQ.KeyTable, message.param)) KQ.KeyTable[message.param] = message.id == MessageId::KeyDown;
      break;
    // With the mouse captured, the release arrives even when the pointer has left the window.
    case MessageId::ButtonDown: KQ.window->SetCapture(true); break;
    case MessageId::ButtonUp: KQ.window->SetCapture(false); break;
    case MessageId::EnterMenuLoop: SetPaused(true); break;
    case MessageId::ExitMenuLoop: SetPaused(false); break;
    case MessageId::MediaStopped: HandleMediaStopped(message.param); break;
    default: break;
  }
}

void ApplyWindowStyle() { KQ.window->SetFullscreen(!Framework.windowed); }

void UpdateCursor() {
  if (Framework.windowed) {
    KQ.window->ShowArrowCursor();
  } else if (Framework.showCursorWhenFullscreen) {
    SetDeviceCursor(*KQ.window, platform::ArrowCursor(), true);
  } else {
    KQ.window->HideCursor();
  }
}

// An outer width of 800 gives 806 × 0.5625 + 46 = 499.375, cut to 499. Version codes 5 and 7 make
// that 500, those below 5 make it 491, and others keep 499. In layout mode the same width starts
// from 648.
int SnappedWindowHeight(int outerWidth, int osVersionCode) {
  const int height =
      Truncate(KQ.layout.LayoutMode ? (outerWidth + 6) * 0.75 + 44 : (outerWidth + 6) * 0.5625 + 46);
  // The generations differ in the height of their caption bars.
  if (osVersionCode < 5) return height - 8;
  return osVersionCode == 5 || osVersionCode == 7 ? height + 1 : height;
}

}  // namespace kq
