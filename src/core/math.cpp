/*
 * Builds transform matrices, inverts them, and blends keys along a spline. Vectors are rows
 * multiplied from the left, so the leftmost matrix of a product acts first. `MatrixInverse`
 * factors its matrix once with `LuDecompose` and then calls `LuBackSubstitute` for each column;
 * the vector, colour and quaternion forms of `CatmullRom` send each channel through the float one.
 */
#include "core/math.h"

#include <algorithm>
#include <array>
#include <utility>

namespace kq {
namespace {

// Both triangles in one matrix, and for each column the row that was swapped into its place.
struct LuFactors {
  // The stored diagonal belongs to the upper triangle; that of the lower one is all ones and is
  // not kept.
  Matrix lu;
  std::array<int, 4> pivotRows{};
};

// Crout's method with implicit pivoting.
LuFactors LuDecompose(const Matrix& m) {
  // Keeps the divisions by a pivot defined. A singular matrix therefore passes through without any
  // report of failure.
  constexpr float kInPlaceOfZeroPivot = 1e-20f;
  LuFactors factors{m};
  auto& a = factors.lu.m;
  std::array<float, 4> scale{};
  for (int i = 0; i < 4; ++i) {
    // Weighs each row by its largest entry, so that a row of big numbers does not win the pivot by
    // size alone. Of the rows (10, 1000, 0, 0) and (2, 1, 0, 0), the first has merit 0.01 in
    // column 0 and the second 1, so the second is chosen.
    scale[i] = 1 / std::max({std::abs(a[i][0]), std::abs(a[i][1]), std::abs(a[i][2]), std::abs(a[i][3])});
  }
  for (int j = 0; j < 4; ++j) {
    int pivot = j;
    float bestMerit = 0;
    for (int i = 0; i < 4; ++i) {
      // Rows must be taken from the top down, because each uses the finished entries above it in
      // the same column.
      for (int k = 0; k < std::min(i, j); ++k) a[i][j] -= a[i][k] * a[k][j];
      if (const float merit = scale[i] * std::abs(a[i][j]); i >= j && merit >= bestMerit) {
        bestMerit = merit;
        pivot = i;
      }
    }
    std::swap(a[pivot], a[j]);
    // One way is enough: row `j` is now settled, and its scale is not needed again.
    scale[pivot] = scale[j];
    factors.pivotRows[j] = pivot;
    if (a[j][j] == 0) a[j][j] = kInPlaceOfZeroPivot;
    for (int i = j + 1; i < 4; ++i) a[i][j] *= 1 / a[j][j];
  }
  return factors;
}

std::array<float, 4> LuBackSubstitute(const LuFactors& factors, std::array<float, 4> b) {
  const auto& a = factors.lu.m;
  for (int i = 0; i < 4; ++i) {
    // Repeats the row swaps in the order in which `LuDecompose` made them. This pass needs no
    // division, as the lower triangle's diagonal is 1.
    std::swap(b[i], b[factors.pivotRows[i]]);
    for (int j = 0; j < i; ++j) b[i] -= a[i][j] * b[j];
  }
  // From the bottom up, since each unknown depends on those after it.
  for (int i = 3; i >= 0; --i) {
    for (int j = i + 1; j < 4; ++j) b[i] -= a[i][j] * b[j];
    b[i] /= a[i][i];
  }
  return b;
}

template <class T, class... Channels>
T SplineByChannel(const T& p0, const T& p1, const T& p2, const T& p3, float t, Channels... channels) {
  // The results fill `T` in the order of the arguments, so callers must list the channels in the
  // order in which `T` takes them.
  return {CatmullRom(p0.*channels, p1.*channels, p2.*channels, p3.*channels, t)...};
}

}  // namespace

Matrix MatrixRotationXDegrees(float degrees) { return platform::MatrixRotationX(ToRadians(degrees)); }
Matrix MatrixRotationYDegrees(float degrees) { return platform::MatrixRotationY(ToRadians(degrees)); }
Matrix MatrixRotationZDegrees(float degrees) { return platform::MatrixRotationZ(ToRadians(degrees)); }

Matrix MatrixFromQuaternion(const Quaternion& q) {
  // Expects a quaternion of length 1 and does not normalise it. (0, 0, 0.7071, 0.7071) turns the
  // row vector (1, 0, 0) into (0, -1, 0).
  const float xx = q.x * q.x, yy = q.y * q.y, zz = q.z * q.z;
  const float xy = q.x * q.y, xz = q.x * q.z, yz = q.y * q.z;
  const float xw = q.x * q.w, yw = q.y * q.w, zw = q.z * q.w;
  return {{{1 - 2 * (yy + zz), 2 * (xy - zw), 2 * (xz + yw), 0},
           {2 * (xy + zw), 1 - 2 * (xx + zz), 2 * (yz - xw), 0},
           {2 * (xz - yw), 2 * (yz + xw), 1 - 2 * (xx + yy), 0},
           {0, 0, 0, 1}}};
}

Matrix ComposeTransformDegrees(Vector3 translation, EulerDegrees rotation, Vector3 scale) {
  // Scales, turns about X, Y and Z, then moves, so the translation is neither scaled nor turned.
  // The angle about Z enters with its sign reversed.
  return MatrixScaling(scale) * MatrixRotationXDegrees(rotation.aboutX) *
         MatrixRotationYDegrees(rotation.aboutY) * MatrixRotationZDegrees(-rotation.aboutZ) *
         MatrixTranslation(translation);
}

Matrix ComposeTransformQuat(Vector3 translation, const Quaternion& rotation, Vector3 scale) {
  return MatrixScaling(scale) * MatrixFromQuaternion(rotation) * MatrixTranslation(translation);
}

Matrix PlanarShadowMatrix(Vector3 direction) {
  // Slides a point along `direction` onto the plane y = 0. With direction (1, -2, 0), the point
  // (0, 4, 0) lands on (2, 0, 0). `direction.y` must not be 0.
  return {{{1, 0, 0, 0},
           {-direction.x / direction.y, 0, -direction.z / direction.y, 0},
           {0, 0, 1, 0},
           {0, 0, 0, 1}}};
}

Matrix MatrixInverse(const Matrix& m) {
  const LuFactors factors = LuDecompose(m);
  Matrix inverse;
  for (int column = 0; column < 4; ++column) {
    std::array<float, 4> unit{};
    unit[column] = 1;
    // The solution for a unit vector is the matching column of the inverse.
    const std::array<float, 4> solution = LuBackSubstitute(factors, unit);
    for (int row = 0; row < 4; ++row) inverse.m[row][column] = solution[row];
  }
  return inverse;
}

Quaternion QuaternionNormalize(const Quaternion& q) {
  const float length = std::sqrt(q.x * q.x + q.y * q.y + q.z * q.z + q.w * q.w);
  if (length < kShortestNormalizable) return {};
  return {q.x / length, q.y / length, q.z / length, q.w / length};
}

void QuaternionMultiplyInPlace(Quaternion& p, const Quaternion& q) {
  // The product is complete before `p` is assigned, so `q` may be the same object. Normalising
  // each time keeps rounding errors from building up over many products.
  p = QuaternionNormalize({.x = p.w * q.x + p.x * q.w + p.y * q.z - p.z * q.y,
                           .y = p.w * q.y - p.x * q.z + p.y * q.w + p.z * q.x,
                           .z = p.w * q.z + p.x * q.y - p.y * q.x + p.z * q.w,
                           .w = p.w * q.w - p.x * q.x - p.y * q.y - p.z * q.z});
}

// The sum is formed in double precision and rounded once, so that equal keys give exactly their value: a
// colour of 255 or a whole pixel position must survive the truncation that follows.
float CatmullRom(float p0, float p1, float p2, float p3, float t) {
  const double t2 = t * t;
  const double t3 = static_cast<float>(t2) * t;
  // The slope at a key is half the difference between its two neighbours. The keys 0, 10, 20, 30
  // give slopes of 10, and 15 at t = 0.5; t = 0 gives `p1` and t = 1 gives `p2`.
  const float m1 = 0.5f * ((p1 - p0) + p2 - p1);
  const float m2 = 0.5f * ((p2 - p1) + p3 - p2);
  return static_cast<float>((t3 - 2 * t2 + t) * m1 + (2 * t3 - 3 * t2 + 1) * p1 + (t3 - t2) * m2 +
                            (3 * t2 - 2 * t3) * p2);
}

Vector2 CatmullRom(Vector2 p0, Vector2 p1, Vector2 p2, Vector2 p3, float t) {
  return SplineByChannel(p0, p1, p2, p3, t, &Vector2::x, &Vector2::y);
}

Vector3 CatmullRom(Vector3 p0, Vector3 p1, Vector3 p2, Vector3 p3, float t) {
  return SplineByChannel(p0, p1, p2, p3, t, &Vector3::x, &Vector3::y, &Vector3::z);
}

Color CatmullRom(Color p0, Color p1, Color p2, Color p3, float t) {
  return SplineByChannel(p0, p1, p2, p3, t, &Color::r, &Color::g, &Color::b, &Color::a);
}

Quaternion CatmullRom(Quaternion p0, Quaternion p1, Quaternion p2, Quaternion p3, float t) {
  // Blended by component, so the result need not have length 1.
  return SplineByChannel(p0, p1, p2, p3, t, &Quaternion::x, &Quaternion::y, &Quaternion::z, &Quaternion::w);
}

}  // namespace kq
