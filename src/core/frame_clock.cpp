#include "core/frame_clock.h"

#include <atomic>

#include "core/library_state.h"
#include "core/log.h"
#include "core/scene.h"
#include "platform/system/clock.h"

namespace kq {
namespace {

constexpr float kTicksPerMillisecond = 0.06f;

// The time of the last frame, in milliseconds. It is no member of `KQ` because `Scene`, which is made before
// that, resets it.
constinit std::atomic<uint32_t> FrameClock = 0;

}  // namespace

void ResetFrameClock() { FrameClock = platform::TimeInMilliseconds(); }

float MeasureTickFactor() {
  const uint32_t now = platform::TimeInMilliseconds();
  const uint32_t last = FrameClock.exchange(now);
  const float factor = static_cast<float>(now < last ? 0 : now - last) * kTicksPerMillisecond;
  return factor > 0.8f && factor < 1.2f ? 1.0f : factor;
}

bool FrameUpdatesAllowed() { return !KQ.FrameHold; }

void SetFrameHold(bool hold) { KQ.FrameHold = hold; }

void CPU_PossessionSet(bool on) {
  Scene.cpuPossession = on;
  LogPrintf(on ? "CPU占有する KQ.CPU_PossessionSet()" : "CPU占有しない KQ.CPU_PossessionSet()");
}

bool CPU_PossessionGet() { return Scene.cpuPossession; }

void SetVSyncFlag(bool on) {
  Scene.vSync = on;
  LogPrintf(on ? "垂直同期を待つ KQ.V_SyncSet()" : "垂直同期を待たない KQ.V_SyncSet()");
  ResetFrameClock();
}

bool V_SyncGet() { return Scene.vSync; }

}  // namespace kq
