#include "app/message_loop.h"

#include "anim/animation_clocks.h"
#include "anim/movie_loader.h"
#include "anim/obj2_table.h"
#include "app/frame_capture.h"
#include "app/framework.h"
#include "app/render_step.h"
#include "core/camera.h"
#include "core/frame_clock.h"
#include "core/library_state.h"
#include "core/light.h"
#include "core/message_pump.h"
#include "media/avi_recorder.h"
#include "model/loader.h"
#include "platform/system/clock.h"
#include "platform/window/messages.h"
#include "program/interpreter.h"

namespace kq {
namespace {

using namespace std::chrono_literals;

constexpr float kTicksPerSecond = 60;
// Ticks that take longer than they are worth earn ever more of themselves, until the window stops answering.
// So those still owed after this long are dropped.
constexpr auto kLongestCatchUp = 100ms;
constexpr auto kAboutOneTick = 16ms;
constexpr Vector3 kDefaultEye = {0, 0, -37.5f};
constexpr Vector3 kDefaultLightPosition = {-500, 500, -500};

void SetDefaultCamera() {
  SetCameraEye(kDefaultEye);
  SetCameraTarget({});
}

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
  const auto deadline = platform::Now() + kLongestCatchUp;
  // A tick whose loads the user cut short lets the user go first.
  const uint64_t cutShorts = CutShortCount();
  while (KQ.TickAccumulator >= 1) {
    KQ.TickAccumulator -= 1;
    TickUpdate();
    AdvanceFade();
    const bool userWaits = CutShortCount() != cutShorts;
    if (platform::Now() > deadline || userWaits) KQ.TickAccumulator = std::fmod(KQ.TickAccumulator, 1.0f);
  }
}

// A movie advances with every frame, so stopping the frames alone would let it race on unseen. The wait is
// what makes the next frame worth one tick.
void StandStill() {
  ResetFrameClock();
  platform::Sleep(kAboutOneTick);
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
  if (!Framework.frameMoving && !Framework.singleStep) return StandStill();
  const DeviceInUse frame;
  if (Framework.deviceLost) platform::Sleep(100ms);
  RunEarnedTicks();
  ReleasePendingModel3();
  AdvanceAnimationClocks();
  FrameStep();
  DeleteReleasedObj2();
  if (!CPU_PossessionGet()) platform::Sleep(1ms);
}

void TickUpdate() {
  SetBackgroundColor(128, 128, 128);
  if (KQ.Movie->MovieState == MovieState::Ended) {
    StopMovie();
  } else if (KQ.Movie->MovieState == MovieState::None) {
    KQ.PlayerMode == PlayerMode::Program ? RunProgramSlice() : SetDefaultCamera();
  }
  SetLightColor(1, 1, 1);
  SetLightPosition(kDefaultLightPosition);
  SetAmbientColor(0.15f, 0.15f, 0.15f);
}

}  // namespace kq
