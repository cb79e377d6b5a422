// A 2-D vector of floats: screen and UI positions, texture coordinates, stick input.
// Value type with public x, y; operators for arithmetic, statics for the usual geometry.
#pragma once

#include <cassert>

#include "engine/math/Mathf.h"

namespace engine {

struct Vector2 {
  float x = 0.0f;
  float y = 0.0f;

  constexpr Vector2() = default;
  constexpr Vector2(float x_, float y_) : x(x_), y(y_) {}

  // --- Constants -------------------------------------------------------------------------
  static constexpr Vector2 Zero() { return {0.0f, 0.0f}; }
  static constexpr Vector2 One() { return {1.0f, 1.0f}; }
  static constexpr Vector2 Up() { return {0.0f, 1.0f}; }
  static constexpr Vector2 Down() { return {0.0f, -1.0f}; }
  static constexpr Vector2 Left() { return {-1.0f, 0.0f}; }
  static constexpr Vector2 Right() { return {1.0f, 0.0f}; }

  // --- Components: 0 is x, 1 is y; anything else is a programming error. ------------------
  constexpr float& operator[](int i) {
    assert(i >= 0 && i < 2);
    return i == 0 ? x : y;
  }
  constexpr float operator[](int i) const {
    assert(i >= 0 && i < 2);
    return i == 0 ? x : y;
  }

  // --- Length ----------------------------------------------------------------------------
  constexpr float SqrMagnitude() const { return x * x + y * y; }
  float Magnitude() const { return Mathf::Sqrt(SqrMagnitude()); }
  // Unit vector in the same direction; zero for vectors shorter than Mathf::c_Epsilon.
  Vector2 Normalized() const {
    const float m = Magnitude();
    return m > Mathf::c_Epsilon ? Vector2(x / m, y / m) : Zero();
  }
  void Normalize() { *this = Normalized(); }

  // Exact component-wise equality; operator== is the tolerant one.
  constexpr bool ExactlyEquals(const Vector2& o) const { return x == o.x && y == o.y; }

  // --- Arithmetic ------------------------------------------------------------------------
  constexpr Vector2& operator+=(const Vector2& o) {
    x += o.x;
    y += o.y;
    return *this;
  }
  constexpr Vector2& operator-=(const Vector2& o) {
    x -= o.x;
    y -= o.y;
    return *this;
  }
  constexpr Vector2& operator*=(float s) {
    x *= s;
    y *= s;
    return *this;
  }
  constexpr Vector2& operator/=(float s) {
    x /= s;
    y /= s;
    return *this;
  }

  // --- Geometry --------------------------------------------------------------------------
  static constexpr float Dot(const Vector2& a, const Vector2& b) { return a.x * b.x + a.y * b.y; }
  static float Distance(const Vector2& a, const Vector2& b) { return Vector2(a.x - b.x, a.y - b.y).Magnitude(); }
  static constexpr Vector2 Scale(const Vector2& a, const Vector2& b) { return {a.x * b.x, a.y * b.y}; }
  static constexpr Vector2 Min(const Vector2& a, const Vector2& b) {
    return {Mathf::Min(a.x, b.x), Mathf::Min(a.y, b.y)};
  }
  static constexpr Vector2 Max(const Vector2& a, const Vector2& b) {
    return {Mathf::Max(a.x, b.x), Mathf::Max(a.y, b.y)};
  }
  // v turned 90 degrees counter-clockwise: Perpendicular(Right) == Up.
  static constexpr Vector2 Perpendicular(const Vector2& v) { return {-v.y, v.x}; }

  // t clamped to [0, 1].
  static constexpr Vector2 Lerp(const Vector2& a, const Vector2& b, float t) {
    return LerpUnclamped(a, b, Mathf::Clamp01(t));
  }
  static constexpr Vector2 LerpUnclamped(const Vector2& a, const Vector2& b, float t) {
    return {a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t};
  }

  // Steps current towards target by at most maxDistanceDelta without passing it.
  static Vector2 MoveTowards(const Vector2& current, const Vector2& target, float maxDistanceDelta) {
    const Vector2 to(target.x - current.x, target.y - current.y);
    const float sqr = to.SqrMagnitude();
    if (sqr == 0.0f || (maxDistanceDelta >= 0.0f && sqr <= maxDistanceDelta * maxDistanceDelta)) return target;
    const float k = maxDistanceDelta / Mathf::Sqrt(sqr);
    return {current.x + to.x * k, current.y + to.y * k};
  }

  // Critically damped spring towards target; see Mathf::SmoothDamp. Never passes the target.
  static Vector2 SmoothDamp(const Vector2& current, const Vector2& target, Vector2& velocity, float smoothTime,
                            float maxSpeed, float deltaTime);

  // Unsigned angle between the two directions in degrees, 0..180; 0 if either is zero.
  static float Angle(const Vector2& from, const Vector2& to) {
    // atan2 of cross and dot stays accurate for nearly parallel vectors, where acos does not.
    const float cross = from.x * to.y - from.y * to.x;
    if (from.SqrMagnitude() * to.SqrMagnitude() < 1e-30f) return 0.0f;
    return Mathf::Atan2(Mathf::Abs(cross), Dot(from, to)) * Mathf::c_Rad2Deg;
  }
  // Angle from `from` to `to`, positive counter-clockwise, -180..180.
  static float SignedAngle(const Vector2& from, const Vector2& to) {
    return Angle(from, to) * Mathf::Sign(from.x * to.y - from.y * to.x);
  }

  // v mirrored about the line whose normal is `normal` (normal must be unit length).
  static constexpr Vector2 Reflect(const Vector2& v, const Vector2& normal) {
    const float k = -2.0f * Dot(normal, v);
    return {normal.x * k + v.x, normal.y * k + v.y};
  }
  // v shortened to maxLength if it is longer.
  static Vector2 ClampMagnitude(const Vector2& v, float maxLength) {
    if (v.SqrMagnitude() > maxLength * maxLength) {
      const Vector2 n = v.Normalized();
      return {n.x * maxLength, n.y * maxLength};
    }
    return v;
  }
};

constexpr Vector2 operator+(const Vector2& a, const Vector2& b) { return {a.x + b.x, a.y + b.y}; }
constexpr Vector2 operator-(const Vector2& a, const Vector2& b) { return {a.x - b.x, a.y - b.y}; }
constexpr Vector2 operator-(const Vector2& v) { return {-v.x, -v.y}; }
constexpr Vector2 operator*(const Vector2& v, float s) { return {v.x * s, v.y * s}; }
constexpr Vector2 operator*(float s, const Vector2& v) { return {v.x * s, v.y * s}; }
constexpr Vector2 operator/(const Vector2& v, float s) { return {v.x / s, v.y / s}; }

// Tolerant equality, as engines do it: equal when closer than Mathf::c_Epsilon (squared
// distance below 1e-10), so values that went through a little arithmetic still compare equal.
// Not transitive; use ExactlyEquals for bit-for-bit checks.
constexpr bool operator==(const Vector2& a, const Vector2& b) {
  return (a - b).SqrMagnitude() < Mathf::c_Epsilon * Mathf::c_Epsilon;
}
constexpr bool operator!=(const Vector2& a, const Vector2& b) { return !(a == b); }

inline Vector2 Vector2::SmoothDamp(const Vector2& current, const Vector2& target, Vector2& velocity, float smoothTime,
                                   float maxSpeed, float deltaTime) {
  // The scalar spring applied to the whole vector, so the speed cap limits the vector's length.
  smoothTime = Mathf::Max(0.0001f, smoothTime);
  const float omega = 2.0f / smoothTime;
  const float omegaDt = omega * deltaTime;
  const float decay = 1.0f / (1.0f + omegaDt + 0.48f * omegaDt * omegaDt + 0.235f * omegaDt * omegaDt * omegaDt);

  const Vector2 change = ClampMagnitude(current - target, maxSpeed * smoothTime);
  const Vector2 movedTarget = current - change;
  const Vector2 temp = (velocity + omega * change) * deltaTime;
  velocity = (velocity - omega * temp) * decay;
  Vector2 output = movedTarget + (change + temp) * decay;

  if (Dot(target - current, output - target) > 0.0f) {
    output = target;
    velocity = Zero();
  }
  return output;
}

}  // namespace engine
