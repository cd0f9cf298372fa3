// Time and sleeping. Everything that paces the player asks the current `Clock`, so a test can run it on a
// clock of its own. Usable from any thread and before `main`.
#pragma once

#include <chrono>
#include <cstdint>

namespace platform {

class Clock {
 public:
  virtual ~Clock() = default;
  // Monotonic, from an arbitrary origin.
  virtual std::chrono::nanoseconds Now() = 0;
  virtual void Sleep(std::chrono::nanoseconds duration) = 0;
};

// Puts `clock` in the place of the system's; null brings that back. The caller keeps it alive meanwhile.
void SetClock(Clock* clock);

std::chrono::nanoseconds Now();
void Sleep(std::chrono::nanoseconds duration);

// `Now` as a count of milliseconds, which wraps after 49 days.
uint32_t TimeInMilliseconds();

// Asks that the calling thread's sleeps overrun by no more than `period`.
void SetTimerPeriod(std::chrono::nanoseconds period);

}  // namespace platform
