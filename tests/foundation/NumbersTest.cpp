// Numbers: the random conventions (rolls, ranges, exclusions, Gaussian draws) measured over many
// seeded draws, the curves at their ends, and the clamping and rounding rules at their edges.
#include <gtest/gtest.h>

#include <climits>
#include <cmath>
#include <map>
#include <set>
#include <vector>

#include "engine/core/Random.h"
#include "foundation/Numbers.h"
#include "support/HeadlessEngine.h"

namespace {

// A multiple of 99, so a chance of 1 expects 1000 successes. At a rate near one half the standard
// error is about 0.0016, which puts the tolerance of 0.006 almost four errors away.
constexpr int c_Draws = 99000;

// The upper bound is not among the outcomes: a maximum of 11 leaves ten, so a chance of 5 succeeds
// half the time and 10 succeeds each time. The one-argument form has 99 outcomes in the same way,
// which is why 99 is already certain. Chances below zero or above the top act like the ends.
TEST(NumbersRandomTest, RollSucceedsWithChanceOutOfNinetyNine) {
  struct Case {
    int chance;
    int maxValue;  // 0: the one-argument Roll
    double expected;
  };
  const Case cases[] = {
      {0, 0, 0.0},  {-5, 0, 0.0},  {1, 0, 1.0 / 99}, {50, 0, 50.0 / 99}, {98, 0, 98.0 / 99},
      {99, 0, 1.0}, {100, 0, 1.0}, {5, 11, 0.5},     {10, 11, 1.0},      {0, 11, 0.0},
  };
  for (const Case& c : cases) {
    // Seeding again for each case keeps its result the same when cases are added, removed or
    // moved.
    engine::Random::InitState(42);
    int successes = 0;
    for (int i = 0; i < c_Draws; ++i)
      successes += (c.maxValue ? Numbers::Roll(c.chance, c.maxValue) : Numbers::Roll(c.chance)) ? 1 : 0;
    const double rate = static_cast<double>(successes) / c_Draws;
    // Impossible and certain rolls are compared exactly: one wrong roll has to fail, while the
    // tolerance would let 594 of the 99000 through.
    if (c.expected == 0.0 || c.expected == 1.0) {
      EXPECT_EQ(rate, c.expected) << "chance " << c.chance << " max " << c.maxValue;
    } else {
      EXPECT_NEAR(rate, c.expected, 0.006) << "chance " << c.chance << " max " << c.maxValue;
    }
  }
}

TEST(NumbersRandomTest, CoinFlipComesUpFiftyOfNinetyNine) {
  engine::Random::InitState(7);
  int heads = 0;
  for (int i = 0; i < c_Draws; ++i) heads += Numbers::CoinFlip() ? 1 : 0;
  EXPECT_NEAR(static_cast<double>(heads) / c_Draws, 50.0 / 99, 0.006);
}

// The first end can come out and the second cannot, also when reversed: 6 to 1 gives 6, 5, 4, 3,
// 2, and excluding 4 leaves four values. An exclusion outside the range, such as -1 or 9, changes
// nothing, and equal ends give that one value.
TEST(NumbersRandomTest, RangesExcludeTheUpperBoundAndTheExcludedValue) {
  struct Case {
    int low, high, exclude;
    std::set<int> values;  // every value that may come out; all of them must
  };
  const Case cases[] = {
      {1, 6, -1, {1, 2, 3, 4, 5}}, {1, 6, 5, {1, 2, 3, 4}}, {1, 6, 3, {1, 2, 4, 5}}, {0, 3, 0, {1, 2}}, {1, 1, 5, {1}},
      {1, 6, 9, {1, 2, 3, 4, 5}},  {6, 1, 4, {2, 3, 5, 6}},  // a reversed range counts down from the first end
  };
  for (const Case& c : cases) {
    engine::Random::InitState(3);
    std::map<int, int> seen;
    const int draws = 20000;
    for (int i = 0; i < draws; ++i) ++seen[Numbers::RandomNumber(c.low, c.high, c.exclude)];
    std::set<int> keys;
    for (auto& [value, count] : seen) keys.insert(value);
    // Comparing whole sets catches a value that must not come out as well as one that never did.
    EXPECT_EQ(keys, c.values) << c.low << ".." << c.high << " without " << c.exclude;
    // What is left of the range stays uniform.
    for (auto& [value, count] : seen) {
      // Catches an exclusion that just moves on to a neighbour. Of 1 to 5 without 3, each value is
      // due 0.25; sending 3 to 4 would give 4 a rate of 0.4.
      EXPECT_NEAR(static_cast<double>(count) / draws, 1.0 / static_cast<double>(c.values.size()), 0.02)
          << "value " << value << " of " << c.low << ".." << c.high << " without " << c.exclude;
    }
  }
  engine::Random::InitState(5);
  std::set<int> plain;
  // With one argument the range starts at 1, not 0.
  for (int i = 0; i < 2000; ++i) plain.insert(Numbers::RandomNumber(6));
  EXPECT_EQ(plain, (std::set<int>{1, 2, 3, 4, 5}));
  for (int i = 0; i < 2000; ++i) {
    const int id = Numbers::GetGuid();
    ASSERT_GE(id, 100000000);
    ASSERT_LT(id, 999999999);
  }
}

// The only value in 5 to 6 is the excluded 5, so drawing again until another value came would
// never end. The low end is returned despite the exclusion, and callers have to expect that.
TEST(NumbersRandomTest, AnExclusionThatLeavesNothingAnswersAtOnceWithAWarning) {
  test::LogCapture log;
  EXPECT_EQ(Numbers::RandomNumber(5, 6, 5), 5);
  EXPECT_EQ(Numbers::RandomNumber(5, 5, 5), 5);
  EXPECT_TRUE(log.Contains("RandomNumber"));
}

TEST(NumbersRandomTest, GaussianDrawsHaveTheAskedMeanAndDeviation) {
  struct Case {
    float mean, deviation;
  };
  for (const Case c : {Case{0.0f, 1.0f}, Case{10.0f, 3.0f}, Case{-4.0f, 0.5f}}) {
    engine::Random::InitState(11);
    const int draws = 50000;
    double sum = 0.0, squares = 0.0;
    int withinOne = 0;
    for (int i = 0; i < draws; ++i) {
      const double x =
          c.mean == 0.0f && c.deviation == 1.0f ? Numbers::NextGaussian() : Numbers::NextGaussian(c.mean, c.deviation);
      sum += x;
      squares += x * x;
      if (std::abs(x - c.mean) <= c.deviation) ++withinOne;
    }
    const double mean = sum / draws;
    // The deviation comes from the running sums, as the root of the mean square less the squared
    // mean, so no draw has to be kept.
    const double deviation = std::sqrt(squares / draws - mean * mean);
    // The tolerance grows with the deviation, 0.06 for a deviation of 3. With 50000 draws the
    // standard error of the mean is about 0.0045 deviations, well inside 0.02.
    EXPECT_NEAR(mean, c.mean, 0.02 * c.deviation) << c.mean << " ± " << c.deviation;
    EXPECT_NEAR(deviation, c.deviation, 0.02 * c.deviation) << c.mean << " ± " << c.deviation;
    // The shape, not only the moments: 68.3 % within one deviation.
    EXPECT_NEAR(static_cast<double>(withinOne) / draws, 0.6827, 0.01) << c.mean << " ± " << c.deviation;
  }
}

TEST(NumbersRandomTest, BoundedGaussianStaysInsideAndEndsOnRangesItCannotHit) {
  engine::Random::InitState(13);
  for (int i = 0; i < 5000; ++i) {
    const float x = Numbers::NextGaussian(0.0f, 1.0f, -0.5f, 0.5f);
    ASSERT_GE(x, -0.5f);
    ASSERT_LE(x, 0.5f);
  }
  // Far out in the tail, and a deviation of zero outside the range: both end, inside the range.
  const float tail = Numbers::NextGaussian(0.0f, 1.0f, 50.0f, 51.0f);
  EXPECT_GE(tail, 50.0f);
  EXPECT_LE(tail, 51.0f);
  // A deviation of zero yields the mean, 0, on each draw and can never reach 1 to 2; the answer is
  // the bound nearest to the mean.
  EXPECT_EQ(Numbers::NextGaussian(0.0f, 0.0f, 1.0f, 2.0f), 1.0f);
  test::LogCapture log;
  // Bounds in the wrong order hold no value at all, so the mean comes back with a warning, even
  // though 3 lies outside both bounds.
  EXPECT_EQ(Numbers::NextGaussian(3.0f, 1.0f, 2.0f, 1.0f), 3.0f);
  EXPECT_TRUE(log.Contains("empty"));
}

TEST(NumbersCurveTest, CurvesRunFromZeroToOneThroughTheirMiddles) {
  struct Case {
    const char* name;
    float (*curve)(float);
    float atHalf;
  };
  // SmootherStep has a float and a double overload, so the cast is needed to pick the one that
  // fits the table's function pointer.
  const Case cases[] = {
      {"EaseIn", &Numbers::EaseIn, 1.0f - std::sqrt(0.5f)},
      {"EaseOut", &Numbers::EaseOut, std::sqrt(0.5f)},
      {"SmoothStep", &Numbers::SmoothStep, 0.5f},
      {"SmootherStep", static_cast<float (*)(float)>(&Numbers::SmootherStep), 0.5f},
      {"EaseInExponential", &Numbers::EaseInExponential, 0.125f},
  };
  for (const Case& c : cases) {
    EXPECT_NEAR(c.curve(0.0f), 0.0f, 1e-6f) << c.name;
    EXPECT_NEAR(c.curve(1.0f), 1.0f, 1e-6f) << c.name;
    EXPECT_NEAR(c.curve(0.5f), c.atHalf, 1e-6f) << c.name;
  }
  // This is 6t^5 - 15t^4 + 10t^3 at a quarter, exact in binary, and it runs the double overload
  // that the table leaves out.
  EXPECT_DOUBLE_EQ(Numbers::SmootherStep(0.25), 0.103515625);
  // 3t^2 - 2t^3 at 2 is 12 - 16. Callers have to keep t within 0 to 1 themselves.
  EXPECT_FLOAT_EQ(Numbers::SmoothStep(2.0f), -4.0f) << "nothing clamps t";
}

// The value is its share of the way from min to max: 0.14 / 0.34 is 0.41176. Reversed ends work
// too, as 0.25 from 1 to 0 is 0.75 of the way. Equal ends would divide by zero, so there the
// result is a step: 0 below the end, 1 at or above it.
TEST(NumbersCurveTest, UnitValueIsClampedAndDefinedForEqualEnds) {
  struct Case {
    float value, min, max, expected;
  };
  const Case cases[] = {
      {0.8f, 0.66f, 1.0f, 0.41176f}, {2.0f, 0.0f, 1.0f, 1.0f}, {-1.0f, 0.0f, 1.0f, 0.0f}, {0.25f, 1.0f, 0.0f, 0.75f},
      {0.5f, 1.0f, 1.0f, 0.0f},      {1.0f, 1.0f, 1.0f, 1.0f}, {3.0f, 1.0f, 1.0f, 1.0f},
  };
  for (const Case& c : cases) {
    EXPECT_NEAR(Numbers::UnitValue(c.value, c.min, c.max), c.expected, 1e-4f)
        << c.value << " in " << c.min << ".." << c.max;
    EXPECT_NEAR(Numbers::UnitValue(c.value, engine::Vector2(c.min, c.max)), c.expected, 1e-4f);
  }
}

TEST(NumbersCurveTest, ClampAndRoundDownFollowWholeNumberRules) {
  struct Case {
    int value, a, b, expected;
  };
  // With the bounds reversed the first one wins: 5 is below 10 and becomes 10, though the second
  // bound is 0.
  const Case clamps[] = {{5, 0, 10, 5}, {-1, 0, 10, 0}, {11, 0, 10, 10}, {5, 10, 0, 10}};
  for (const Case& c : clamps) EXPECT_EQ(Numbers::Clamp(c.value, c.a, c.b), c.expected) << c.value;
  // Rounding goes toward zero, so -250 by 100 is -200, not -300. A step of 0 gives 0 instead of
  // dividing, and INT_MIN by -1 needs care because its quotient does not fit an int. The third
  // column is unused here.
  const Case rounds[] = {{-5, 100, 0, 0},      {250, 100, 0, 200},        {7, 0, 0, 0},
                         {-250, 100, 0, -200}, {INT_MIN, -1, 0, INT_MIN}, {99, 100, 0, 0}};
  for (const Case& c : rounds) EXPECT_EQ(Numbers::RoundDownTo(c.value, c.a), c.expected) << c.value << " by " << c.a;
  EXPECT_TRUE(Numbers::IsEven(-4));
  // In C++ -3 % 2 is -1, so an odd test that compares the remainder with 1 would fail here.
  EXPECT_TRUE(Numbers::IsOdd(-3));
  EXPECT_FLOAT_EQ(Numbers::Scale(3.0f, 2.0f, 1.0f), 2.0f);
}

// The unit changes at ten nautical miles of 1852 m, so 18519 m still reads in yards and 18520 m
// does not. Yards round to the nearest whole, 1093.6 to 1,094, and miles keep two decimals. Feet
// round as well: 10 m is 32.8 ft and gives 33.
TEST(NumbersConversionTest, DistancesReadInYardsUpToTenMilesWithFixedSeparators) {
  EXPECT_EQ(Numbers::DistanceToString(1000.0f), "1,094 yds");
  EXPECT_EQ(Numbers::DistanceToString(18519.0f), "20,253 yds");
  EXPECT_EQ(Numbers::DistanceToString(18520.0f), "10.00 NM");
  EXPECT_EQ(Numbers::DistanceToString(2000000.0f), "1,079.91 NM");
  EXPECT_EQ(Numbers::Dollars(1250.0f), "$1,250");
  EXPECT_EQ(Numbers::MetersToIntFeet(10.0f), 33);
  EXPECT_FLOAT_EQ(Numbers::MilesToMeters(engine::Vector2(1.0f, 2.0f)).y, 3704.0f);
  EXPECT_NEAR(Numbers::SpeedToKnots(100.0f), 194.384f, 1e-3f);
}

}  // namespace
