/*
 * Carries out the framework's commands: switching between window and fullscreen, choosing another
 * device, and stopping or stepping the frame clock. The device commands change the window first
 * and then reset or recreate the device. If that fails, they return to a window before the error
 * is shown.
 */
#include "app/device_commands.h"

#include "app/display_device.h"
#include "app/framework.h"
#include "app/framework_error.h"
#include "app/main_window.h"
#include "app/settings_dialog.h"
#include "core/library_state.h"
#include "platform/window/window.h"

namespace kq {
namespace {

using platform::Result;

constexpr int kCommandMask = 0xFFFF;

// The user may have moved the window, of which no message tells.
void RememberWindowBounds() {
  // In fullscreen the bounds would be those of the screen, and the place to return to would be
  // lost.
  if (!Framework.windowed) return;
  Framework.windowBounds = KQ.window->GetWindowRect();
  Framework.clientSize = KQ.window->GetClientSize();
}

void SetWindowed(bool windowed) {
  Framework.windowed = Framework.settings.windowed = windowed;
  ApplyWindowStyle();
  if (windowed) KQ.window->MoveWindow(Framework.windowBounds);
}

// The message must not come up behind a fullscreen window.
Result GiveUp(Result error) {
  if (KQ.window && !Framework.windowed) SetWindowed(true);
  return ShowResetFailure(error);
}

Result SwitchToOtherHalf() {
  const DeviceSettings& settings = Framework.settings;
  // Tested before anything changes, so a missing half leaves the window and the settings as they
  // were.
  if (!settings.window.combo || !settings.fullscreen.combo) return Result::NotAvailable;
  // Has to come before the switch, because it does nothing once the flag says fullscreen.
  RememberWindowBounds();
  SetWindowed(!Framework.windowed);
  // A reset keeps the same device, so it will do only when both halves use the same adapter and
  // device type. Otherwise a new device is needed.
  if (settings.window.combo->id != settings.fullscreen.combo->id) return RecreateDisplayDevice();
  BuildPresentParameters();
  return ResetDisplayDevice();
}

void WhilePaused(Result (*command)()) {
  SetPaused(true);
  command();
  SetPaused(false);
}

void ToggleStop() {
  Framework.frameMoving = !Framework.frameMoving;
  Framework.timer(Framework.frameMoving ? TimerCommand::Start : TimerCommand::Stop);
}

void SingleStep() {
  // The first step while running only stops the clock. Later ones find it stopped and advance it.
  Framework.timer(Framework.frameMoving ? TimerCommand::Stop : TimerCommand::Advance);
  Framework.frameMoving = false;
  Framework.singleStep = true;
}

}  // namespace

void HandleFrameworkCommand(int parameter) {
  switch (parameter & kCommandMask) {
    case kCommandChangeDevice: WhilePaused(ChangeDevice); break;
    case kCommandToggleFullscreen: WhilePaused(ToggleWindowedMode); break;
    case kCommandToggleStop: ToggleStop(); break;
    case kCommandSingleStep: SingleStep(); break;
    case kCommandExit: RequestClose(); break;
    default: break;
  }
}

Result ToggleWindowedMode() {
  SetPaused(true);
  // Restyling and moving the window changes its size in the middle of the switch. Those changes
  // are ignored, and `WindowSize` catches up once the device is ready.
  Framework.ignoreSizeChange = true;
  const Result result = SwitchToOtherHalf();
  Framework.ignoreSizeChange = false;
  SetPaused(false);
  if (Failed(result)) return GiveUp(result);
  WindowSize();
  return Result::Ok;
}

Result ChangeDevice() {
  // A failure here has already been shown, so it does not go through `GiveUp` again.
  if (!Framework.windowed && Failed(ToggleWindowedMode())) return Result::Fail;
  // A reset leaves the window black, and no frame runs while the dialog is up.
  platform::SendMessage({platform::MessageId::Paint});
  const std::optional<DeviceSettings> chosen =
      ShowDeviceSettingsDialog(KQ.window.get(), Framework.enumeration, Framework.settings);
  if (!chosen) return Result::Ok;

  RememberWindowBounds();
  Framework.settings = *chosen;
  if (const Result result = RecreateDisplayDevice(); Failed(result)) return GiveUp(result);
  WindowSize();
  // While frames stand still, one step is requested so that the new device gets a picture.
  if (!Framework.frameMoving) RequestSingleStep();
  return Result::Ok;
}

}  // namespace kq
