/*
 * Answers stopwatch commands from three time points: the base of the application time, the last
 * reading, and a stop time that replaces the clock while stopped.
 */
#include "app/perf_timer.h"

#include <utility>

#include "platform/system/clock.h"

namespace kq {

double PerfTimer::operator()(TimerCommand command) {
  using enum TimerCommand;
  const auto seconds = [](std::chrono::duration<double> time) { return time.count(); };
  const bool readsStopTime = stoppedAt_ && command != Start && command != AbsoluteTime;
  const std::chrono::nanoseconds now = readsStopTime ? *stoppedAt_ : platform::Now();
  switch (command) {
    case Reset:
      base_ = last_ = now;
      stoppedAt_.reset();
      return 0;
    case Start:
      // Stopped at 10 s and started at 15 s, the base moves on by 5 s, so the pause is not
      // counted.
      base_ += now - stoppedAt_.value_or(now);
      last_ = now;
      stoppedAt_.reset();
      return 0;
    case Stop:
      if (!stoppedAt_) stoppedAt_ = last_ = now;
      return 0;
    case Advance:
      if (stoppedAt_) *stoppedAt_ += std::chrono::milliseconds(100);
      return 0;
    case AbsoluteTime: return seconds(now);
    case ApplicationTime: return seconds(now - base_);
    case ElapsedTime: return seconds(now - std::exchange(last_, now));
  }
  return -1;
}

}  // namespace kq
