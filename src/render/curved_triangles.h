// Draws a triangle as the cubic patch that its corners' positions and normals describe (a PN triangle), cut
// into a grid of (level + 1)² flat ones.
#pragma once

#include <array>
#include <cstdint>
#include <vector>

#include "render/vertices.h"

namespace kq {

class TriangleBatch;

inline constexpr int kFinestCurveLevel = 8;

// A point of the grid: the weights of the ten control points, and of the corners B and C.
struct CurvedBasisPoint {
  std::array<float, 10> weights{};
  float a = 0;
  float b = 0;
};

// Row by row, from corner B down to the edge from A to C.
struct CurvedGrid {
  std::vector<CurvedBasisPoint> points;
  std::vector<std::array<uint16_t, 3>> triangles;
};

// One grid for each level of subdivision, from level 1 on.
using CurvedTriangleTables = std::array<CurvedGrid, kFinestCurveLevel>;

// The patch takes the specular colour of its first corner, and blends everything else.
using CurvedCorner = SceneVertex;

// Does nothing when they stand.
void BuildCurvedTriangleTables();

// The level is held between 1 and `kFinestCurveLevel`.
void DrawCurvedTriangle(TriangleBatch& batch, const std::array<CurvedCorner, 3>& corners, int level);

}  // namespace kq
