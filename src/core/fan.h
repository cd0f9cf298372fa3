// The one way in which polygons become triangles. It lives in the platform layer, whose .x reader
// triangulates by it too.
#pragma once

#include "platform/graphics/mesh/fan.h"

namespace kq {

using platform::FanTriangle;
using platform::FanTriangleCount;
using platform::ForEachFanCorner;

}  // namespace kq
