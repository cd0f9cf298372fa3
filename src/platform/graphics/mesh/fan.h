// The one way in which polygons become triangles, for the .x reader here and for the library above
// (core/fan.h).
#pragma once

#include <array>

namespace platform {

constexpr int FanTriangleCount(int cornerCount) { return cornerCount < 3 ? 0 : cornerCount - 2; }

// The corners of triangle `t` of a polygon.
constexpr std::array<int, 3> FanTriangle(int t) { return {0, t + 1, t + 2}; }

// Calls `visit(corner)` for each corner of each triangle, in drawing order.
template <class Visit>
constexpr void ForEachFanCorner(int cornerCount, Visit&& visit) {
  for (int t = 0; t < FanTriangleCount(cornerCount); ++t) {
    for (const int corner : FanTriangle(t)) visit(corner);
  }
}

}  // namespace platform
