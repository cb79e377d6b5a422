// Easing curves: the end points of every curve, known values between, and which ones overshoot.
#include <gtest/gtest.h>

#include "engine/anim/Easing.h"

namespace {

using engine::Ease;
using engine::Easing;

// Checks Easing::Evaluate as a plain function of curve and time, with no engine running. Two tests
// sweep this list and one uses a table of values, so a new curve is covered by the sweeps only
// once it is added here.
const Ease c_All[] = {Ease::Linear,    Ease::InSine,    Ease::OutSine,    Ease::InOutSine,   Ease::InQuad,
                      Ease::OutQuad,   Ease::InOutQuad, Ease::InCubic,    Ease::OutCubic,    Ease::InOutCubic,
                      Ease::InExpo,    Ease::OutExpo,   Ease::InOutExpo,  Ease::InBack,      Ease::OutBack,
                      Ease::InOutBack, Ease::InElastic, Ease::OutElastic, Ease::InOutElastic};

TEST(EasingTest, EveryCurveStartsAtZeroAndEndsAtOneAndClampsItsInput) {
  for (Ease ease : c_All) {
    SCOPED_TRACE(static_cast<int>(ease));
    EXPECT_NEAR(Easing::Evaluate(ease, 0.0f), 0.0f, 1e-6f);
    EXPECT_NEAR(Easing::Evaluate(ease, 1.0f), 1.0f, 1e-6f);
    EXPECT_NEAR(Easing::Evaluate(ease, -3.0f), 0.0f, 1e-6f);
    EXPECT_NEAR(Easing::Evaluate(ease, 7.0f), 1.0f, 1e-6f);
  }
}

TEST(EasingTest, KnownValuesBetweenTheEnds) {
  struct Case {
    Ease ease;
    float t;
    float expected;
  };
  // Each Out value mirrors its In curve as 1 - In(1 - t): OutBack gives 1 + 0.08770 at 0.5.
  // InOutCubic at 0.75 is 1 - 4 * 0.25^3 = 0.9375.
  const Case cases[] = {
      {Ease::Linear, 0.3f, 0.3f},         {Ease::InQuad, 0.5f, 0.25f},     {Ease::OutQuad, 0.5f, 0.75f},
      {Ease::InOutQuad, 0.25f, 0.125f},   {Ease::InCubic, 0.5f, 0.125f},   {Ease::OutCubic, 0.5f, 0.875f},
      {Ease::InOutCubic, 0.75f, 0.9375f}, {Ease::InSine, 0.5f, 0.29289f},  {Ease::OutSine, 0.5f, 0.70711f},
      {Ease::InOutSine, 0.5f, 0.5f},      {Ease::InExpo, 0.5f, 0.03125f},  {Ease::OutExpo, 0.5f, 0.96875f},
      {Ease::InOutExpo, 0.5f, 0.5f},      {Ease::InBack, 0.5f, -0.08770f}, {Ease::OutBack, 0.5f, 1.08770f},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(static_cast<int>(c.ease));
    EXPECT_NEAR(Easing::Evaluate(c.ease, c.t), c.expected, 1e-4f);
  }
}

TEST(EasingTest, OnlyBackAndElasticLeaveTheUnitRange) {
  for (Ease ease : c_All) {
    // Starting from the unit range, these move only when a sample falls outside it.
    float lo = 0.0f, hi = 1.0f;
    for (int i = 0; i <= 200; ++i) {
      const float v = Easing::Evaluate(ease, i / 200.0f);
      lo = std::min(lo, v);
      hi = std::max(hi, v);
    }
    // Relies on the enum's order: the Back and Elastic curves must come from InBack onwards and
    // the others before it.
    const bool overshoots = ease >= Ease::InBack;
    // Comparing for equality tests both ways: a Back or Elastic curve that stays inside fails too.
    EXPECT_EQ(lo < -1e-4f || hi > 1.0f + 1e-4f, overshoots) << static_cast<int>(ease);
  }
}

}  // namespace
