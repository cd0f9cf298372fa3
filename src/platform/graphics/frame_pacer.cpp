/*
 * Sleeps towards deadlines counted in whole frames from one origin, so that rounding a sixtieth to
 * nanoseconds does not add up.
 */
#include "platform/graphics/frame_pacer.h"

#include "platform/system/clock.h"

namespace platform {
namespace {

using Frames = std::chrono::duration<int64_t, std::ratio<1, 60>>;

constexpr Frames kLongestCatchUp{6};

}  // namespace

void FramePacer::Wait(int frames) {
  const std::chrono::nanoseconds now = Now();
  const auto ahead = origin_ + Frames(frame_) - now;
  // Six frames are 100 ms: lateness beyond that plus `frames` restarts the count.
  if (frame_ == 0 || ahead < -kLongestCatchUp - Frames(frames) || ahead > kLongestCatchUp) {
    origin_ = now;
    frame_ = 0;
  }
  frame_ += frames;
  const auto remaining = std::chrono::ceil<std::chrono::nanoseconds>(origin_ + Frames(frame_) - now);
  if (remaining.count() > 0) Sleep(remaining);
}

}  // namespace platform
