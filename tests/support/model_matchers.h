// Compares points and directions, within float rounding.
#pragma once

#include <array>

#include <gmock/gmock.h>

#include "core/math.h"

namespace kq::test {

MATCHER_P(IsAt, expected, "is at " + testing::PrintToString(std::array{expected.x, expected.y, expected.z})) {
  *result_listener << "which is (" << arg.x << ", " << arg.y << ", " << arg.z << ")";
  return Length(arg - expected) < 1e-4f;
}

inline auto IsAt(float x, float y, float z) { return IsAt(Vector3{x, y, z}); }

}  // namespace kq::test
