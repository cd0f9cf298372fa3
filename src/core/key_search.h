// Finds where a frame lies among the keys of a track, and blends the keys around it. Every animation in the
// player goes through these. A key is anything with an int `frame`; keys out of order give a poor picture but
// never an index outside the track.
#pragma once

#include <algorithm>
#include <cstdint>
#include <functional>
#include <iterator>

#include "core/math.h"

namespace kq {

struct KeySegment {
  int key = 0;
  int next = 0;
  float fraction = 0;
};

// 0 for a span of 0.
constexpr float SegmentFraction(int64_t offset, int64_t span) {
  return span == 0 ? 0 : static_cast<float>(offset) / static_cast<float>(span);
}

// For a motion that closes on itself: past the last key and before the first, the segment runs from the last
// on to the first over the rest of `length`.
template <class Keys>
KeySegment FindCyclicSegment(const Keys& keys, int frame, int length) {
  const int last = static_cast<int>(std::size(keys)) - 1;
  if (last < 1) return {};
  const auto start = [&](int key) -> int64_t { return keys[key].frame; };
  const int64_t wrapSpan = length - start(last) + start(0);
  if (frame < start(0)) return {last, 0, SegmentFraction(length - start(last) + frame, wrapSpan)};
  int key = last;
  while (start(key) > frame) --key;
  if (key == last) return {last, 0, SegmentFraction(frame - start(last), wrapSpan)};
  return {key, key + 1, SegmentFraction(frame - start(key), start(key + 1) - start(key))};
}

// For a timeline: wherever no two keys surround `frame`, the last key holds.
template <class Keys>
KeySegment FindTimelineSegment(const Keys& keys, int frame) {
  const int last = std::max(static_cast<int>(std::size(keys)) - 1, 0);
  for (int key = 0; key < last; ++key) {
    const int64_t start = keys[key].frame, end = keys[key + 1].frame;
    if (start <= frame && frame < end) return {key, key + 1, SegmentFraction(frame - start, end - start)};
  }
  return {last, last, 0};
}

// Where a spline finds its neighbours at the ends of a track.
enum class TrackEnds { Clamped, Cyclic };

// The four keys around a segment of a track that has at least one. Calling it with a member of the key blends
// that member: `spline(&BoneKey::scale)`.
template <class Key>
class KeySpline {
 public:
  template <class Keys>
  KeySpline(const Keys& keys, int key, float fraction, TrackEnds ends) : fraction_(fraction) {
    const int count = static_cast<int>(std::size(keys));
    for (int i = 0; i < 4; ++i) {
      const int index = key - 1 + i;
      keys_[i] = &keys[ends == TrackEnds::Cyclic ? (index + count) % count : std::clamp(index, 0, count - 1)];
    }
  }

  template <class Channel>
  auto operator()(Channel channel) const {
    const auto of = [&](int i) { return std::invoke(channel, *keys_[i]); };
    return CatmullRom(of(0), of(1), of(2), of(3), fraction_);
  }

 private:
  const Key* keys_[4] = {};
  float fraction_;
};

template <class Keys>
KeySpline(const Keys&, int, float, TrackEnds) -> KeySpline<typename Keys::value_type>;

}  // namespace kq
