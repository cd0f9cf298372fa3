// Cast shadows for models of `ShadowKind::Volume`: their triangles are drawn out away from the light into
// volumes, those are counted into the stencil buffer, and the picture is darkened wherever the count is not
// 0.
#pragma once

#include <array>
#include <vector>

#include "core/math.h"
#include "platform/graphics/resources.h"

namespace kq {

struct ShadowEdge {
  using End = std::array<uint32_t, 3>;  // the bits of a position, which can be sorted whatever they are

  std::array<End, 2> ends;  // ascending
  int direction = 1;        // -1 from the second to the first
};

struct StencilShadows {
  std::vector<ShadowEdge> edges;  // scratch
  // By object: this frame's triangles, in the object's own coordinates.
  std::vector<std::vector<Vector3>> volumes;
  platform::VertexBufferPtr quad;  // over the whole window; null until it is needed
};

// Does nothing unless `StencilShadowMode` is set and `GpuLevel` is above 0.
void DrawStencilShadows();

// From the window's size and the scene's shadow colour, if there is a quad yet.
void FillShadowQuad();

}  // namespace kq
