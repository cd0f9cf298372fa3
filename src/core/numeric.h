// Conversions that stay defined whatever a content file holds.
#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <iterator>
#include <limits>

namespace kq {

// Toward zero; a value beyond the range of int stops at its end, and NaN gives 0.
constexpr int Truncate(double value) {
  using Limits = std::numeric_limits<int>;
  if (value >= Limits::max()) return Limits::max();
  if (value > Limits::min()) return static_cast<int>(value);
  return value < 0 ? Limits::min() : 0;
}

// A colour channel: truncated, and clamped to 0..255.
constexpr int ClampChannel(double value) { return std::clamp(Truncate(value), 0, 255); }

template <class Container>
constexpr bool HasIndex(const Container& container, int64_t index) {
  return index >= 0 && index < std::ssize(container);
}

}  // namespace kq
