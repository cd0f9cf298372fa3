/*
 * Replaces one triangle by a curved patch of small flat ones. The tables hold, for each level,
 * where the grid's points lie and how strongly each control point pulls on them, which is the same
 * for all triangles. `DrawCurvedTriangle` works out the ten control points of its own triangle,
 * blends them by those weights and adds the results to the batch, so `BuildCurvedTriangleTables`
 * has to run first.
 */
#include "render/curved_triangles.h"

#include "core/numeric.h"
#include "render/triangle_batch.h"

namespace kq {
namespace {

// A grid has level + 2 rows of 1, 2, 3 and so on points: 10 rows at level 8, thus 55.
constexpr int kMostGridPoints = (kFinestCurveLevel + 2) * (kFinestCurveLevel + 3) / 2;

// The corners, two points on each edge going round from A, and the centre.
using ControlPoints = std::array<Vector3, 10>;

// `a`, `b` and `e` are the shares of corners B, C and A. The weights are the terms of (e + a + b)³
// and so sum to 1; in the middle each corner has 1/27, each edge point 1/9 and the centre 2/9.
// Their order must match that of `ControlPointsOf`.
CurvedBasisPoint EvaluateCurvedBasis(float a, float b) {
  const float e = 1 - a - b;
  return {{e * e * e, a * a * a, b * b * b, 3 * e * e * a, 3 * a * a * e, 3 * a * a * b, 3 * b * b * a,
           3 * b * b * e, 3 * e * e * b, 6 * e * a * b},
          a,
          b};
}

CurvedGrid BuildGrid(int level) {
  const int lastRow = level + 1;
  const auto share = [lastRow](int steps) { return static_cast<float>(steps) / static_cast<float>(lastRow); };
  // Row r follows r(r + 1)/2 earlier points, so point 1 of row 2 is number 4.
  const auto number = [](int row, int j) { return static_cast<uint16_t>(row * (row + 1) / 2 + j); };
  CurvedGrid grid;
  for (int row = 0; row <= lastRow; ++row) {
    // Row 0 is B alone. Along a row the share of B is fixed while that of A passes over to C.
    for (int j = 0; j <= row; ++j) grid.points.push_back(EvaluateCurvedBasis(share(lastRow - row), share(j)));
    for (int j = 0; j < row; ++j) {
      // The triangle with its tip towards B, then the reversed one beside it, which the last step
      // of a row lacks. Both wind as A, B, C do. Level 1 gives one triangle in row 1 and three in
      // row 2.
      grid.triangles.push_back({number(row, j), number(row - 1, j), number(row, j + 1)});
      if (j + 1 < row)
        grid.triangles.push_back({number(row, j + 1), number(row - 1, j), number(row - 1, j + 1)});
    }
  }
  return grid;
}

// A third of the way along the edge, moved into the tangent plane of its near end.
Vector3 EdgePoint(const CurvedCorner& near, const CurvedCorner& far) {
  const Vector3 edge = far.position - near.position;
  // The normal must have length 1 for this to flatten the edge. From the origin with normal (0, 1,
  // 0), an edge of (3, 3, 0) loses its height and gives (1, 0, 0).
  return near.position + (edge - near.normal * Dot(edge, near.normal)) * (1.0f / 3);
}

ControlPoints ControlPointsOf(const Triangle& corners) {
  const auto& [a, b, c] = corners;
  ControlPoints points = {a.position,      b.position,      c.position,      EdgePoint(a, b), EdgePoint(b, a),
                          EdgePoint(b, c), EdgePoint(c, b), EdgePoint(c, a), EdgePoint(a, c)};
  Vector3 edges;
  for (int i = 3; i < 9; ++i) edges += points[i];
  // One and a half times the mean of the edge points less half the mean of the corners. On a flat
  // triangle this is exactly its centroid.
  points[9] = edges * 0.25f - (a.position + b.position + c.position) * (1.0f / 6);
  return points;
}

SceneVertex EvaluateCurvedVertex(const Triangle& corners, const ControlPoints& controls,
                                 const CurvedBasisPoint& basis) {
  // Straight blending between the corners: normals, colours and texture coordinates do not follow
  // the cubic. Blended normals are not brought back to length 1.
  const auto blend = [&](auto of) {
    return of(corners[0]) + (of(corners[1]) - of(corners[0])) * basis.a +
           (of(corners[2]) - of(corners[0])) * basis.b;
  };
  const auto channel = [&](int shift) {
    return Truncate(
        blend([shift](const SceneVertex& v) { return static_cast<float>(v.diffuse >> shift & 0xFF); }));
  };
  SceneVertex vertex = {.normal = blend(std::mem_fn(&SceneVertex::normal)),
                        .diffuse = MakeArgb(channel(24), channel(16), channel(8), channel(0)),
                        .specular = corners[0].specular & ~kOpaqueBlack,
                        .uv = blend(std::mem_fn(&SceneVertex::uv))};
  // Only the position uses the cubic weights; at a grid corner one weight is 1 and the others 0,
  // so the patch meets the triangle's own corners.
  for (size_t i = 0; i < controls.size(); ++i) vertex.position += controls[i] * basis.weights[i];
  return vertex;
}

}  // namespace

void BuildCurvedTriangleTables() {
  CurvedTriangleTables& tables = Renderer.CurvedTriangleTables;
  if (!tables[0].points.empty()) return;
  for (int level = 1; level <= kFinestCurveLevel; ++level) tables[level - 1] = BuildGrid(level);
}

void DrawCurvedTriangle(TriangleBatch& batch, const Triangle& corners, int level) {
  // Level n is stored at n - 1: a level of 0 uses index 0 and one of 12 uses index 7. With the
  // tables unbuilt the grid is empty and nothing is added.
  const CurvedGrid& grid = Renderer.CurvedTriangleTables[std::clamp(level, 1, kFinestCurveLevel) - 1];
  const ControlPoints controls = ControlPointsOf(corners);
  std::array<SceneVertex, kMostGridPoints> vertices;
  std::ranges::transform(grid.points, vertices.begin(), [&](const CurvedBasisPoint& basis) {
    return EvaluateCurvedVertex(corners, controls, basis);
  });
  for (const auto& [a, b, c] : grid.triangles) batch.Add({vertices[a], vertices[b], vertices[c]});
}

}  // namespace kq
