/*
 * Does the arithmetic behind rotation, camera and projection matrices, and the products that
 * combine and apply them. The functions share no state: each takes values and returns a new one.
 * The camera matrix is built from `Normalize` and `Cross`, and the projection by angle is reduced
 * to the one by width and height.
 */
#include "platform/graphics/vector_math.h"

#include <utility>

namespace platform {

Vector3 Normalize(Vector3 v) {
  const float length = Length(v);
  return length > 0 ? v / length : Vector3{};
}

Matrix operator*(const Matrix& a, const Matrix& b) {
  Matrix product;
  for (int i = 0; i < 4; ++i) {
    for (int j = 0; j < 4; ++j) {
      product.m[i][j] =
          a.m[i][0] * b.m[0][j] + a.m[i][1] * b.m[1][j] + a.m[i][2] * b.m[2][j] + a.m[i][3] * b.m[3][j];
    }
  }
  return product;
}

Vector4 operator*(Vector4 v, const Matrix& m) {
  const auto column = [&](int j) {
    return v.x * m.m[0][j] + v.y * m.m[1][j] + v.z * m.m[2][j] + v.w * m.m[3][j];
  };
  return {column(0), column(1), column(2), column(3)};
}

Vector3 TransformCoord(Vector3 point, const Matrix& m) {
  const Vector4 v = Vector4{point.x, point.y, point.z, 1} * m;
  // With `MatrixPerspectiveLH`, w is the point's z in view space, so this division makes far
  // things small.
  return Vector3{v.x, v.y, v.z} / v.w;
}

Matrix Transpose(const Matrix& m) {
  Matrix result;
  for (int i = 0; i < 4; ++i) {
    for (int j = 0; j < 4; ++j) result.m[i][j] = m.m[j][i];
  }
  return result;
}

// Gauss-Jordan elimination with partial pivoting.
std::optional<Matrix> Inverse(const Matrix& m) {
  // Every row operation is done to both matrices: once `left` has become the identity, `right`,
  // which began as it, is the inverse.
  Matrix left = m;
  Matrix right;
  for (int column = 0; column < 4; ++column) {
    int pivot = column;
    for (int row = column + 1; row < 4; ++row) {
      if (std::abs(left.m[row][column]) > std::abs(left.m[pivot][column])) pivot = row;
    }
    const float divisor = left.m[pivot][column];
    // The pivot is the largest entry left in the column, so zero here means that no row can supply
    // one.
    if (divisor == 0) return std::nullopt;
    std::swap(left.m[pivot], left.m[column]);
    std::swap(right.m[pivot], right.m[column]);
    for (int j = 0; j < 4; ++j) {
      left.m[column][j] /= divisor;
      right.m[column][j] /= divisor;
    }
    for (int row = 0; row < 4; ++row) {
      // Read before the inner loop overwrites that entry; 0 leaves the pivot's own row alone.
      const float factor = row == column ? 0 : left.m[row][column];
      for (int j = 0; j < 4; ++j) {
        left.m[row][j] -= factor * left.m[column][j];
        right.m[row][j] -= factor * right.m[column][j];
      }
    }
  }
  return right;
}

Matrix MatrixRotationX(float radians) {
  const float s = std::sin(radians), c = std::cos(radians);
  return {{{1, 0, 0, 0}, {0, c, s, 0}, {0, -s, c, 0}, {0, 0, 0, 1}}};
}

Matrix MatrixRotationY(float radians) {
  const float s = std::sin(radians), c = std::cos(radians);
  return {{{c, 0, -s, 0}, {0, 1, 0, 0}, {s, 0, c, 0}, {0, 0, 0, 1}}};
}

Matrix MatrixRotationZ(float radians) {
  const float s = std::sin(radians), c = std::cos(radians);
  return {{{c, s, 0, 0}, {-s, c, 0, 0}, {0, 0, 1, 0}, {0, 0, 0, 1}}};
}

Matrix MatrixLookAtLH(Vector3 eye, Vector3 at, Vector3 up) {
  const Vector3 z = Normalize(at - eye);
  // An `up` parallel to the view gives a zero x and y axis, and so a singular matrix.
  const Vector3 x = Normalize(Cross(up, z));
  const Vector3 y = Cross(z, x);
  return {{{x.x, y.x, z.x, 0},
           {x.y, y.y, z.y, 0},
           {x.z, y.z, z.z, 0},
           {-Dot(x, eye), -Dot(y, eye), -Dot(z, eye), 1}}};
}

Matrix MatrixPerspectiveLH(float width, float height, float nearZ, float farZ) {
  // Maps nearZ to 0 and farZ to 1. For 1 and 101 depth is 1.01: z = 101 gives (102.01 - 1.01) /
  // 101 = 1.
  const float depth = farZ / (farZ - nearZ);
  return {{{2 * nearZ / width, 0, 0, 0},
           {0, 2 * nearZ / height, 0, 0},
           {0, 0, depth, 1},
           {0, 0, -nearZ * depth, 0}}};
}

Matrix MatrixPerspectiveFovLH(float verticalFov, float aspect, float nearZ, float farZ) {
  const float height = 2 * nearZ * std::tan(verticalFov / 2);
  return MatrixPerspectiveLH(height * aspect, height, nearZ, farZ);
}

}  // namespace platform
