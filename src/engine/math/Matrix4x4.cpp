/*
 * Builds and takes apart 4x4 transforms that act on column vectors, stored column by column, so
 * element (row, col) is m[col * 4 + row]. TRS is the base for LookAt, and LossyScale and Rotation
 * read its columns back. Inverse and Determinant share one cofactor computation. The builders
 * write only some elements and depend on a default-constructed matrix holding zeros in the rest.
 */
#include "engine/math/Matrix4x4.h"

#include <cmath>

namespace engine {

// Expects a unit quaternion; another length would distort the axes. A 90 degree turn about z has z
// = w = 0.707, so zz and wz are 1 and the first column becomes (0, scale.x, 0).
Matrix4x4 Matrix4x4::TRS(const Vector3& position, const Quaternion& rotation, const Vector3& scale) {
  const float x = rotation.x, y = rotation.y, z = rotation.z, w = rotation.w;
  const float xx = x * x * 2.0f, yy = y * y * 2.0f, zz = z * z * 2.0f;
  const float xy = x * y * 2.0f, xz = x * z * 2.0f, yz = y * z * 2.0f;
  const float wx = w * x * 2.0f, wy = w * y * 2.0f, wz = w * z * 2.0f;

  Matrix4x4 r;
  // Columns are the rotated, scaled axes.
  r.m[0] = (1.0f - yy - zz) * scale.x;
  r.m[1] = (xy + wz) * scale.x;
  r.m[2] = (xz - wy) * scale.x;
  r.m[4] = (xy - wz) * scale.y;
  r.m[5] = (1.0f - xx - zz) * scale.y;
  r.m[6] = (yz + wx) * scale.y;
  r.m[8] = (xz + wy) * scale.z;
  r.m[9] = (yz - wx) * scale.z;
  r.m[10] = (1.0f - xx - yy) * scale.z;
  r.m[12] = position.x;
  r.m[13] = position.y;
  r.m[14] = position.z;
  r.m[15] = 1.0f;
  return r;
}

// The result places an object at from, turned towards to. It is not the inverse, world-to-camera
// matrix.
Matrix4x4 Matrix4x4::LookAt(const Vector3& from, const Vector3& to, const Vector3& up) {
  return TRS(from, Quaternion::LookRotation(to - from, up), Vector3::One());
}

// The camera looks down -z, and depth maps to -1 at the near plane and 1 at the far plane. With
// planes 1 and 3 the z row is -2, -3: z = -1 gives -1 / 1, and z = -3 gives 3 / 3. The planes must
// differ and aspect must not be zero.
Matrix4x4 Matrix4x4::Perspective(float fovYDeg, float aspect, float nearPlane, float farPlane) {
  const float f = 1.0f / std::tan(fovYDeg * Mathf::c_Deg2Rad * 0.5f);
  const float depth = nearPlane - farPlane;
  Matrix4x4 r;
  r(0, 0) = f / aspect;
  r(1, 1) = f;
  r(2, 2) = (farPlane + nearPlane) / depth;
  r(2, 3) = 2.0f * farPlane * nearPlane / depth;
  // Puts -z into w, so the later divide by w shrinks distant points.
  r(3, 2) = -1.0f;
  return r;
}

// Maps the box to -1..1 on each axis with w left at 1, so no perspective divide is needed. Left 0
// and right 10 give 0.2x - 1. Opposite sides must differ, since each difference is a divisor.
Matrix4x4 Matrix4x4::Ortho(float left, float right, float bottom, float top, float nearPlane, float farPlane) {
  Matrix4x4 r;
  r(0, 0) = 2.0f / (right - left);
  r(1, 1) = 2.0f / (top - bottom);
  r(2, 2) = -2.0f / (farPlane - nearPlane);
  r(0, 3) = -(right + left) / (right - left);
  r(1, 3) = -(top + bottom) / (top - bottom);
  r(2, 3) = -(farPlane + nearPlane) / (farPlane - nearPlane);
  r(3, 3) = 1.0f;
  return r;
}

Vector3 Matrix4x4::MultiplyPoint(const Vector3& p) const {
  const Vector4 h = *this * Vector4(p, 1.0f);
  // A point with w = 0 has no finite image, so its undivided coordinates are returned instead of
  // infinities. For affine matrices w is 1 and the divide changes nothing.
  if (h.w == 0.0f) return {h.x, h.y, h.z};
  const float inv = 1.0f / h.w;
  return {h.x * inv, h.y * inv, h.z * inv};
}

namespace {

// The sixteen cofactors of a (column-major), computed in double from the 2x2 minors of the
// top and bottom row pairs; det is their expansion along the first column.
struct Cofactors {
  double c[16];
  double det;
};

Cofactors ComputeCofactors(const float* a) {
  // Widening before multiplying makes each product of two floats exact, which limits cancellation
  // error in the minors.
  auto e = [a](int row, int col) { return static_cast<double>(a[col * 4 + row]); };
  // 2x2 minors of rows 0-1 (s) and rows 2-3 (t), for column pairs (0,1) (0,2) (0,3) (1,2) (1,3) (2,3).
  const double s0 = e(0, 0) * e(1, 1) - e(1, 0) * e(0, 1);
  const double s1 = e(0, 0) * e(1, 2) - e(1, 0) * e(0, 2);
  const double s2 = e(0, 0) * e(1, 3) - e(1, 0) * e(0, 3);
  const double s3 = e(0, 1) * e(1, 2) - e(1, 1) * e(0, 2);
  const double s4 = e(0, 1) * e(1, 3) - e(1, 1) * e(0, 3);
  const double s5 = e(0, 2) * e(1, 3) - e(1, 2) * e(0, 3);
  const double t0 = e(2, 0) * e(3, 1) - e(3, 0) * e(2, 1);
  const double t1 = e(2, 0) * e(3, 2) - e(3, 0) * e(2, 2);
  const double t2 = e(2, 0) * e(3, 3) - e(3, 0) * e(2, 3);
  const double t3 = e(2, 1) * e(3, 2) - e(3, 1) * e(2, 2);
  const double t4 = e(2, 1) * e(3, 3) - e(3, 1) * e(2, 3);
  const double t5 = e(2, 2) * e(3, 3) - e(3, 2) * e(2, 3);

  Cofactors r{};
  // Stored transposed (the adjugate), column-major, so inverse = adjugate / det directly.
  auto set = [&r](int row, int col, double v) { r.c[col * 4 + row] = v; };
  set(0, 0, e(1, 1) * t5 - e(1, 2) * t4 + e(1, 3) * t3);
  set(0, 1, -e(0, 1) * t5 + e(0, 2) * t4 - e(0, 3) * t3);
  set(0, 2, e(3, 1) * s5 - e(3, 2) * s4 + e(3, 3) * s3);
  set(0, 3, -e(2, 1) * s5 + e(2, 2) * s4 - e(2, 3) * s3);
  set(1, 0, -e(1, 0) * t5 + e(1, 2) * t2 - e(1, 3) * t1);
  set(1, 1, e(0, 0) * t5 - e(0, 2) * t2 + e(0, 3) * t1);
  set(1, 2, -e(3, 0) * s5 + e(3, 2) * s2 - e(3, 3) * s1);
  set(1, 3, e(2, 0) * s5 - e(2, 2) * s2 + e(2, 3) * s1);
  set(2, 0, e(1, 0) * t4 - e(1, 1) * t2 + e(1, 3) * t0);
  set(2, 1, -e(0, 0) * t4 + e(0, 1) * t2 - e(0, 3) * t0);
  set(2, 2, e(3, 0) * s4 - e(3, 1) * s2 + e(3, 3) * s0);
  set(2, 3, -e(2, 0) * s4 + e(2, 1) * s2 - e(2, 3) * s0);
  set(3, 0, -e(1, 0) * t3 + e(1, 1) * t1 - e(1, 2) * t0);
  set(3, 1, e(0, 0) * t3 - e(0, 1) * t1 + e(0, 2) * t0);
  set(3, 2, -e(3, 0) * s3 + e(3, 1) * s1 - e(3, 2) * s0);
  set(3, 3, e(2, 0) * s3 - e(2, 1) * s1 + e(2, 2) * s0);
  // Pairs each top minor with the bottom minor of the other two columns, signs alternating by
  // column pair. For the identity only s0 and t5 are nonzero, giving 1.
  r.det = s0 * t5 - s1 * t4 + s2 * t3 + s3 * t2 - s4 * t1 + s5 * t0;
  return r;
}

}  // namespace

Matrix4x4 Matrix4x4::Inverse() const {
  const Cofactors cf = ComputeCofactors(m);
  // Only an exact zero or a non-finite determinant is refused, with the zero matrix as the result.
  // A tolerance would reject valid small scales: a uniform 0.001 has a determinant near 1e-9.
  if (cf.det == 0.0 || !std::isfinite(cf.det)) return Zero();
  const double inv = 1.0 / cf.det;
  Matrix4x4 r;
  for (int i = 0; i < 16; ++i) r.m[i] = static_cast<float>(cf.c[i] * inv);
  return r;
}

float Matrix4x4::Determinant() const { return static_cast<float>(ComputeCofactors(m).det); }

// Column lengths carry no sign, so a TRS scale of (-2, 3, 1) reads back as (2, 3, 1).
Vector3 Matrix4x4::LossyScale() const {
  return {Vector3(m[0], m[1], m[2]).Magnitude(), Vector3(m[4], m[5], m[6]).Magnitude(),
          Vector3(m[8], m[9], m[10]).Magnitude()};
}

Quaternion Matrix4x4::Rotation() const {
  // Orthonormalise the columns (Gram-Schmidt from forward) so shear and scale drop out.
  const Vector3 f = Vector3(m[8], m[9], m[10]).Normalized();
  const Vector3 u0(m[4], m[5], m[6]);
  // Removes the part of up that lies along forward, leaving the two perpendicular. If they were
  // parallel nothing remains, and the check below falls back to identity, as it does for a
  // collapsed forward column.
  const Vector3 u = (u0 - f * Vector3::Dot(u0, f)).Normalized();
  if (f == Vector3::Zero() || u == Vector3::Zero()) return Quaternion::Identity();
  // Right is derived from the other two axes, not read from the first column, so the basis stays
  // right-handed even when the matrix mirrors.
  return Quaternion::FromAxes(Vector3::Cross(u, f), u, f);
}

}  // namespace engine
