/*
 * Sends each request for time or sleep to a replacement clock if one is set, and otherwise to the
 * system's.
 */
#include "platform/system/clock.h"

#include <atomic>
#include <thread>

#include <sys/prctl.h>

namespace platform {
namespace {

constinit std::atomic<Clock*> replacement = nullptr;

}  // namespace

void SetClock(Clock* clock) { replacement = clock; }

std::chrono::nanoseconds Now() {
  // Read once, so that a `SetClock` on another thread cannot make it null between test and call.
  if (Clock* clock = replacement) return clock->Now();
  return std::chrono::steady_clock::now().time_since_epoch();
}

void Sleep(std::chrono::nanoseconds duration) {
  if (Clock* clock = replacement) return clock->Sleep(duration);
  std::this_thread::sleep_for(duration);
}

uint32_t TimeInMilliseconds() { return static_cast<uint32_t>(Now() / std::chrono::milliseconds(1)); }

void SetTimerPeriod(std::chrono::nanoseconds period) {
  // Only ever lowers the thread's slack.
  if (prctl(PR_GET_TIMERSLACK) > period.count()) prctl(PR_SET_TIMERSLACK, period.count());
}

}  // namespace platform
