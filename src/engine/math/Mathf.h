// Scalar maths for game code: clamping, interpolation, angles, rounding, smoothing and Perlin noise.
// Everything is float and degrees unless a name says otherwise; most of it is constexpr.
//
// Contents: constants · basic (Abs Min Max Sign Clamp) · rounding · interpolation · angles ·
// moving and smoothing · comparison · wrappers over <cmath> · noise.
#pragma once

#include <cmath>
#include <limits>

namespace engine::Mathf {

// ---------------------------------------------------------------------------------------------
// Constants
// ---------------------------------------------------------------------------------------------

inline constexpr float c_PI = 3.14159265358979323846f;
inline constexpr float c_Deg2Rad = c_PI / 180.0f;  // multiply degrees by this to get radians
inline constexpr float c_Rad2Deg = 180.0f / c_PI;  // multiply radians by this to get degrees
// The engine's "too small to matter" length: vectors shorter than this normalise to zero and
// vectors closer than this compare equal. It is a practical tolerance for positions in world
// units (metres), not the smallest float; use std::numeric_limits for that.
inline constexpr float c_Epsilon = 1e-5f;
inline constexpr float c_Infinity = std::numeric_limits<float>::infinity();

// ---------------------------------------------------------------------------------------------
// Basic
// ---------------------------------------------------------------------------------------------

constexpr float Abs(float v) { return v < 0.0f ? -v : v; }
constexpr int Abs(int v) { return v < 0 ? -v : v; }
constexpr float Min(float a, float b) { return a < b ? a : b; }
constexpr int Min(int a, int b) { return a < b ? a : b; }
constexpr float Max(float a, float b) { return a > b ? a : b; }
constexpr int Max(int a, int b) { return a > b ? a : b; }

// 1 for zero and positive values, -1 for negative ones (zero counts as positive, as in other
// engines, so Sign never returns 0 and can be used as a multiplier safely).
constexpr float Sign(float v) { return v >= 0.0f ? 1.0f : -1.0f; }

// Clamps v to [lo, hi]. With lo > hi the result is lo for values below lo and hi otherwise.
constexpr float Clamp(float v, float lo, float hi) { return v < lo ? lo : (v > hi ? hi : v); }
constexpr int Clamp(int v, int lo, int hi) { return v < lo ? lo : (v > hi ? hi : v); }
constexpr float Clamp01(float v) { return Clamp(v, 0.0f, 1.0f); }

// ---------------------------------------------------------------------------------------------
// Rounding. Round and RoundToInt round halves to the even neighbour (0.5 -> 0, 1.5 -> 2,
// 2.5 -> 2, -0.5 -> -0), which keeps repeated rounding unbiased. Written out rather than relying
// on std::nearbyint so the result never depends on the floating-point rounding mode.
// ---------------------------------------------------------------------------------------------

inline float Floor(float v) { return std::floor(v); }
inline float Ceil(float v) { return std::ceil(v); }
inline int FloorToInt(float v) { return static_cast<int>(std::floor(v)); }
inline int CeilToInt(float v) { return static_cast<int>(std::ceil(v)); }

inline float Round(float v) {
  // Work on the magnitude: there a - floor(a) is exact, so the tie test is exact too.
  const float a = std::fabs(v);
  const float down = std::floor(a);
  const float frac = a - down;
  float r = down;
  if (frac > 0.5f || (frac == 0.5f && std::fmod(down, 2.0f) != 0.0f)) r = down + 1.0f;
  return std::copysign(r, v);  // -0.4 and -0.5 give -0, as hardware rounding does
}

inline int RoundToInt(float v) { return static_cast<int>(Round(v)); }

// ---------------------------------------------------------------------------------------------
// Interpolation
// ---------------------------------------------------------------------------------------------

// a + (b - a) * t, with t clamped to [0, 1].
constexpr float Lerp(float a, float b, float t) { return a + (b - a) * Clamp01(t); }
// a + (b - a) * t for any t (extrapolates outside [0, 1]).
constexpr float LerpUnclamped(float a, float b, float t) { return a + (b - a) * t; }

// Where v lies between a and b, as a fraction clamped to [0, 1]. a == b gives 0.
constexpr float InverseLerp(float a, float b, float v) { return a != b ? Clamp01((v - a) / (b - a)) : 0.0f; }

// Hermite ease between from and to: t is clamped, the curve is flat at both ends.
constexpr float SmoothStep(float from, float to, float t) {
  t = Clamp01(t);
  t = t * t * (3.0f - 2.0f * t);
  return to * t + from * (1.0f - t);
}

// ---------------------------------------------------------------------------------------------
// Wrapping and angles (degrees)
// ---------------------------------------------------------------------------------------------

// Wraps t into [0, length]: Repeat(7, 5) == 2, Repeat(-1, 5) == 4. length must be positive.
inline float Repeat(float t, float length) { return Clamp(t - std::floor(t / length) * length, 0.0f, length); }

// Bounces t between 0 and length: 0 → length → 0 as t goes 0 → length → 2·length.
inline float PingPong(float t, float length) {
  t = Repeat(t, length * 2.0f);
  return length - Abs(t - length);
}

// Shortest signed turn from current to target, in degrees, within [-180, 180].
inline float DeltaAngle(float current, float target) {
  float delta = Repeat(target - current, 360.0f);
  if (delta > 180.0f) delta -= 360.0f;
  return delta;
}

// Lerp for angles: goes the short way round (t clamped). The result is not wrapped to [0, 360).
inline float LerpAngle(float a, float b, float t) { return a + DeltaAngle(a, b) * Clamp01(t); }

// ---------------------------------------------------------------------------------------------
// Moving and smoothing
// ---------------------------------------------------------------------------------------------

// Steps current towards target by at most maxDelta without passing it. A negative maxDelta
// moves away.
constexpr float MoveTowards(float current, float target, float maxDelta) {
  if (Abs(target - current) <= maxDelta) return target;
  return current + Sign(target - current) * maxDelta;
}

// MoveTowards for angles in degrees, taking the short way round.
inline float MoveTowardsAngle(float current, float target, float maxDelta) {
  const float delta = DeltaAngle(current, target);
  if (-maxDelta < delta && delta < maxDelta) return target;
  return MoveTowards(current, current + delta, maxDelta);
}

// Critically damped spring towards target. velocity is the caller's state (units per second),
// smoothTime roughly the seconds to reach the target, maxSpeed caps the speed (units per second),
// deltaTime is the step in seconds. The result never passes the target; if a step would, it
// lands on the target and the velocity becomes zero.
// No defaults: the maths library cannot see Time, and a silent fixed step would be a bug.
// Pass Mathf::c_Infinity for an uncapped speed and the frame's delta time.
float SmoothDamp(float current, float target, float& velocity, float smoothTime, float maxSpeed, float deltaTime);

// SmoothDamp for angles in degrees, taking the short way round.
float SmoothDampAngle(float current, float target, float& velocity, float smoothTime, float maxSpeed, float deltaTime);

// ---------------------------------------------------------------------------------------------
// Comparison
// ---------------------------------------------------------------------------------------------

// True when a and b agree to about six significant digits (a relative tolerance of 1e-6 of the
// larger magnitude). Near zero this is strict: only values within a few smallest normal floats
// of each other match, so compare against zero with an explicit tolerance instead.
constexpr bool Approximately(float a, float b) {
  return Abs(b - a) < Max(1e-6f * Max(Abs(a), Abs(b)), 8.0f * std::numeric_limits<float>::min());
}

// ---------------------------------------------------------------------------------------------
// Wrappers over <cmath>, so game code reads the same everywhere. Angles in radians here.
// ---------------------------------------------------------------------------------------------

inline float Sqrt(float v) { return std::sqrt(v); }
inline float Pow(float v, float p) { return std::pow(v, p); }
inline float Exp(float v) { return std::exp(v); }
inline float Log(float v) { return std::log(v); }
inline float Log(float v, float base) { return std::log(v) / std::log(base); }
inline float Log10(float v) { return std::log10(v); }
inline float Sin(float radians) { return std::sin(radians); }
inline float Cos(float radians) { return std::cos(radians); }
inline float Tan(float radians) { return std::tan(radians); }
inline float Asin(float v) { return std::asin(v); }
inline float Acos(float v) { return std::acos(v); }
inline float Atan(float v) { return std::atan(v); }
inline float Atan2(float y, float x) { return std::atan2(y, x); }

// ---------------------------------------------------------------------------------------------
// Noise
// ---------------------------------------------------------------------------------------------

// Classic 2-D gradient ("improved") Perlin noise over a fixed permutation table, mapped to 0..1.
// It is 0.5 on every integer lattice point, continuous with continuous slope, and the same on
// every run and machine (the scenery is built from it). The mathematical range is exactly
// [0, 1]; float rounding can step a few ulps past either end, so clamp if that matters.
// The pattern repeats every 256 units on each axis. NaN or infinite coordinates give 0.5.
float PerlinNoise(float x, float y);

}  // namespace engine::Mathf
