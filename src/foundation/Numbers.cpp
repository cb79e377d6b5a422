#include "foundation/Numbers.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/i18n/TextFormat.h"
#include "engine/math/Mathf.h"

using engine::Random;

// --- Random numbers and rolls -------------------------------------------------------------------

bool Numbers::Roll(int chance) { return chance >= Random::Range(1, 100); }

bool Numbers::Roll(int chance, int maxValue) { return chance >= Random::Range(1, maxValue); }

bool Numbers::CoinFlip() { return Random::Range(1, 100) <= 50; }

int Numbers::RandomNumber(int low, int high) { return Random::Range(low, high); }

int Numbers::RandomNumber(int high) { return Random::Range(1, high); }

int Numbers::RandomNumber(int low, int high, int exclude) {
  // The values the engine's range can give, as an inclusive [first, last]: equal ends give that
  // value, a reversed range counts down from `low` and leaves `high` out.
  std::int64_t first = low, last = low;
  if (low < high) {
    last = std::int64_t(high) - 1;
  } else if (low > high) {
    first = std::int64_t(high) + 1;
  }
  if (exclude == -1 || exclude < first || exclude > last) return Random::Range(low, high);
  if (first == last) {
    engine::Log::Warningf("Numbers.RandomNumber: nothing is left of [{}, {}) once {} is excluded", low, high, exclude);
    return static_cast<int>(first);
  }
  // Draw over the range one value shorter and step over the excluded one: uniform over what is
  // left, in a single draw (drawing again until it differs would spin on a one-value range).
  const std::int64_t drawn = Random::Range(static_cast<int>(first), static_cast<int>(last));
  return static_cast<int>(drawn >= exclude ? drawn + 1 : drawn);
}

float Numbers::NextGaussian() {
  float u = 0.0f, v = 0.0f, s = 0.0f;
  do {
    u = 2.0f * Random::Value() - 1.0f;
    v = 2.0f * Random::Value() - 1.0f;
    s = u * u + v * v;
  } while (s >= 1.0f || s == 0.0f);
  // The second number of the pair (from v) is dropped: nothing is kept between calls.
  return u * std::sqrt(-2.0f * std::log(s) / s);
}

float Numbers::NextGaussian(float mean, float standard_deviation) { return mean + standard_deviation * NextGaussian(); }

float Numbers::NextGaussian(float mean, float standard_deviation, float min, float max) {
  if (!(min <= max)) {
    engine::Log::Warningf("Numbers.NextGaussian: the range [{}, {}] is empty; answering the mean {}", min, max, mean);
    return mean;
  }
  float x = mean;
  for (int i = 0; i < c_MaxGaussianDraws; ++i) {
    x = NextGaussian(mean, standard_deviation);
    if (x >= min && x <= max) return x;
  }
  return std::clamp(x, min, max);
}

int Numbers::GetGuid() { return Random::Range(100000000, 999999999); }

// --- Curves, clamping and rounding ----------------------------------------------------------------

float Numbers::EaseIn(float t) { return 1.0f - std::cos(t * engine::Mathf::c_PI * 0.5f); }

float Numbers::EaseOut(float t) { return std::sin(t * engine::Mathf::c_PI * 0.5f); }

float Numbers::SmoothStep(float t) { return t * t * (3.0f - 2.0f * t); }

float Numbers::SmootherStep(float t) { return t * t * t * (t * (6.0f * t - 15.0f) + 10.0f); }

double Numbers::SmootherStep(double t) { return t * t * t * (t * (6.0 * t - 15.0) + 10.0); }

float Numbers::EaseInExponential(float t) { return t * t * t; }

float Numbers::UnitValue(float value, float min, float max) {
  // Equal ends would divide zero by zero; a step at the end is what a fade over no distance means.
  if (max == min) return value < min ? 0.0f : 1.0f;
  return std::clamp((value - min) / (max - min), 0.0f, 1.0f);
}

float Numbers::UnitValue(float value, const engine::Vector2& range) { return UnitValue(value, range.x, range.y); }

int Numbers::Clamp(int value, int min, int max) {
  const int v = std::min(value, max);
  return v < min ? min : v;
}

int Numbers::RoundDownTo(int value, int step) {
  if (step == 0) return 0;
  // 64-bit so that INT_MIN / -1 does not overflow; the product fits back into an int.
  const std::int64_t v = value, s = step;
  return static_cast<int>((v / s) * s);
}

float Numbers::Scale(float value, float amount, float center) { return (value - center) / amount + center; }

// --- Conversions -------------------------------------------------------------------------------------

float Numbers::MetersToYards(float meters) { return meters / metersPerYard; }

float Numbers::MetersToFeet(float meters) { return meters * feetPerMeter; }

int Numbers::MetersToIntFeet(float meters) {
  const double feet = static_cast<double>(meters * feetPerMeter);
  const double floor = std::floor(feet);
  const double rest = feet - floor;
  double rounded = rest < 0.5 ? floor : floor + 1.0;
  if (rest == 0.5) rounded = std::fmod(floor, 2.0) == 0.0 ? floor : floor + 1.0;
  return static_cast<int>(rounded);
}

float Numbers::MetersToMiles(float meters) { return meters / metersPerMile; }

float Numbers::MilesToMeters(float miles) { return miles * metersPerMile; }

engine::Vector2 Numbers::MilesToMeters(const engine::Vector2& miles) {
  return engine::Vector2(miles.x * metersPerMile, miles.y * metersPerMile);
}

float Numbers::SpeedToKnots(float metersPerSecond) { return metersPerSecond * 1.94384f; }

std::string Numbers::DistanceToString(float meters) {
  if (meters < maxDisplayYards) return engine::TextFormat::Format("{0:N0} yds", {MetersToYards(meters)});
  return engine::TextFormat::Format("{0:N2} NM", {MetersToMiles(meters)});
}

std::string Numbers::Dollars(float value) { return engine::TextFormat::Format("${0:N0}", {value}); }
