// Numbers: the numeric helpers every part of the game shares — percent rolls and whole-number
// ranges on the engine's shared generator, Gaussian draws, easing curves, clamping, rounding and
// distance/speed conversions.
//
// Random conventions (the whole game follows them): whole-number ranges exclude their upper
// bound (equal ends give that value), float ranges include both ends.
//
// Contents: constants · random numbers and rolls · curves, clamping, rounding · conversions.
#pragma once

#include <string>

#include "engine/math/Vector2.h"

class Numbers {
 public:
  // --- Constants ------------------------------------------------------------------------------
  static constexpr float metersPerYard = 0.9144f;
  static constexpr float metersPerMile = 1852.0f;  // one nautical mile
  static constexpr float yardsPerMile = 2025.37f;
  static constexpr float feetPerMeter = 3.281f;
  // Metres (ten nautical miles) below which a distance is written in yards.
  static constexpr float maxDisplayYards = 18520.0f;

  // --- Random numbers and rolls -----------------------------------------------------------
  // A percent roll: r from 1 to 99, true when chance >= r (0 never, 99 or more always).
  static bool Roll(int chance);
  // r from 1 to maxValue - 1, true when chance >= r.
  static bool Roll(int chance, int maxValue);
  // r from 1 to 99, true when r <= 50: 50 of 99 outcomes.
  static bool CoinFlip();
  // From low to high - 1.
  static int RandomNumber(int low, int high);
  // From 1 to high - 1.
  static int RandomNumber(int high);
  // From low to high - 1 but never `exclude` (-1 excludes nothing). One draw, whatever the
  // range: a range that holds nothing but `exclude` logs a warning and answers its one value.
  static int RandomNumber(int low, int high, int exclude);
  // A standard normal number (Marsaglia's polar method).
  static float NextGaussian();
  static float NextGaussian(float mean, float standard_deviation);
  // Drawn again until it lies within [min, max]. A range the draws keep missing (far out in
  // the tails, or a deviation of 0 outside it) ends after c_MaxGaussianDraws tries with the last
  // draw clamped into the range; an empty range (min > max) logs a warning and answers the mean.
  static float NextGaussian(float mean, float standard_deviation, float min, float max);
  // An identifier for test records, from 100000000 up to 999999999 (excluded).
  static int GetGuid();

  static constexpr int c_MaxGaussianDraws = 1000;

  // --- Curves, clamping and rounding (t usually in [0, 1]; nothing clamps it) -------------------
  static float EaseIn(float t);   // 1 - cos(t π/2)
  static float EaseOut(float t);  // sin(t π/2)
  static float SmoothStep(float t);
  static float SmootherStep(float t);
  static double SmootherStep(double t);
  // A cube, despite the name.
  static float EaseInExponential(float t);
  // (value - min) / (max - min) clamped to [0, 1]. Equal ends make a step: 0 below the end, 1
  // from it on.
  static float UnitValue(float value, float min, float max);
  // The same with min = range.x and max = range.y.
  static float UnitValue(float value, const engine::Vector2& range);
  // The smaller of value and max, raised to min when below it (max < min gives min).
  static int Clamp(int value, int min, int max);
  // Whole-number division towards zero, times the step: -5 by 100 gives 0. A step of 0 gives 0.
  static int RoundDownTo(int value, int step);
  static float Scale(float value, float amount, float center);
  static bool IsEven(int value) { return (value & 1) == 0; }
  static bool IsOdd(int value) { return (value & 1) != 0; }

  // --- Conversions (distances in metres, speeds in metres per second) ---------------------
  static float MetersToYards(float meters);
  static float MetersToFeet(float meters);
  // Rounded to the nearest foot, halves to the even neighbour.
  static int MetersToIntFeet(float meters);
  static float MetersToMiles(float meters);  // nautical miles
  static float MilesToMeters(float miles);
  static engine::Vector2 MilesToMeters(const engine::Vector2& miles);
  static float SpeedToKnots(float metersPerSecond);
  // "1,094 yds" below maxDisplayYards, else "10.00 NM". Separators are fixed (comma between
  // thousands, point before decimals) rather than taken from the machine's locale.
  static std::string DistanceToString(float meters);
  // "$1,250".
  static std::string Dollars(float value);
};
