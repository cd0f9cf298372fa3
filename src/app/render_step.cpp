#include "app/render_step.h"

#include "app/display_device.h"
#include "app/frame_capture.h"
#include "app/framework.h"
#include "core/library_state.h"
#include "media/media_window.h"
#include "render/frame.h"

namespace kq {
namespace {

using platform::Result;

// True when the device can be drawn with at once. After a reset the frame waits for the next pass.
bool RecoverLostDevice() {
  const Result level = KQ.device->TestCooperativeLevel();
  if (level == Result::DeviceNotReset) {
    if (Framework.windowed) {
      // The desktop may have changed its format, which is a common way to lose the device.
      platform::DisplayMode& mode = Framework.settings.window.displayMode;
      mode = Framework.graphics->GetAdapterDisplayMode(Framework.settings.Current().adapter->ordinal);
      Framework.presentParameters.backBufferFormat = mode.format;
    }
    ResetDisplayDevice();
  }
  Framework.deviceLost = Failed(level);
  return !Framework.deviceLost;
}

}  // namespace

void RenderStep() {
  if (!KQ.device || VideoPlaying()) return;
  if (Framework.deviceLost && !RecoverLostDevice()) return;
  if (Framework.timer(TimerCommand::ElapsedTime) == 0 && Framework.frameMoving) return;
  Framework.singleStep = false;

  RenderFrame();
  UpdateFrameStats();
  const bool whole = !KQ.device->FrameGivenUp();
  if (KQ.layout.Presents() && KQ.device->Present(KQ.layout.PresentedRegion()) == Result::DeviceLost) {
    Framework.deviceLost = true;
  }
  if (IsRecording() && whole) RecordFrame();
  if (!KQ.layout.Presents()) KQ.device->DropFrame();
}

void PaintWindow() {
  if (VideoPlaying()) return;
  if (!KQ.layout.LayoutMode) RenderFrame();
  KQ.device->Present();
}

}  // namespace kq
