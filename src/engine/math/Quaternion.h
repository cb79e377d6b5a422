// A rotation as a unit quaternion (x, y, z vector part, w scalar part).
// Conventions: left-handed space (x right, y up, z forward), angles in degrees, and the usual
// quaternion formulas, which in this space give AngleAxis(90, Up) * Forward == Right,
// AngleAxis(90, Right) * Forward == Down and AngleAxis(90, Forward) * Right == Up.
// Euler angles apply z, then x, then y: Euler(x, y, z) == AngleAxis(y, Up) * AngleAxis(x, Right)
// * AngleAxis(z, Forward).
//
// Contents: construction (Euler, AngleAxis, LookRotation, FromToRotation) · operators ·
// read-back (EulerAngles, ToAngleAxis) · measuring (Dot, Angle) · interpolation.
#pragma once

#include "engine/math/Mathf.h"
#include "engine/math/Vector3.h"

namespace engine {

struct Quaternion {
  float x = 0.0f;
  float y = 0.0f;
  float z = 0.0f;
  float w = 1.0f;  // a default quaternion is the identity: all-zero is not a rotation

  constexpr Quaternion() = default;
  constexpr Quaternion(float x_, float y_, float z_, float w_) : x(x_), y(y_), z(z_), w(w_) {}

  static constexpr Quaternion Identity() { return {0.0f, 0.0f, 0.0f, 1.0f}; }

  // --- Construction ----------------------------------------------------------------------
  // Rotation by z degrees about forward, then x about right, then y about up.
  static Quaternion Euler(float x, float y, float z);
  static Quaternion Euler(const Vector3& degrees) { return Euler(degrees.x, degrees.y, degrees.z); }
  // Rotation of angleDeg degrees about axis (normalised here). A zero axis gives the identity.
  static Quaternion AngleAxis(float angleDeg, const Vector3& axis);
  // The rotation whose +z points along forward and whose +y lies as close to up as possible.
  // A zero forward gives the identity. When forward is parallel to up, up cannot pick a roll,
  // so the result is the shortest turn from Forward to forward (FromToRotation).
  static Quaternion LookRotation(const Vector3& forward, const Vector3& up = Vector3::Up());
  // The shortest rotation taking direction from onto direction to. For opposite directions it
  // is a half turn about an axis perpendicular to from, preferring Up (a half turn of yaw for
  // level directions). A zero vector gives the identity.
  static Quaternion FromToRotation(const Vector3& from, const Vector3& to);
  // The rotation that turns Right, Up and Forward into the given axes, which must be
  // orthonormal and left-handed (Cross(up, forward) == right): a rotation matrix's columns.
  static Quaternion FromAxes(const Vector3& right, const Vector3& up, const Vector3& forward);

  // --- Read-back -------------------------------------------------------------------------
  // Euler angles in degrees, each in [0, 360), such that Euler(EulerAngles()) is this
  // rotation. x (pitch) is taken in [-90, 90] and wrapped, so it lies in [0, 90] ∪ [270, 360).
  // At x = ±90 (gimbal lock) y and z turn about the same axis: all of it goes into y, z = 0.
  Vector3 EulerAngles() const;
  void SetEulerAngles(const Vector3& degrees) { *this = Euler(degrees); }
  // Angle in degrees (0..360) and unit axis of this rotation. With no rotation (angle 0) the
  // axis is Right, so it is always usable.
  void ToAngleAxis(float& angleDeg, Vector3& axis) const;

  // --- Measuring -------------------------------------------------------------------------
  static constexpr float Dot(const Quaternion& a, const Quaternion& b) {
    return a.x * b.x + a.y * b.y + a.z * b.z + a.w * b.w;
  }
  // The angle in degrees (0..180) of the rotation that takes a to b.
  static float Angle(const Quaternion& a, const Quaternion& b);

  // Inverse rotation (conjugate over squared length); a zero quaternion gives the identity.
  static Quaternion Inverse(const Quaternion& q);
  // Unit-length copy; a zero (or nearly zero) quaternion gives the identity.
  static Quaternion Normalized(const Quaternion& q);
  Quaternion Normalized() const { return Normalized(*this); }
  void Normalize() { *this = Normalized(*this); }

  // --- Interpolation (all take the shorter way round; results are unit length) ------------
  // Spherical interpolation with t clamped to [0, 1]: constant angular speed.
  static Quaternion Slerp(const Quaternion& a, const Quaternion& b, float t) {
    return SlerpUnclamped(a, b, Mathf::Clamp01(t));
  }
  static Quaternion SlerpUnclamped(const Quaternion& a, const Quaternion& b, float t);
  // Normalised linear interpolation with t clamped: cheaper than Slerp, slightly uneven speed.
  static Quaternion Lerp(const Quaternion& a, const Quaternion& b, float t) {
    return LerpUnclamped(a, b, Mathf::Clamp01(t));
  }
  static Quaternion LerpUnclamped(const Quaternion& a, const Quaternion& b, float t);
  // Turns from towards to by at most maxDegreesDelta degrees without passing it.
  static Quaternion RotateTowards(const Quaternion& from, const Quaternion& to, float maxDegreesDelta);

  constexpr bool ExactlyEquals(const Quaternion& o) const { return x == o.x && y == o.y && z == o.z && w == o.w; }
};

// Hamilton product: the rotation b followed by the rotation a, so (a * b) * v == a * (b * v).
constexpr Quaternion operator*(const Quaternion& a, const Quaternion& b) {
  return {a.w * b.x + a.x * b.w + a.y * b.z - a.z * b.y, a.w * b.y + a.y * b.w + a.z * b.x - a.x * b.z,
          a.w * b.z + a.z * b.w + a.x * b.y - a.y * b.x, a.w * b.w - a.x * b.x - a.y * b.y - a.z * b.z};
}

// v rotated by q (q is assumed unit length, as every rotation the engine makes is).
constexpr Vector3 operator*(const Quaternion& q, const Vector3& v) {
  // q v q⁻¹ expanded: t = 2 (q.xyz × v); v' = v + w t + q.xyz × t.
  const Vector3 u(q.x, q.y, q.z);
  const Vector3 t = Vector3::Cross(u, v) * 2.0f;
  return v + t * q.w + Vector3::Cross(u, t);
}

// Tolerant equality for unit quaternions: the same rotation to within about 0.16 degrees
// (|Dot| > 1 - 1e-6). q and -q are the same rotation, so they compare equal; use ExactlyEquals
// to compare components.
constexpr bool operator==(const Quaternion& a, const Quaternion& b) {
  return Mathf::Abs(Quaternion::Dot(a, b)) > 1.0f - 1e-6f;
}
constexpr bool operator!=(const Quaternion& a, const Quaternion& b) { return !(a == b); }

}  // namespace engine
