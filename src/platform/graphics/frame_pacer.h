// A retrace of exactly 60 a second, whatever the display does. Movies advance by one frame for each frame
// presented, so this is what keeps them in step with their music.
#pragma once

#include <chrono>
#include <cstdint>

namespace platform {

class FramePacer {
 public:
  // Sleeps until `frames` sixtieths of a second after the previous deadline. A caller that is a little late
  // makes up for it over the next frames; after a real stall the count starts afresh.
  void Wait(int frames);

 private:
  std::chrono::nanoseconds origin_{};
  int64_t frame_ = 0;
};

}  // namespace platform
