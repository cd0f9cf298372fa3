// The framework's stopwatch. It runs from its construction.
#pragma once

#include <chrono>
#include <optional>

namespace kq {

enum class TimerCommand { Reset, Start, Stop, Advance, AbsoluteTime, ApplicationTime, ElapsedTime };

class PerfTimer {
 public:
  // The last three commands give seconds, the others 0. `Advance` moves a stopped timer on by a tenth of a
  // second; `ElapsedTime` counts from its own last reading.
  double operator()(TimerCommand command);

 private:
  std::chrono::nanoseconds base_{};
  std::chrono::nanoseconds last_{};
  std::optional<std::chrono::nanoseconds> stoppedAt_;
};

}  // namespace kq
