#include "app/message_loop.h"

#include "app/frame_capture.h"
#include "app/framework.h"
#include "app/render_step.h"
#include "core/camera.h"
#include "core/frame_clock.h"
#include "core/library_state.h"
#include "core/light.h"
#include "media/avi_recorder.h"
#include "platform/system/clock.h"
#include "platform/window/messages.h"

namespace kq {
namespace {

using namespace std::chrono_literals;

constexpr float kTicksPerSecond = 60;
constexpr Vector3 kDefaultEye = {0, 0, -37.5f};
constexpr Vector3 kDefaultLightPosition = {-500, 500, -500};

void AdvanceFade() {
  auto& [level, speed] = KQ.FadeLevel;
  level += speed;
  if (level < 0 || level > 1) {
    level = std::clamp(level, 0.0f, 1.0f);
    speed = 0;
  }
  SetFadeLevel(level);
}

void RunEarnedTicks() {
  KQ.TickFactor = MeasureTickFactor();
  if (IsRecording()) KQ.TickFactor = kTicksPerSecond / KQ.recorder->framesPerSecond;
  SetFrameHold(false);
  KQ.TickAccumulator += V_SyncGet() ? KQ.TickFactor : 1;
  while (KQ.TickAccumulator >= 1) {
    KQ.TickAccumulator -= 1;
    TickUpdate();
    AdvanceFade();
  }
}

}  // namespace

void MessageLoop() {
  while (true) {
    const std::optional<platform::Message> message =
        IsAppActive() ? platform::PeekMessage() : platform::GetMessage();
    if (!message) {
      RunIdlePass();
    } else if (message->id == platform::MessageId::Quit) {
      return;
    } else {
      platform::DispatchMessage(*message);
    }
  }
}

void RunIdlePass() {
  if (Framework.deviceLost) platform::Sleep(100ms);
  RunEarnedTicks();
  FrameStep();
  if (!CPU_PossessionGet()) platform::Sleep(1ms);
}

void TickUpdate() {
  SetBackgroundColor(128, 128, 128);
  SetCameraEye(kDefaultEye);
  SetCameraTarget({});
  SetLightColor(1, 1, 1);
  SetLightPosition(kDefaultLightPosition);
  SetAmbientColor(0.15f, 0.15f, 0.15f);
}

}  // namespace kq
