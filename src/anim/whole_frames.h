// The arithmetic that all fractional clocks share.
#pragma once

#include <algorithm>
#include <cstdint>

#include "core/numeric.h"

namespace kq {

// Ten minutes. What a longer stall is worth beyond this is lost.
inline constexpr float kLongestStep = 36000;

// Adds `step` to a clock's fraction of a frame, and takes out the whole frames.
constexpr int TakeWholeFrames(float& accumulator, float step) {
  if (step > 0) accumulator += std::min(step, kLongestStep);
  const int frames = Truncate(accumulator);
  accumulator -= static_cast<float>(frames);
  return frames;
}

// Stops at the end of the range of int.
constexpr int AddFrames(int frame, int frames) { return Truncate(static_cast<double>(frame) + frames); }

// The frame `frames` further on in a motion that always starts again. From outside the motion, the first of
// them leads to frame 0.
constexpr int WrapFrame(int frame, int frames, int length) {
  if (frames <= 0) return frame;
  const int64_t start = frame >= 0 && frame < length ? frame : -1;
  return length > 0 ? static_cast<int>((start + frames) % length) : 0;
}

}  // namespace kq
