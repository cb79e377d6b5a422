#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstring>

#include "engine/math/Mathf.h"

using namespace engine;

TEST(Mathf, RoundsHalvesToEven) {
  struct Case {
    float in;
    float out;
  };
  // A tie goes to the even neighbour, so 1.5 and 2.5 both give 2. The values next to a tie catch
  // the shortcut of adding 0.5 and flooring: 0.49999997 + 0.5 rounds to 1 in float, although the
  // answer is 0. 16777216 is 2^24, from where floats have no fractional part.
  const Case cases[] = {
      {0.5f, 0.0f},        {1.5f, 2.0f},
      {2.5f, 2.0f},        {3.5f, 4.0f},
      {-0.5f, -0.0f},      {-1.5f, -2.0f},
      {-2.5f, -2.0f},      {0.49999997f, 0.0f},
      {0.50000006f, 1.0f}, {2.4999998f, 2.0f},
      {-0.4f, -0.0f},      {-0.6f, -1.0f},
      {7.0f, 7.0f},        {16777216.0f, 16777216.0f},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.in);
    const float r = Mathf::Round(c.in);
    // This comparison treats -0 and +0 as equal, so the sign needs its own check.
    EXPECT_EQ(r, c.out);
    EXPECT_EQ(std::signbit(r), std::signbit(c.out));  // -0.5 rounds to -0, not +0
    EXPECT_EQ(Mathf::RoundToInt(c.in), static_cast<int>(c.out));
  }
}

TEST(Mathf, FloorAndCeilToIntGoTowardsTheirInfinities) {
  // A plain cast truncates towards zero and would give 0 here.
  EXPECT_EQ(Mathf::FloorToInt(-0.5f), -1);
  EXPECT_EQ(Mathf::FloorToInt(1.9f), 1);
  EXPECT_EQ(Mathf::CeilToInt(-0.5f), 0);
  EXPECT_EQ(Mathf::CeilToInt(1.1f), 2);
}

TEST(Mathf, SignCountsZeroAsPositive) {
  EXPECT_EQ(Mathf::Sign(0.0f), 1.0f);
  // -0 compares equal to 0, so it must take the same branch as +0.
  EXPECT_EQ(Mathf::Sign(-0.0f), 1.0f);
  EXPECT_EQ(Mathf::Sign(-3.0f), -1.0f);
}

TEST(Mathf, LerpClampsAndLerpUnclampedExtrapolates) {
  EXPECT_FLOAT_EQ(Mathf::Lerp(10.0f, 20.0f, 0.25f), 12.5f);
  EXPECT_FLOAT_EQ(Mathf::Lerp(10.0f, 20.0f, 2.0f), 20.0f);
  EXPECT_FLOAT_EQ(Mathf::Lerp(10.0f, 20.0f, -1.0f), 10.0f);
  EXPECT_FLOAT_EQ(Mathf::LerpUnclamped(10.0f, 20.0f, 2.0f), 30.0f);
  EXPECT_FLOAT_EQ(Mathf::InverseLerp(10.0f, 20.0f, 12.5f), 0.25f);
  EXPECT_FLOAT_EQ(Mathf::InverseLerp(10.0f, 20.0f, 30.0f), 1.0f);
  // A reversed range works unchanged: (12.5 - 20) / (10 - 20) = 0.75.
  EXPECT_FLOAT_EQ(Mathf::InverseLerp(20.0f, 10.0f, 12.5f), 0.75f);
  EXPECT_EQ(Mathf::InverseLerp(5.0f, 5.0f, 5.0f), 0.0f);  // no division by zero
}

TEST(Mathf, RepeatPingPongAndDeltaAngleWrap) {
  struct Case {
    const char* what;
    float got;
    float expected;
  };
  // Repeat floors the quotient, so -1 becomes -1 + 5 = 4 and an exact multiple becomes 0. PingPong
  // repeats over twice the length and folds back: 3 in a cycle of 4 gives 4 - 3 = 1. DeltaAngle
  // from 10 to 350 is 340, past half a turn, so 340 - 360 = -20; an exact half turn comes out as
  // +180. LerpAngle does not wrap its result, which is why 350 + 20 * 0.5 is expected as 360.
  const Case cases[] = {
      {"Repeat(7, 5)", Mathf::Repeat(7.0f, 5.0f), 2.0f},
      {"Repeat(-1, 5)", Mathf::Repeat(-1.0f, 5.0f), 4.0f},
      {"Repeat(5, 5)", Mathf::Repeat(5.0f, 5.0f), 0.0f},
      {"Repeat(-5, 5)", Mathf::Repeat(-5.0f, 5.0f), 0.0f},
      {"Repeat(725, 360)", Mathf::Repeat(725.0f, 360.0f), 5.0f},
      {"PingPong(1, 2)", Mathf::PingPong(1.0f, 2.0f), 1.0f},
      {"PingPong(3, 2)", Mathf::PingPong(3.0f, 2.0f), 1.0f},
      {"PingPong(4, 2)", Mathf::PingPong(4.0f, 2.0f), 0.0f},
      {"PingPong(5.5, 2)", Mathf::PingPong(5.5f, 2.0f), 1.5f},
      {"PingPong(-1, 2)", Mathf::PingPong(-1.0f, 2.0f), 1.0f},
      {"DeltaAngle(0, 90)", Mathf::DeltaAngle(0.0f, 90.0f), 90.0f},
      {"DeltaAngle(90, 0)", Mathf::DeltaAngle(90.0f, 0.0f), -90.0f},
      {"DeltaAngle(350, 10)", Mathf::DeltaAngle(350.0f, 10.0f), 20.0f},
      {"DeltaAngle(10, 350)", Mathf::DeltaAngle(10.0f, 350.0f), -20.0f},
      {"DeltaAngle(170, -170)", Mathf::DeltaAngle(170.0f, -170.0f), 20.0f},
      {"DeltaAngle(-720, 30)", Mathf::DeltaAngle(-720.0f, 30.0f), 30.0f},
      {"DeltaAngle(0, 180)", Mathf::DeltaAngle(0.0f, 180.0f), 180.0f},
      {"DeltaAngle(0, 540)", Mathf::DeltaAngle(0.0f, 540.0f), 180.0f},
      {"LerpAngle(350, 10, 0.5)", Mathf::LerpAngle(350.0f, 10.0f, 0.5f), 360.0f},
      {"LerpAngle(10, 350, 2)", Mathf::LerpAngle(10.0f, 350.0f, 2.0f), -10.0f},
      {"MoveTowardsAngle(350, 10, 5)", Mathf::MoveTowardsAngle(350.0f, 10.0f, 5.0f), 355.0f},
      {"MoveTowardsAngle(350, 10, 30)", Mathf::MoveTowardsAngle(350.0f, 10.0f, 30.0f), 10.0f},
  };
  for (const Case& c : cases) EXPECT_NEAR(c.got, c.expected, 1e-4f) << c.what;
}

TEST(Mathf, MoveTowardsStopsAtTheTarget) {
  EXPECT_FLOAT_EQ(Mathf::MoveTowards(0.0f, 10.0f, 3.0f), 3.0f);
  EXPECT_FLOAT_EQ(Mathf::MoveTowards(0.0f, -10.0f, 3.0f), -3.0f);
  // The remaining distance of 1 is less than the step of 3, so the result is the target and not
  // 12.
  EXPECT_FLOAT_EQ(Mathf::MoveTowards(9.0f, 10.0f, 3.0f), 10.0f);
  EXPECT_FLOAT_EQ(Mathf::MoveTowards(0.0f, 10.0f, -3.0f), -3.0f);  // negative delta backs away
}

TEST(Mathf, SmoothStepEasesAndClamps) {
  EXPECT_FLOAT_EQ(Mathf::SmoothStep(2.0f, 4.0f, 0.0f), 2.0f);
  EXPECT_FLOAT_EQ(Mathf::SmoothStep(2.0f, 4.0f, 0.5f), 3.0f);
  EXPECT_FLOAT_EQ(Mathf::SmoothStep(2.0f, 4.0f, 1.5f), 4.0f);
  // The curve is 3t² - 2t³; at 0.25 that is 0.1875 - 0.03125 = 0.15625.
  EXPECT_FLOAT_EQ(Mathf::SmoothStep(2.0f, 4.0f, 0.25f), 2.0f + 2.0f * 0.15625f);
}

TEST(Mathf, SmoothDampConvergesWithoutOvershoot) {
  struct Case {
    float start, target, startVelocity, smoothTime, deltaTime;
  };
  const Case cases[] = {
      {0.0f, 10.0f, 0.0f, 0.3f, 0.02f}, {10.0f, -5.0f, 0.0f, 1.0f, 1.0f / 60.0f},
      {0.0f, 1.0f, 50.0f, 0.2f, 0.02f},  // already rushing towards the target
      {0.0f, 1.0f, 0.0f, 0.05f, 0.5f},   // huge steps for the smoothing time
      {3.0f, 3.0f, 0.0f, 0.3f, 0.02f},   // already there
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.start << " -> " << c.target << " dt " << c.deltaTime);
    float x = c.start;
    float velocity = c.startVelocity;
    // Multiplying by the direction makes any overshoot positive whichever way x travels. Going
    // from 10 to -5, dir is -1, so x = -6 gives (-6 + 5) * -1 = 1 and fails. Equal start and
    // target give dir 1.
    const float dir = Mathf::Sign(c.target - c.start);
    for (int i = 0; i < 2000; ++i) {
      // velocity is both input and output: each call continues from what the last one left, so it
      // must live outside the loop and belong to this one motion.
      x = Mathf::SmoothDamp(x, c.target, velocity, c.smoothTime, Mathf::c_Infinity, c.deltaTime);
      ASSERT_LE((x - c.target) * dir, 0.0f) << "overshot at step " << i;
      ASSERT_TRUE(std::isfinite(velocity));
    }
    EXPECT_NEAR(x, c.target, 1e-4f);
    EXPECT_NEAR(velocity, 0.0f, 1e-3f);
  }
}

TEST(Mathf, SmoothDampRespectsMaxSpeedAndReachesInAboutSmoothTime) {
  float x = 0.0f, velocity = 0.0f;
  for (int i = 0; i < 50; ++i)  // one second
  {
    const float before = x;
    x = Mathf::SmoothDamp(x, 100.0f, velocity, 0.5f, 4.0f, 0.02f);
    // The cap of 4 units per second allows 0.08 per step; the factor 1.001 leaves room for float
    // rounding.
    EXPECT_LE(x - before, 4.0f * 0.02f * 1.001f);
  }
  // One second at the cap would cover 4 units; the lower bound leaves time for speeding up from
  // rest.
  EXPECT_GT(x, 3.0f);  // it did move at close to the cap

  // Uncapped, smoothTime is roughly the time to cover most of the distance.
  x = 0.0f;
  // Speed left over from the capped run would give the second one a head start.
  velocity = 0.0f;
  // 50 steps of 0.02 make one second, four times the smoothing time.
  for (int i = 0; i < 50; ++i) x = Mathf::SmoothDamp(x, 1.0f, velocity, 0.25f, Mathf::c_Infinity, 0.02f);
  EXPECT_GT(x, 0.98f);
}

TEST(Mathf, SmoothDampAngleTakesTheShortWay) {
  float angle = 350.0f, velocity = 0.0f;
  for (int i = 0; i < 200; ++i) {
    const float next = Mathf::SmoothDampAngle(angle, 10.0f, velocity, 0.3f, Mathf::c_Infinity, 0.02f);
    ASSERT_GE(next, angle);  // up through 360, never back down through 180
    angle = next;
  }
  // The angle climbs towards 370 without being wrapped, so it is compared with 10 as an angle, not
  // as a number.
  EXPECT_NEAR(Mathf::DeltaAngle(angle, 10.0f), 0.0f, 1e-3f);
}

TEST(Mathf, ApproximatelyIsRelative) {
  EXPECT_TRUE(Mathf::Approximately(1.0f, 1.0f + 1e-7f));
  // The allowed difference grows with the operands: 0.5 is negligible beside a million.
  EXPECT_TRUE(Mathf::Approximately(1e6f, 1e6f + 0.5f));
  EXPECT_TRUE(Mathf::Approximately(0.0f, 0.0f));
  EXPECT_FALSE(Mathf::Approximately(1.0f, 1.001f));
  // Near zero the relative tolerance shrinks too, so this is no test for "almost zero" at everyday
  // scales.
  EXPECT_FALSE(Mathf::Approximately(0.0f, 1e-10f));
}

TEST(PerlinNoise, IsOneHalfOnTheLattice) {
  // On whole coordinates the offset to the nearest corner is zero, so the gradient contributes
  // nothing and the result is the middle of the range. The steps reach negative cells and go past
  // the 256-cell period.
  for (int x = -300; x <= 300; x += 37)
    for (int y = -300; y <= 300; y += 41)
      EXPECT_FLOAT_EQ(Mathf::PerlinNoise(static_cast<float>(x), static_cast<float>(y)), 0.5f) << x << "," << y;
}

// Every island, cloud and wave the scenery makes comes from these numbers: a change of even one
// bit (a reordered sum, a float where a double was) moves a seeded world. The values and the
// hash of a 200×200 grid across cells and signs are those the noise has always given.
TEST(PerlinNoise, GivesTheNumbersTheWorldsAreBuiltFrom) {
  struct Case {
    float x, y, noise;
  };
  const Case cases[] = {{0x1p-1f, 0x1p-1f, 0x1.2p-1f},
                        {0x1.88p+3f, -0x1.ep+1f, 0x1.658p-2f},
                        {-0x1.97999ap+6f, 0x1.ca6666p+5f, 0x1.18516cp-2f},
                        {0x1.0624dep-10f, 0x1.ff7ceep-1f, 0x1.004188p-1f},
                        {0x1.34ap+10f, -0x1.0e14p+12f, 0x1.d1ap-2f}};
  for (const Case& c : cases) EXPECT_EQ(Mathf::PerlinNoise(c.x, c.y), c.noise) << c.x << "," << c.y;
  std::uint64_t hash = 1469598103934665603ull;  // FNV-1a over the bits, low byte first
  for (int i = 0; i < 200; ++i)
    for (int j = 0; j < 200; ++j) {
      const float n = Mathf::PerlinNoise(i * 0.173f - 17.3f, j * 0.291f - 29.1f);
      std::uint32_t bits = 0;
      std::memcpy(&bits, &n, sizeof bits);
      for (int k = 0; k < 4; ++k) {
        hash ^= (bits >> (8 * k)) & 0xFFu;
        hash *= 1099511628211ull;
      }
    }
  EXPECT_EQ(hash, 0x38ed5b893ddb1e7dull);
}

TEST(PerlinNoise, StaysInRangeAndUsesIt) {
  // Each starts at the opposite end of the range, so samples must pull them apart.
  float lo = 1.0f, hi = 0.0f;
  for (int i = 0; i < 400; ++i)
    for (int j = 0; j < 400; ++j) {
      // The uneven steps land at many different places within the cells rather than repeating a
      // few.
      const float n = Mathf::PerlinNoise(i * 0.173f - 20.0f, j * 0.137f - 20.0f);
      lo = Mathf::Min(lo, n);
      hi = Mathf::Max(hi, n);
    }
  EXPECT_GE(lo, -1e-6f);
  EXPECT_LE(hi, 1.0f + 1e-6f);
  // Real noise, not a flat or squashed field.
  EXPECT_LT(lo, 0.2f);
  EXPECT_GT(hi, 0.8f);
  // Garbage in (a NaN position from a broken spawn, say) still gives a usable value.
  EXPECT_EQ(Mathf::PerlinNoise(std::nanf(""), 1.0f), 0.5f);
  EXPECT_EQ(Mathf::PerlinNoise(0.3f, Mathf::c_Infinity), 0.5f);
  // Far from the origin the cell index must not overflow.
  const float far = Mathf::PerlinNoise(3.0e9f + 0.5f, -7.5e9f);
  // 3.0e9 is beyond a 32-bit int. Floats are 256 apart at that size, so the 0.5 is lost and only
  // the range can be checked.
  EXPECT_TRUE(far >= 0.0f && far <= 1.0f);
}

TEST(PerlinNoise, IsContinuousIncludingAcrossCellEdges) {
  // The field's slope stays below 2 per unit (about 1.3 at most), so a step h changes it by < 2h.
  const float h = 1e-3f;
  for (int i = 0; i < 2000; ++i) {
    // A slanted walk from (-8, 3) to about (8.2, -8.4), crossing cell edges on both axes at
    // changing fractions.
    const float x = -8.0f + i * 0.0081f, y = 3.0f - i * 0.0057f;
    const float n = Mathf::PerlinNoise(x, y);
    ASSERT_LT(Mathf::Abs(Mathf::PerlinNoise(x + h, y) - n), 2.0f * h) << x << "," << y;
    ASSERT_LT(Mathf::Abs(Mathf::PerlinNoise(x, y + h) - n), 2.0f * h) << x << "," << y;
  }
  for (int k = -3; k <= 3; ++k)  // either side of lattice lines, including the one at 0
  {
    const float e = static_cast<float>(k);
    // The two samples are 2e-4 apart; with a slope below 2 they differ by less than 4e-4, so 1e-3
    // fails only on a real jump.
    EXPECT_NEAR(Mathf::PerlinNoise(e - 1e-4f, 0.37f), Mathf::PerlinNoise(e + 1e-4f, 0.37f), 1e-3f);
    EXPECT_NEAR(Mathf::PerlinNoise(0.61f, e - 1e-4f), Mathf::PerlinNoise(0.61f, e + 1e-4f), 1e-3f);
  }
}

TEST(PerlinNoise, IsDeterministicAndRepeatsEvery256) {
  // Pinned values: the scenery is generated from this field, so changing the permutation or
  // gradients silently reshapes every island. Update these only on purpose.
  struct Case {
    float x, y, expected;
  };
  const Case pinned[] = {
      {0.5f, 0.5f, 0.5625f},
      {1.25f, -3.75f, 0.496436596f},
      {-17.3f, 42.9f, 0.40620479f},
      {100.1f, 0.7f, 0.280757219f},
  };
  for (const Case& c : pinned) EXPECT_NEAR(Mathf::PerlinNoise(c.x, c.y), c.expected, 1e-6f) << c.x << "," << c.y;

  for (int i = 0; i < 50; ++i) {
    const float x = i * 1.37f - 30.0f, y = i * -0.91f + 12.0f;
    EXPECT_EQ(Mathf::PerlinNoise(x, y), Mathf::PerlinNoise(x, y));
    // Adding 256 costs x some low bits, so the sampled point shifts slightly and exact equality
    // cannot be asked for.
    EXPECT_NEAR(Mathf::PerlinNoise(x + 256.0f, y), Mathf::PerlinNoise(x, y), 1e-4f);
    EXPECT_NEAR(Mathf::PerlinNoise(x, y - 256.0f), Mathf::PerlinNoise(x, y), 1e-4f);
  }
}
