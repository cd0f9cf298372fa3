// Vectors and matrices as the device takes them: left-handed, row vectors (v' = v * M), the translation in
// the fourth row, angles in radians. In a product the left matrix acts first.
#pragma once

#include <cmath>
#include <optional>

namespace platform {

struct Vector2 {
  float x = 0, y = 0;
  bool operator==(const Vector2&) const = default;
};

struct Vector3 {
  float x = 0, y = 0, z = 0;
  bool operator==(const Vector3&) const = default;
};

struct Vector4 {
  float x = 0, y = 0, z = 0, w = 0;
  bool operator==(const Vector4&) const = default;
};

// The identity unless given other values.
struct Matrix {
  float m[4][4] = {{1, 0, 0, 0}, {0, 1, 0, 0}, {0, 0, 1, 0}, {0, 0, 0, 1}};

  constexpr Vector3 Translation() const { return {m[3][0], m[3][1], m[3][2]}; }
  constexpr void SetTranslation(Vector3 t) { m[3][0] = t.x, m[3][1] = t.y, m[3][2] = t.z; }
  bool operator==(const Matrix&) const = default;
};

constexpr Vector2 operator+(Vector2 a, Vector2 b) { return {a.x + b.x, a.y + b.y}; }
constexpr Vector2 operator-(Vector2 a, Vector2 b) { return {a.x - b.x, a.y - b.y}; }
constexpr Vector2 operator*(Vector2 v, float s) { return {v.x * s, v.y * s}; }

constexpr Vector3 operator+(Vector3 a, Vector3 b) { return {a.x + b.x, a.y + b.y, a.z + b.z}; }
constexpr Vector3 operator-(Vector3 a, Vector3 b) { return {a.x - b.x, a.y - b.y, a.z - b.z}; }
constexpr Vector3 operator-(Vector3 v) { return {-v.x, -v.y, -v.z}; }
constexpr Vector3 operator*(Vector3 v, float s) { return {v.x * s, v.y * s, v.z * s}; }
constexpr Vector3 operator/(Vector3 v, float s) { return {v.x / s, v.y / s, v.z / s}; }
constexpr Vector3& operator+=(Vector3& a, Vector3 b) { return a = a + b; }

constexpr float Dot(Vector3 a, Vector3 b) { return a.x * b.x + a.y * b.y + a.z * b.z; }
constexpr Vector3 Cross(Vector3 a, Vector3 b) {
  return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x};
}
inline float Length(Vector3 v) { return std::sqrt(Dot(v, v)); }
// The zero vector stays zero.
Vector3 Normalize(Vector3 v);

Matrix operator*(const Matrix& a, const Matrix& b);
Vector4 operator*(Vector4 v, const Matrix& m);
// The point transformed and divided by its w.
Vector3 TransformCoord(Vector3 point, const Matrix& m);

Matrix Transpose(const Matrix& m);
// Nothing for a singular matrix.
std::optional<Matrix> Inverse(const Matrix& m);

constexpr Matrix MatrixTranslation(Vector3 t) {
  return {{{1, 0, 0, 0}, {0, 1, 0, 0}, {0, 0, 1, 0}, {t.x, t.y, t.z, 1}}};
}
constexpr Matrix MatrixScaling(Vector3 s) {
  return {{{s.x, 0, 0, 0}, {0, s.y, 0, 0}, {0, 0, s.z, 0}, {0, 0, 0, 1}}};
}
Matrix MatrixRotationX(float radians);
Matrix MatrixRotationY(float radians);
Matrix MatrixRotationZ(float radians);

Matrix MatrixLookAtLH(Vector3 eye, Vector3 at, Vector3 up);
// `width` and `height` are those of the view volume at the near plane.
Matrix MatrixPerspectiveLH(float width, float height, float nearZ, float farZ);
Matrix MatrixPerspectiveFovLH(float verticalFov, float aspect, float nearZ, float farZ);

}  // namespace platform
