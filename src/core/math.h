// The library's matrices, quaternions and splines, on the conventions of the device (vector_math.h). Angles
// here are in degrees.
#pragma once

#include "platform/graphics/formats.h"
#include "platform/graphics/vector_math.h"

namespace kq {

using platform::Argb;
using platform::Color;
using platform::MakeArgb;
using platform::Matrix;
using platform::MatrixScaling;
using platform::MatrixTranslation;
using platform::Vector2;
using platform::Vector3;
using platform::Vector4;

struct Quaternion {
  float x = 0, y = 0, z = 0, w = 1;
  bool operator==(const Quaternion&) const = default;
};

// In the order in which files and objects store them.
struct EulerDegrees {
  float aboutY = 0, aboutX = 0, aboutZ = 0;
  bool operator==(const EulerDegrees&) const = default;
};

// For content that keeps its three angles in a vector, in that same order.
constexpr EulerDegrees ToEulerDegrees(Vector3 angles) { return {angles.x, angles.y, angles.z}; }

constexpr float ToRadians(float degrees) { return static_cast<float>(double{degrees} * 6.2831855f / 360); }

constexpr Matrix MatrixIdentity() { return {}; }
// `a` acts first.
inline Matrix MatrixMultiply(const Matrix& a, const Matrix& b) { return a * b; }

Matrix MatrixRotationXDegrees(float degrees);
Matrix MatrixRotationYDegrees(float degrees);
Matrix MatrixRotationZDegrees(float degrees);
// The transpose of the usual row-vector matrix; stored quaternions are meant for this one.
Matrix MatrixFromQuaternion(const Quaternion& q);

// Scales, turns about X, about Y and about Z by the negated angle, then translates.
Matrix ComposeTransformDegrees(Vector3 translation, EulerDegrees rotation, Vector3 scale);
Matrix ComposeTransformQuat(Vector3 translation, const Quaternion& rotation, Vector3 scale);

// Projects onto the plane y = 0 along `direction`.
Matrix PlanarShadowMatrix(Vector3 direction);
// A singular matrix gives huge or non-finite values.
Matrix MatrixInverse(const Matrix& m);

// The identity for a quaternion that is all but zero.
[[nodiscard]] Quaternion QuaternionNormalize(const Quaternion& q);
// p becomes the normalised product p * q.
void QuaternionMultiplyInPlace(Quaternion& p, const Quaternion& q);

inline constexpr float kShortestNormalizable = 1e-7f;

// Zero for a vector that is all but zero.
[[nodiscard]] inline Vector3 Vec3Normalize(Vector3 v) {
  const float length = Length(v);
  return length < kShortestNormalizable ? Vector3{} : v / length;
}

// Without a division by w.
constexpr Vector3 TransformPoint(Vector3 p, const Matrix& m) {
  const auto column = [&](int j) { return p.x * m.m[0][j] + p.y * m.m[1][j] + p.z * m.m[2][j] + m.m[3][j]; };
  return {column(0), column(1), column(2)};
}

constexpr Vector4 WithW(Vector3 v, float w) { return {v.x, v.y, v.z, w}; }

// `direction` as `m` turns it, with length 1.
inline Vector3 DirectionIn(const Matrix& m, Vector3 direction) {
  const Vector4 turned = WithW(direction, 0) * m;
  return platform::Normalize({turned.x, turned.y, turned.z});
}

// The uniform spline from p1 (t = 0) to p2 (t = 1). The other overloads work channel by channel.
float CatmullRom(float p0, float p1, float p2, float p3, float t);
Vector2 CatmullRom(Vector2 p0, Vector2 p1, Vector2 p2, Vector2 p3, float t);
Vector3 CatmullRom(Vector3 p0, Vector3 p1, Vector3 p2, Vector3 p3, float t);
Color CatmullRom(Color p0, Color p1, Color p2, Color p3, float t);
Quaternion CatmullRom(Quaternion p0, Quaternion p1, Quaternion p2, Quaternion p3, float t);

}  // namespace kq
