// A 4-D vector of floats: homogeneous coordinates, matrix rows and columns, shader parameters.
// Converts from Vector3 (w = 0 unless given) and Vector2; back to them explicitly.
#pragma once

#include <cassert>

#include "engine/math/Mathf.h"
#include "engine/math/Vector2.h"
#include "engine/math/Vector3.h"

namespace engine {

// A plain value whose four floats start at zero and may hold anything. Vector3 and Vector2 convert
// to it implicitly while the way back is explicit, so mixed expressions such as Vector4 + Vector3
// resolve to the Vector4 operators with w = 0 for the converted side.
struct Vector4 {
  float x = 0.0f;
  float y = 0.0f;
  float z = 0.0f;
  float w = 0.0f;

  constexpr Vector4() = default;
  constexpr Vector4(float x_, float y_, float z_, float w_) : x(x_), y(y_), z(z_), w(w_) {}
  constexpr Vector4(float x_, float y_, float z_) : x(x_), y(y_), z(z_), w(0.0f) {}
  // A direction can keep the default w = 0. A point needs Vector4(p, 1.0f), or the translation of
  // a 4x4 matrix has no effect on it.
  constexpr Vector4(const Vector3& v, float w_ = 0.0f) : x(v.x), y(v.y), z(v.z), w(w_) {}
  constexpr Vector4(const Vector2& v) : x(v.x), y(v.y), z(0.0f), w(0.0f) {}
  // Dropping components is explicit: a point (w = 1) silently becoming a Vector3 hides bugs.
  explicit constexpr operator Vector3() const { return {x, y, z}; }
  explicit constexpr operator Vector2() const { return {x, y}; }

  static constexpr Vector4 Zero() { return {0.0f, 0.0f, 0.0f, 0.0f}; }
  static constexpr Vector4 One() { return {1.0f, 1.0f, 1.0f, 1.0f}; }

  // Components: 0 x, 1 y, 2 z, 3 w; anything else is a programming error.
  constexpr float& operator[](int i) {
    assert(i >= 0 && i < 4);
    // Picks the member by comparison, as members can't be indexed like an array in a constant
    // expression. The reference makes v[3] = 1.0f set w.
    return i == 0 ? x : (i == 1 ? y : (i == 2 ? z : w));
  }
  constexpr float operator[](int i) const {
    assert(i >= 0 && i < 4);
    return i == 0 ? x : (i == 1 ? y : (i == 2 ? z : w));
  }

  // w counts like the others: (3, 4, 0, 1) gives 26, not 25.
  constexpr float SqrMagnitude() const { return x * x + y * y + z * z + w * w; }
  float Magnitude() const { return Mathf::Sqrt(SqrMagnitude()); }
  // Unit vector in the same direction; zero for vectors shorter than Mathf::c_Epsilon.
  Vector4 Normalized() const {
    const float m = Magnitude();
    // Divides w as well, so (0, 0, 3, 4) becomes (0, 0, 0.6, 0.8); this is not the perspective
    // divide. The length test keeps a zero vector from dividing by zero.
    return m > Mathf::c_Epsilon ? Vector4(x / m, y / m, z / m, w / m) : Zero();
  }
  void Normalize() { *this = Normalized(); }

  // Unlike operator==, allows no tolerance. By float rules 0 equals -0, and a NaN component makes
  // a vector unequal even to itself.
  constexpr bool ExactlyEquals(const Vector4& o) const { return x == o.x && y == o.y && z == o.z && w == o.w; }

  constexpr Vector4& operator+=(const Vector4& o) {
    x += o.x;
    y += o.y;
    z += o.z;
    w += o.w;
    return *this;
  }
  constexpr Vector4& operator-=(const Vector4& o) {
    x -= o.x;
    y -= o.y;
    z -= o.z;
    w -= o.w;
    return *this;
  }
  // s is a copy, so v *= v.x scales all four components by the x held before the call.
  constexpr Vector4& operator*=(float s) {
    x *= s;
    y *= s;
    z *= s;
    w *= s;
    return *this;
  }
  // s must not be zero: there is no check, and the components would become infinite or NaN.
  constexpr Vector4& operator/=(float s) {
    x /= s;
    y /= s;
    z /= s;
    w /= s;
    return *this;
  }

  static constexpr float Dot(const Vector4& a, const Vector4& b) {
    return a.x * b.x + a.y * b.y + a.z * b.z + a.w * b.w;
  }
  static float Distance(const Vector4& a, const Vector4& b) {
    return Vector4(a.x - b.x, a.y - b.y, a.z - b.z, a.w - b.w).Magnitude();
  }
  static constexpr Vector4 Scale(const Vector4& a, const Vector4& b) {
    return {a.x * b.x, a.y * b.y, a.z * b.z, a.w * b.w};
  }
  // Works per component, so the result can be neither input: (1, 5, 0, 0) and (2, 3, 0, 0) give
  // (1, 3, 0, 0).
  static constexpr Vector4 Min(const Vector4& a, const Vector4& b) {
    return {Mathf::Min(a.x, b.x), Mathf::Min(a.y, b.y), Mathf::Min(a.z, b.z), Mathf::Min(a.w, b.w)};
  }
  static constexpr Vector4 Max(const Vector4& a, const Vector4& b) {
    return {Mathf::Max(a.x, b.x), Mathf::Max(a.y, b.y), Mathf::Max(a.z, b.z), Mathf::Max(a.w, b.w)};
  }
  // t clamped to [0, 1].
  static constexpr Vector4 Lerp(const Vector4& a, const Vector4& b, float t) {
    return LerpUnclamped(a, b, Mathf::Clamp01(t));
  }
  // t outside [0, 1] extrapolates: from 0 to 10, t = 2 gives 20. At t = 1 rounding may leave a
  // result slightly off b.
  static constexpr Vector4 LerpUnclamped(const Vector4& a, const Vector4& b, float t) {
    return {a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t, a.z + (b.z - a.z) * t, a.w + (b.w - a.w) * t};
  }
  // Steps current towards target by at most maxDistanceDelta without passing it.
  static Vector4 MoveTowards(const Vector4& current, const Vector4& target, float maxDistanceDelta) {
    const Vector4 to(target.x - current.x, target.y - current.y, target.z - current.z, target.w - current.w);
    const float sqr = to.SqrMagnitude();
    // The zero test comes first because the root below is a divisor. The sign test matters because
    // squaring hides the sign: a step of -5 at distance 3 would pass 9 <= 25 and jump to the
    // target, whereas a negative step is meant to move away.
    if (sqr == 0.0f || (maxDistanceDelta >= 0.0f && sqr <= maxDistanceDelta * maxDistanceDelta)) return target;
    // The share of the remaining way to cover: a step of 2 at distance 10 gives 0.2.
    const float k = maxDistanceDelta / Mathf::Sqrt(sqr);
    return {current.x + to.x * k, current.y + to.y * k, current.z + to.z * k, current.w + to.w * k};
  }
};

constexpr Vector4 operator+(const Vector4& a, const Vector4& b) { return {a.x + b.x, a.y + b.y, a.z + b.z, a.w + b.w}; }
constexpr Vector4 operator-(const Vector4& a, const Vector4& b) { return {a.x - b.x, a.y - b.y, a.z - b.z, a.w - b.w}; }
constexpr Vector4 operator-(const Vector4& v) { return {-v.x, -v.y, -v.z, -v.w}; }
constexpr Vector4 operator*(const Vector4& v, float s) { return {v.x * s, v.y * s, v.z * s, v.w * s}; }
constexpr Vector4 operator*(float s, const Vector4& v) { return {v.x * s, v.y * s, v.z * s, v.w * s}; }
constexpr Vector4 operator/(const Vector4& v, float s) { return {v.x / s, v.y / s, v.z / s, v.w / s}; }

// Tolerant equality like Vector3's: squared distance below c_Epsilon² (1e-10) counts as equal.
constexpr bool operator==(const Vector4& a, const Vector4& b) {
  // A difference of 0.000005 in one component squares to 2.5e-11 and counts as equal; 0.00002
  // squares to 4e-10 and does not.
  return (a - b).SqrMagnitude() < Mathf::c_Epsilon * Mathf::c_Epsilon;
}
constexpr bool operator!=(const Vector4& a, const Vector4& b) { return !(a == b); }

}  // namespace engine
