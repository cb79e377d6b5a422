// A 4x4 float matrix for transforms (object to world and back) and camera projections.
// Column-major storage, m[col * 4 + row], the layout OpenGL uploads without transposing;
// vectors are columns, so a * b applies b first, and TRS = T * R * S.
//
// Contents: element access · constructors (TRS, Translate, Rotate, Scale, LookAt, Perspective,
// Ortho) · transforming points and vectors · inverse, transpose, determinant · decomposing.
#pragma once

#include <cassert>

#include "engine/math/Quaternion.h"
#include "engine/math/Vector3.h"
#include "engine/math/Vector4.h"

namespace engine {

struct Matrix4x4 {
  float m[16] = {};  // column-major: m[col * 4 + row]; zero until set

  // --- Element access --------------------------------------------------------------------
  constexpr float& operator()(int row, int col) {
    assert(row >= 0 && row < 4 && col >= 0 && col < 4);
    return m[col * 4 + row];
  }
  constexpr float operator()(int row, int col) const {
    assert(row >= 0 && row < 4 && col >= 0 && col < 4);
    return m[col * 4 + row];
  }
  // Flat index into the column-major array.
  constexpr float& operator[](int index) {
    assert(index >= 0 && index < 16);
    return m[index];
  }
  constexpr float operator[](int index) const {
    assert(index >= 0 && index < 16);
    return m[index];
  }

  constexpr Vector4 GetColumn(int col) const {
    return {m[col * 4 + 0], m[col * 4 + 1], m[col * 4 + 2], m[col * 4 + 3]};
  }
  constexpr void SetColumn(int col, const Vector4& v) {
    m[col * 4 + 0] = v.x;
    m[col * 4 + 1] = v.y;
    m[col * 4 + 2] = v.z;
    m[col * 4 + 3] = v.w;
  }
  constexpr Vector4 GetRow(int row) const { return {m[row], m[4 + row], m[8 + row], m[12 + row]}; }
  constexpr void SetRow(int row, const Vector4& v) {
    m[row] = v.x;
    m[4 + row] = v.y;
    m[8 + row] = v.z;
    m[12 + row] = v.w;
  }

  // --- Constructors ----------------------------------------------------------------------
  static constexpr Matrix4x4 Zero() { return {}; }
  static constexpr Matrix4x4 Identity() {
    Matrix4x4 r;
    r.m[0] = r.m[5] = r.m[10] = r.m[15] = 1.0f;
    return r;
  }
  // Scale, then rotate, then translate: the object-to-world matrix of a transform.
  static Matrix4x4 TRS(const Vector3& position, const Quaternion& rotation, const Vector3& scale);
  static Matrix4x4 Translate(const Vector3& v) { return TRS(v, Quaternion::Identity(), Vector3::One()); }
  static Matrix4x4 Rotate(const Quaternion& q) { return TRS(Vector3::Zero(), q, Vector3::One()); }
  static Matrix4x4 Scale(const Vector3& v) { return TRS(Vector3::Zero(), Quaternion::Identity(), v); }
  // World matrix of an object at `from` turned so its +z points at `to` and its +y is as
  // close to `up` as possible (Quaternion::LookRotation rules; from == to gives no rotation).
  // This is not a view matrix: invert it for that.
  static Matrix4x4 LookAt(const Vector3& from, const Vector3& to, const Vector3& up = Vector3::Up());

  // Projections. These are the standard OpenGL matrices (gluPerspective / glOrtho): they take a
  // RIGHT-handed view space in which the camera looks down -z, to clip space with x, y, z in
  // [-w, w] and near mapping to z = -1, far to z = +1. Our world is left-handed with the camera
  // looking down +z, so the renderer flips z in its view matrix (scale (1, 1, -1)) before
  // applying these; nothing else needs to know. near and far are positive distances.
  static Matrix4x4 Perspective(float fovYDeg, float aspect, float nearPlane, float farPlane);
  static Matrix4x4 Ortho(float left, float right, float bottom, float top, float nearPlane, float farPlane);

  // --- Transforming ----------------------------------------------------------------------
  // Full projective transform: (p, 1) through the matrix, then divided by the resulting w.
  // A w of exactly zero (a point at infinity) is returned undivided rather than as infinities.
  Vector3 MultiplyPoint(const Vector3& p) const;
  // Affine transform: rotation, scale and translation, ignoring the bottom row. Faster; use
  // it for everything but projections.
  constexpr Vector3 MultiplyPoint3x4(const Vector3& p) const {
    return {m[0] * p.x + m[4] * p.y + m[8] * p.z + m[12], m[1] * p.x + m[5] * p.y + m[9] * p.z + m[13],
            m[2] * p.x + m[6] * p.y + m[10] * p.z + m[14]};
  }
  // Direction transform: the upper 3x3 only, no translation.
  constexpr Vector3 MultiplyVector(const Vector3& v) const {
    return {m[0] * v.x + m[4] * v.y + m[8] * v.z, m[1] * v.x + m[5] * v.y + m[9] * v.z,
            m[2] * v.x + m[6] * v.y + m[10] * v.z};
  }

  // --- Algebra ---------------------------------------------------------------------------
  // General 4x4 inverse. A singular matrix (determinant exactly zero, e.g. a zero scale)
  // has none and gives Zero(), which callers can test for; nothing is logged.
  Matrix4x4 Inverse() const;
  constexpr Matrix4x4 Transpose() const {
    Matrix4x4 r;
    for (int row = 0; row < 4; ++row)
      for (int col = 0; col < 4; ++col) r.m[row * 4 + col] = m[col * 4 + row];
    return r;
  }
  float Determinant() const;

  // --- Decomposing (for TRS matrices) ----------------------------------------------------
  constexpr Vector3 GetPosition() const { return {m[12], m[13], m[14]}; }
  // Lengths of the first three columns: the scale, without sign (a mirrored axis reads as
  // positive).
  Vector3 LossyScale() const;
  // The rotation part, with any scale divided out.
  Quaternion Rotation() const;

  // Exact element-wise comparison.
  constexpr bool operator==(const Matrix4x4&) const = default;
};

constexpr Matrix4x4 operator*(const Matrix4x4& a, const Matrix4x4& b) {
  Matrix4x4 r;
  for (int col = 0; col < 4; ++col)
    for (int row = 0; row < 4; ++row)
      r.m[col * 4 + row] = a.m[row] * b.m[col * 4] + a.m[4 + row] * b.m[col * 4 + 1] + a.m[8 + row] * b.m[col * 4 + 2] +
                           a.m[12 + row] * b.m[col * 4 + 3];
  return r;
}

constexpr Vector4 operator*(const Matrix4x4& a, const Vector4& v) {
  return {a.m[0] * v.x + a.m[4] * v.y + a.m[8] * v.z + a.m[12] * v.w,
          a.m[1] * v.x + a.m[5] * v.y + a.m[9] * v.z + a.m[13] * v.w,
          a.m[2] * v.x + a.m[6] * v.y + a.m[10] * v.z + a.m[14] * v.w,
          a.m[3] * v.x + a.m[7] * v.y + a.m[11] * v.z + a.m[15] * v.w};
}

}  // namespace engine
