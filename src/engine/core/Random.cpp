/*
 * Turns four 32-bit words of state into numbers, points and rotations. Seed fills the words,
 * NextUInt steps them, and Value and the two Range methods scale a draw to the wanted interval.
 * The static functions share the generator held by Shared, so after InitState a run repeats only
 * if its callers draw in the same order.
 */
#include "engine/core/Random.h"

#include <chrono>
#include <cmath>

#include "engine/math/Mathf.h"

namespace engine {

namespace {
std::uint32_t SplitMix(std::uint64_t& x) {
  x += 0x9E3779B97F4A7C15ull;
  std::uint64_t z = x;
  z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
  z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
  return static_cast<std::uint32_t>((z ^ (z >> 31)) >> 16);
}
std::uint32_t Rotl(std::uint32_t x, int k) { return (x << k) | (x >> (32 - k)); }
}  // namespace

void Random::Generator::Seed(std::uint32_t seed) {
  std::uint64_t x = seed;
  for (auto& s : m_state) s = SplitMix(x);
  // The step is made of xors, shifts and rotations, so an all-zero state would stay zero and give
  // 0 forever.
  if ((m_state[0] | m_state[1] | m_state[2] | m_state[3]) == 0) m_state[0] = 1;
}

// xoshiro128**: small, fast and good enough for gameplay.
std::uint32_t Random::Generator::NextUInt() {
  const std::uint32_t result = Rotl(m_state[1] * 5, 7) * 9;
  const std::uint32_t t = m_state[1] << 9;
  m_state[2] ^= m_state[0];
  m_state[3] ^= m_state[1];
  m_state[1] ^= m_state[2];
  m_state[0] ^= m_state[3];
  m_state[2] ^= t;
  m_state[3] = Rotl(m_state[3], 11);
  return result;
}

// Must stay in step with NextUInt: a change to the state update there has to be made here too.
void Random::Generator::Discard(std::size_t draws) {
  // The state steps of NextUInt alone, on locals, so the loop stays in registers.
  std::uint32_t s0 = m_state[0], s1 = m_state[1], s2 = m_state[2], s3 = m_state[3];
  for (std::size_t i = 0; i < draws; ++i) {
    const std::uint32_t t = s1 << 9;
    s2 ^= s0;
    s3 ^= s1;
    s1 ^= s2;
    s0 ^= s3;
    s2 ^= t;
    s3 = Rotl(s3, 11);
  }
  m_state[0] = s0;
  m_state[1] = s1;
  m_state[2] = s2;
  m_state[3] = s3;
}

int Random::Generator::Range(int minInclusive, int maxExclusive) {
  // Equal ends use up no draw, so such a call must not be counted in Discard.
  if (minInclusive == maxExclusive) return minInclusive;
  // A reversed range counts down from the first end, as engines usually do.
  const bool reversed = maxExclusive < minInclusive;
  // Range(5, 2) has lo 2 and span 3, so r is 0 to 2 and the result 3 to 5: the first end stays
  // included and the second excluded.
  const std::int64_t lo = reversed ? maxExclusive : minInclusive;
  // 64 bits, since the distance between two ints can exceed an int.
  const std::int64_t span =
      reversed ? std::int64_t(minInclusive) - maxExclusive : std::int64_t(maxExclusive) - minInclusive;
  // Scales the draw to 0..span-1 without a division: with span 6, a draw of 0x80000000 gives 3.
  const std::uint64_t r = (std::uint64_t(NextUInt()) * std::uint64_t(span)) >> 32;
  return reversed ? static_cast<int>(lo + 1 + std::int64_t(r)) : static_cast<int>(lo + std::int64_t(r));
}

float Random::Generator::Value() {
  // 24 bits over 2^24 - 1 steps so that both 0 and 1 can come out.
  return static_cast<float>(NextUInt() >> 8) / 16777215.0f;
}

float Random::Generator::Range(float minInclusive, float maxInclusive) {
  return minInclusive + (maxInclusive - minInclusive) * Value();
}

Random::Generator& Random::Shared() {
  static Generator generator(ClockSeed());
  return generator;
}

void Random::InitState(std::uint32_t seed) { Shared().Seed(seed); }

std::uint32_t Random::ClockSeed() {
  auto ticks = std::chrono::high_resolution_clock::now().time_since_epoch().count();
  return static_cast<std::uint32_t>(ticks ^ (ticks >> 32));
}

int Random::Range(int minInclusive, int maxExclusive) { return Shared().Range(minInclusive, maxExclusive); }
float Random::Range(float minInclusive, float maxInclusive) { return Shared().Range(minInclusive, maxInclusive); }
float Random::Value() { return Shared().Value(); }

Vector2 Random::InsideUnitCircle() {
  // Area-uniform: the radius goes with the square root.
  const float angle = Value() * 2.0f * Mathf::c_PI;
  // A draw of 0.25 gives radius 0.5, the circle that holds a quarter of the area.
  const float radius = std::sqrt(Value());
  return Vector2(std::cos(angle) * radius, std::sin(angle) * radius);
}

Vector3 Random::OnUnitSphere() {
  const float z = Range(-1.0f, 1.0f);
  const float angle = Value() * 2.0f * Mathf::c_PI;
  // The clamp keeps rounding from handing sqrt a negative number.
  const float r = std::sqrt(std::max(0.0f, 1.0f - z * z));
  return Vector3(r * std::cos(angle), r * std::sin(angle), z);
}

// Volume grows with the cube of the radius, hence the cube root: 0.125 gives 0.5.
Vector3 Random::InsideUnitSphere() { return OnUnitSphere() * std::cbrt(Value()); }

Quaternion Random::RotationUniform() {
  // Shoemake's method.
  const float u1 = Value(), u2 = Value() * 2.0f * Mathf::c_PI, u3 = Value() * 2.0f * Mathf::c_PI;
  // The squares of a and b add up to 1, which makes the quaternion unit length.
  const float a = std::sqrt(1.0f - u1), b = std::sqrt(u1);
  return Quaternion(a * std::sin(u2), a * std::cos(u2), b * std::sin(u3), b * std::cos(u3));
}

}  // namespace engine
