// Sound as it flows through streams and out of the mixer.
#pragma once

#include <chrono>
#include <cstdint>

namespace platform {

using Seconds = std::chrono::duration<double>;

inline constexpr int kStreamRate = 44100;

struct StereoFrame {
  int16_t left = 0;
  int16_t right = 0;
};

constexpr Seconds DurationOf(int64_t frames) { return Seconds(static_cast<double>(frames) / kStreamRate); }
constexpr int64_t FramesIn(Seconds duration) { return static_cast<int64_t>(duration.count() * kStreamRate); }

}  // namespace platform
