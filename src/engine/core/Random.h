// Random: the engine's one shared, seedable generator. Integer ranges exclude the maximum
// (equal ends give that value); float ranges include both ends.
#pragma once

#include <cstddef>
#include <cstdint>

#include "engine/math/Quaternion.h"
#include "engine/math/Vector2.h"
#include "engine/math/Vector3.h"

namespace engine {

class Random {
 public:
  static void InitState(std::uint32_t seed);
  // A seed taken from the clock, for code that wants a fresh sequence each run.
  static std::uint32_t ClockSeed();

  static int Range(int minInclusive, int maxExclusive);
  static float Range(float minInclusive, float maxInclusive);
  // 0..1, both ends included.
  static float Value();
  static Vector2 InsideUnitCircle();
  static Vector3 InsideUnitSphere();
  static Vector3 OnUnitSphere();
  static Quaternion RotationUniform();

  // The generator itself, usable as a private stream (e.g. a clock-seeded shuffle).
  class Generator {
   public:
    explicit Generator(std::uint32_t seed = 1) { Seed(seed); }
    void Seed(std::uint32_t seed);
    std::uint32_t NextUInt();
    int Range(int minInclusive, int maxExclusive);
    float Range(float minInclusive, float maxInclusive);
    float Value();
    // Moves on as `draws` calls of NextUInt (or Value, or a Range) would, without making the
    // numbers: for callers that must keep the sequence but need only some of its values.
    void Discard(std::size_t draws);

   private:
    std::uint32_t m_state[4];
  };

  static Generator& Shared();
};

}  // namespace engine
