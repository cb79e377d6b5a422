/*
 * Builds whole-number, range and chance draws on the engine's single random value from 0 to 1.
 */
#include "combat/Competitive.h"

#include "engine/core/Random.h"

int Competitive::Random(int min, int max) {
  // The generator's value may be exactly 1, which would land one past max.
  const int value = min + static_cast<int>(engine::Random::Value() * static_cast<float>(max - min + 1));
  return value > max ? max : value;
}

float Competitive::Random(float min, float max) { return (max - min) * engine::Random::Value() + min; }

float Competitive::Random() { return engine::Random::Value(); }

// Roll(50) passes on a draw of 50 and fails on 51. A chance of 0 never passes, as the lowest draw
// is 1.
bool Competitive::Roll(int chance, int maxValue) { return chance >= Random(1, maxValue); }

bool Competitive::Roll(int chance) { return Roll(chance, 100); }

bool Competitive::CoinFlip() { return Roll(50); }
