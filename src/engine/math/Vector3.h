// A 3-D vector of floats: positions, directions, velocities, Euler angles, scales.
// World space is left-handed: x right, y up, z forward (see ARCHITECTURE.md).
#pragma once

#include <cassert>

#include "engine/math/Mathf.h"
#include "engine/math/Vector2.h"

namespace engine {

struct Vector3 {
  float x = 0.0f;
  float y = 0.0f;
  float z = 0.0f;

  constexpr Vector3() = default;
  constexpr Vector3(float x_, float y_, float z_) : x(x_), y(y_), z(z_) {}
  constexpr Vector3(float x_, float y_) : x(x_), y(y_), z(0.0f) {}
  // Implicit both ways, as game code mixes screen points and world points freely: a Vector2
  // becomes (x, y, 0), a Vector3 drops z. Mixed arithmetic (Vector2 + Vector3) is ambiguous
  // on purpose; convert one side.
  constexpr Vector3(const Vector2& v) : x(v.x), y(v.y), z(0.0f) {}
  constexpr operator Vector2() const { return {x, y}; }

  // --- Constants -------------------------------------------------------------------------
  static constexpr Vector3 Zero() { return {0.0f, 0.0f, 0.0f}; }
  static constexpr Vector3 One() { return {1.0f, 1.0f, 1.0f}; }
  static constexpr Vector3 Up() { return {0.0f, 1.0f, 0.0f}; }
  static constexpr Vector3 Down() { return {0.0f, -1.0f, 0.0f}; }
  static constexpr Vector3 Left() { return {-1.0f, 0.0f, 0.0f}; }
  static constexpr Vector3 Right() { return {1.0f, 0.0f, 0.0f}; }
  static constexpr Vector3 Forward() { return {0.0f, 0.0f, 1.0f}; }
  static constexpr Vector3 Back() { return {0.0f, 0.0f, -1.0f}; }

  // --- Components: 0 x, 1 y, 2 z; anything else is a programming error. ------------------
  constexpr float& operator[](int i) {
    assert(i >= 0 && i < 3);
    return i == 0 ? x : (i == 1 ? y : z);
  }
  constexpr float operator[](int i) const {
    assert(i >= 0 && i < 3);
    return i == 0 ? x : (i == 1 ? y : z);
  }

  // --- Length ----------------------------------------------------------------------------
  constexpr float SqrMagnitude() const { return x * x + y * y + z * z; }
  float Magnitude() const { return Mathf::Sqrt(SqrMagnitude()); }
  // Unit vector in the same direction; zero for vectors shorter than Mathf::c_Epsilon.
  Vector3 Normalized() const {
    const float m = Magnitude();
    return m > Mathf::c_Epsilon ? Vector3(x / m, y / m, z / m) : Zero();
  }
  void Normalize() { *this = Normalized(); }

  // Exact component-wise equality; operator== is the tolerant one.
  constexpr bool ExactlyEquals(const Vector3& o) const { return x == o.x && y == o.y && z == o.z; }

  // --- Arithmetic ------------------------------------------------------------------------
  constexpr Vector3& operator+=(const Vector3& o) {
    x += o.x;
    y += o.y;
    z += o.z;
    return *this;
  }
  constexpr Vector3& operator-=(const Vector3& o) {
    x -= o.x;
    y -= o.y;
    z -= o.z;
    return *this;
  }
  constexpr Vector3& operator*=(float s) {
    x *= s;
    y *= s;
    z *= s;
    return *this;
  }
  constexpr Vector3& operator/=(float s) {
    x /= s;
    y /= s;
    z /= s;
    return *this;
  }

  // --- Geometry (statics) ----------------------------------------------------------------
  static constexpr float Dot(const Vector3& a, const Vector3& b) { return a.x * b.x + a.y * b.y + a.z * b.z; }
  // The ordinary cross product formula. In our left-handed space it follows the left-hand
  // rule: Cross(Up, Forward) == Right, Cross(Forward, Right) == Up.
  static constexpr Vector3 Cross(const Vector3& a, const Vector3& b) {
    return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x};
  }
  static float Distance(const Vector3& a, const Vector3& b) {
    return Vector3(a.x - b.x, a.y - b.y, a.z - b.z).Magnitude();
  }
  static constexpr Vector3 Scale(const Vector3& a, const Vector3& b) { return {a.x * b.x, a.y * b.y, a.z * b.z}; }
  static constexpr Vector3 Min(const Vector3& a, const Vector3& b) {
    return {Mathf::Min(a.x, b.x), Mathf::Min(a.y, b.y), Mathf::Min(a.z, b.z)};
  }
  static constexpr Vector3 Max(const Vector3& a, const Vector3& b) {
    return {Mathf::Max(a.x, b.x), Mathf::Max(a.y, b.y), Mathf::Max(a.z, b.z)};
  }

  // t clamped to [0, 1].
  static constexpr Vector3 Lerp(const Vector3& a, const Vector3& b, float t) {
    return LerpUnclamped(a, b, Mathf::Clamp01(t));
  }
  static constexpr Vector3 LerpUnclamped(const Vector3& a, const Vector3& b, float t) {
    return {a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t, a.z + (b.z - a.z) * t};
  }

  // Steps current towards target by at most maxDistanceDelta (units) without passing it.
  static Vector3 MoveTowards(const Vector3& current, const Vector3& target, float maxDistanceDelta);

  // Critically damped spring towards target; see Mathf::SmoothDamp. velocity is the caller's
  // state in units per second; the result never passes the target.
  static Vector3 SmoothDamp(const Vector3& current, const Vector3& target, Vector3& velocity, float smoothTime,
                            float maxSpeed, float deltaTime);

  // Unsigned angle between the two directions in degrees, 0..180; 0 if either is zero.
  static float Angle(const Vector3& from, const Vector3& to) {
    // atan2 of |cross| and dot stays accurate for nearly parallel vectors, where acos does not.
    if (from.SqrMagnitude() * to.SqrMagnitude() < 1e-30f) return 0.0f;
    return Mathf::Atan2(Cross(from, to).Magnitude(), Dot(from, to)) * Mathf::c_Rad2Deg;
  }
  // Angle from `from` to `to` in degrees, -180..180, signed by the turn about `axis`
  // (positive when Cross(from, to) points along axis).
  static float SignedAngle(const Vector3& from, const Vector3& to, const Vector3& axis) {
    return Angle(from, to) * Mathf::Sign(Dot(axis, Cross(from, to)));
  }

  // The part of v along onNormal (any length); zero if onNormal is shorter than c_Epsilon.
  static constexpr Vector3 Project(const Vector3& v, const Vector3& onNormal) {
    const float sqr = onNormal.SqrMagnitude();
    if (sqr < Mathf::c_Epsilon * Mathf::c_Epsilon) return Zero();
    const float k = Dot(v, onNormal) / sqr;
    return {onNormal.x * k, onNormal.y * k, onNormal.z * k};
  }
  // v with its part along planeNormal removed.
  static constexpr Vector3 ProjectOnPlane(const Vector3& v, const Vector3& planeNormal) {
    const Vector3 p = Project(v, planeNormal);
    return {v.x - p.x, v.y - p.y, v.z - p.z};
  }
  // v mirrored off the plane with unit normal `normal` (a bounce).
  static constexpr Vector3 Reflect(const Vector3& v, const Vector3& normal) {
    const float k = -2.0f * Dot(normal, v);
    return {normal.x * k + v.x, normal.y * k + v.y, normal.z * k + v.z};
  }
  // v shortened to maxLength if it is longer.
  static Vector3 ClampMagnitude(const Vector3& v, float maxLength) {
    if (v.SqrMagnitude() > maxLength * maxLength) {
      const Vector3 n = v.Normalized();
      return {n.x * maxLength, n.y * maxLength, n.z * maxLength};
    }
    return v;
  }
};

constexpr Vector3 operator+(const Vector3& a, const Vector3& b) { return {a.x + b.x, a.y + b.y, a.z + b.z}; }
constexpr Vector3 operator-(const Vector3& a, const Vector3& b) { return {a.x - b.x, a.y - b.y, a.z - b.z}; }
constexpr Vector3 operator-(const Vector3& v) { return {-v.x, -v.y, -v.z}; }
constexpr Vector3 operator*(const Vector3& v, float s) { return {v.x * s, v.y * s, v.z * s}; }
constexpr Vector3 operator*(float s, const Vector3& v) { return {v.x * s, v.y * s, v.z * s}; }
constexpr Vector3 operator/(const Vector3& v, float s) { return {v.x / s, v.y / s, v.z / s}; }

// Tolerant equality, as engines do it: equal when closer than Mathf::c_Epsilon (squared
// distance below 1e-10), so values that went through a little arithmetic still compare equal.
// Not transitive; use ExactlyEquals for bit-for-bit checks.
constexpr bool operator==(const Vector3& a, const Vector3& b) {
  return (a - b).SqrMagnitude() < Mathf::c_Epsilon * Mathf::c_Epsilon;
}
constexpr bool operator!=(const Vector3& a, const Vector3& b) { return !(a == b); }

inline Vector3 Vector3::MoveTowards(const Vector3& current, const Vector3& target, float maxDistanceDelta) {
  const Vector3 to = target - current;
  const float sqr = to.SqrMagnitude();
  if (sqr == 0.0f || (maxDistanceDelta >= 0.0f && sqr <= maxDistanceDelta * maxDistanceDelta)) return target;
  return current + to * (maxDistanceDelta / Mathf::Sqrt(sqr));
}

inline Vector3 Vector3::SmoothDamp(const Vector3& current, const Vector3& target, Vector3& velocity, float smoothTime,
                                   float maxSpeed, float deltaTime) {
  // The scalar spring applied to the whole vector, so the speed cap limits the vector's length.
  smoothTime = Mathf::Max(0.0001f, smoothTime);
  const float omega = 2.0f / smoothTime;
  const float omegaDt = omega * deltaTime;
  const float decay = 1.0f / (1.0f + omegaDt + 0.48f * omegaDt * omegaDt + 0.235f * omegaDt * omegaDt * omegaDt);

  const Vector3 change = ClampMagnitude(current - target, maxSpeed * smoothTime);
  const Vector3 movedTarget = current - change;
  const Vector3 temp = (velocity + omega * change) * deltaTime;
  velocity = (velocity - omega * temp) * decay;
  Vector3 output = movedTarget + (change + temp) * decay;

  if (Dot(target - current, output - target) > 0.0f) {
    output = target;
    velocity = Zero();
  }
  return output;
}

}  // namespace engine
