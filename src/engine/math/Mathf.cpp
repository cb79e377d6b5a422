#include "engine/math/Mathf.h"

#include <array>
#include <cstdint>

namespace engine::Mathf {

float SmoothDamp(float current, float target, float& velocity, float smoothTime, float maxSpeed, float deltaTime) {
  // Critically damped spring (Game Programming Gems 4, 1.10): omega = 2 / smoothTime, and
  // exp(-omega·dt) approximated by its Padé-like polynomial, which stays stable for big steps.
  smoothTime = Max(0.0001f, smoothTime);
  const float omega = 2.0f / smoothTime;
  const float omegaDt = omega * deltaTime;
  const float decay = 1.0f / (1.0f + omegaDt + 0.48f * omegaDt * omegaDt + 0.235f * omegaDt * omegaDt * omegaDt);

  const float originalTarget = target;
  const float maxChange = maxSpeed * smoothTime;
  const float change = Clamp(current - target, -maxChange, maxChange);
  target = current - change;

  const float temp = (velocity + omega * change) * deltaTime;
  velocity = (velocity - omega * temp) * decay;
  float output = target + (change + temp) * decay;

  // Never pass the real target: the polynomial is not exact, and the speed cap moved target.
  if ((originalTarget - current > 0.0f) == (output > originalTarget)) {
    output = originalTarget;
    velocity = 0.0f;
  }
  return output;
}

float SmoothDampAngle(float current, float target, float& velocity, float smoothTime, float maxSpeed, float deltaTime) {
  target = current + DeltaAngle(current, target);
  return SmoothDamp(current, target, velocity, smoothTime, maxSpeed, deltaTime);
}

namespace {

// The permutation is a Fisher–Yates shuffle of 0..255 driven by a fixed xorshift32 seed, built
// at compile time. Changing the seed changes every island, cloud and wave the scenery makes.
constexpr std::array<uint8_t, 512> MakePermutation() {
  std::array<uint8_t, 512> p{};
  for (int i = 0; i < 256; ++i) p[i] = static_cast<uint8_t>(i);
  uint32_t state = 0x9E3779B9u;
  for (int i = 255; i > 0; --i) {
    state ^= state << 13;
    state ^= state >> 17;
    state ^= state << 5;
    const int j = static_cast<int>(state % static_cast<uint32_t>(i + 1));
    const uint8_t t = p[i];
    p[i] = p[j];
    p[j] = t;
  }
  for (int i = 0; i < 256; ++i) p[256 + i] = p[i];  // doubled so p[p[x] + y + 1] never needs wrapping
  return p;
}

constexpr std::array<uint8_t, 512> c_Perm = MakePermutation();

double Fade(double t) { return t * t * t * (t * (t * 6.0 - 15.0) + 10.0); }

// Dot product of one of eight gradients (four diagonals, four axes) with the offset (dx, dy).
// The diagonals have length sqrt(2), which is what scales the noise to exactly [-1, 1].
// Looked up rather than switched on: the hash is random, so a branch on it was mispredicted
// about every other call and made the noise four times slower. The products by 1, -1 and 0
// give the same sums as the written-out cases, up to the sign of an exact zero, which the
// final 0.5 + 0.5 * n does not keep.
constexpr double c_GradientX[8] = {1.0, -1.0, 1.0, -1.0, 1.0, -1.0, 0.0, 0.0};
constexpr double c_GradientY[8] = {1.0, 1.0, -1.0, -1.0, 0.0, 0.0, 1.0, -1.0};
double Gradient(uint8_t hash, double dx, double dy) { return c_GradientX[hash & 7] * dx + c_GradientY[hash & 7] * dy; }

// Lattice cell index in [0, 256) for any finite coordinate, without int overflow.
int Cell(double floored) { return static_cast<int>(floored - 256.0 * std::floor(floored / 256.0)); }

}  // namespace

float PerlinNoise(float x, float y) {
  if (!std::isfinite(x) || !std::isfinite(y))
    return 0.5f;  // no meaningful noise there; a neutral value rather than NaN

  // Double inside so large coordinates keep their fractional part as well as floats allow.
  const double fx = std::floor(static_cast<double>(x));
  const double fy = std::floor(static_cast<double>(y));
  const int xi = Cell(fx);
  const int yi = Cell(fy);
  const double dx = x - fx;
  const double dy = y - fy;
  const double u = Fade(dx);
  const double v = Fade(dy);

  const uint8_t aa = c_Perm[c_Perm[xi] + yi];
  const uint8_t ab = c_Perm[c_Perm[xi] + yi + 1];
  const uint8_t ba = c_Perm[c_Perm[xi + 1] + yi];
  const uint8_t bb = c_Perm[c_Perm[xi + 1] + yi + 1];

  const double g00 = Gradient(aa, dx, dy);
  const double g10 = Gradient(ba, dx - 1.0, dy);
  const double g01 = Gradient(ab, dx, dy - 1.0);
  const double g11 = Gradient(bb, dx - 1.0, dy - 1.0);
  const double bottom = g00 + u * (g10 - g00);
  const double top = g01 + u * (g11 - g01);
  const double n = bottom + v * (top - bottom);
  return static_cast<float>(0.5 + 0.5 * n);
}

}  // namespace engine::Mathf
