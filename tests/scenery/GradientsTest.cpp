// Gradients and Gradient: the named gradients' colours at and between their keys, the None
// and out-of-range answers, rebuilding the table, and what counts as an unfilled gradient.
#include <gtest/gtest.h>

#include "scenery/Gradient.h"
#include "scenery/Gradients.h"

namespace {

using engine::Color;
using G = Gradients::e_Gradient;

// Compares channel by channel, so a failure names the channel that is off. The tolerance of 1e-3
// absorbs the expected values being written to four decimals.
void ExpectColor(const Color& got, const Color& expected, const char* what) {
  EXPECT_NEAR(got.r, expected.r, 1e-3f) << what;
  EXPECT_NEAR(got.g, expected.g, 1e-3f) << what;
  EXPECT_NEAR(got.b, expected.b, 1e-3f) << what;
  EXPECT_NEAR(got.a, expected.a, 1e-3f) << what;
}

TEST(GradientsTest, NamedGradientsGiveTheirColoursAtAndBetweenTheKeys) {
  struct Case {
    G gradient;
    float time;
    Color expected;
    const char* what;
  };
  // The in-between rows are linear blends of neighbouring keys: green at 0.25 is halfway from 0 to
  // 0.9216, so 0.4608, and at 0.75 halfway from 0.9216 to 1, so 0.9608.
  const Case cases[] = {
      {G::RedYellowGreen, 0.0f, {1, 0, 0, 1}, "red at 0"},
      {G::RedYellowGreen, 0.25f, {1, 0.4608f, 0.0078f, 1}, "red-yellow at 0.25"},
      {G::RedYellowGreen, 0.5f, {1, 0.9216f, 0.0157f, 1}, "the engine's yellow at 0.5"},
      {G::RedYellowGreen, 0.75f, {0.5f, 0.9608f, 0.0078f, 1}, "yellow-green at 0.75"},
      {G::RedYellowGreen, 1.0f, {0, 1, 0, 1}, "green at 1"},
      {G::RedYellowGreen, 1.5f, {0, 1, 0, 1}, "past the end holds the last key"},
      {G::RedYellowGreen, -0.5f, {1, 0, 0, 1}, "before the start holds the first key"},
      {G::PaperRedYellowGreen, 0.0f, {0.5f, 0, 0, 1}, "paper red at 0"},
      {G::PaperRedYellowGreen, 0.5f, {0.5f, 0.4608f, 0.0078f, 1}, "paper yellow at 0.5"},
      {G::PaperRedYellowGreen, 1.0f, {0, 0.5f, 0, 1}, "paper green at 1"},
      {G::None, 0.3f, Color::White(), "None is white"},
      {static_cast<G>(7), 0.3f, Color::White(), "a value outside the table is white"},
  };
  for (const Case& c : cases) ExpectColor(Gradients::GetColor(c.gradient, c.time), c.expected, c.what);
}

TEST(GradientsTest, TableHoldsOneEntryPerValueAndIsBuiltAgainWhenEmptied) {
  EXPECT_EQ(Gradients::GetGradient(G::None), nullptr);
  EXPECT_EQ(Gradients::GetGradient(static_cast<G>(3)), nullptr);
  EXPECT_EQ(Gradients::GetGradient(static_cast<G>(-1)), nullptr);
  EXPECT_EQ(Gradients::CreateGradient(G::None), nullptr);
  // The enum value is the index into the table, with a null entry at 0 for None. The size has to
  // be asserted before the indexing below, which would otherwise read out of bounds.
  ASSERT_EQ(Gradients::AllGradients.size(), 3u);
  EXPECT_EQ(Gradients::AllGradients[0], nullptr);
  EXPECT_EQ(Gradients::RedYellowGreen(), Gradients::AllGradients[1].get());
  EXPECT_EQ(Gradients::PaperRedYellowGreen(), Gradients::AllGradients[2].get());

  // The table is static and shared with the other tests. Emptying it releases its entries, so
  // pointers fetched earlier must not be used again; the next accessor call has to refill all
  // three entries, not just its own.
  Gradients::AllGradients.clear();
  ASSERT_NE(Gradients::RedYellowGreen(), nullptr);
  EXPECT_EQ(Gradients::AllGradients.size(), 3u);
  ExpectColor(Gradients::GetColor(G::RedYellowGreen, 1.0f), Color::Green(), "rebuilt green");
}

TEST(GradientsTest, OnlyAGradientThatWasNeverFilledInIsEmpty) {
  // Both colour keys are black and both alpha keys share one value, so a case can vary just the
  // second key's time or the alpha.
  const auto blackEnds = [](float secondTime, float alpha) {
    Gradient g;
    const GradientColorKey colors[] = {{Color::Black(), 0.0f}, {Color::Black(), secondTime}};
    const GradientAlphaKey alphas[] = {{alpha, 0.0f}, {alpha, 1.0f}};
    g.SetKeys(colors, alphas);
    return g;
  };
  const Gradient fresh;
  const Gradient opaqueBlack = blackEnds(1.0f, 1.0f);
  // Differs from transparentBlack in the key time alone, which shows that black and transparent
  // keys do not by themselves make a gradient empty.
  const Gradient keyInTheMiddle = blackEnds(0.5f, 0.0f);
  const Gradient transparentBlack = blackEnds(1.0f, 0.0f);
  struct Case {
    const Gradient* gradient;
    bool empty;
    const char* what;
  };
  const Case cases[] = {
      {nullptr, true, "no gradient"},
      {&fresh, true, "a new gradient"},
      {&transparentBlack, true, "black and transparent at both ends"},
      {&opaqueBlack, false, "an opaque black gradient was filled in"},
      {&keyInTheMiddle, false, "a key away from the ends"},
      {Gradients::RedYellowGreen(), false, "RedYellowGreen"},
  };
  for (const Case& c : cases) EXPECT_EQ(Gradients::IsEmpty(c.gradient), c.empty) << c.what;
}

TEST(GradientsTest, KeysGivenOutOfOrderBlendByTimeAndAlphaBlendsOnItsOwnKeys) {
  Gradient g;
  // The later key comes first on purpose: at 0.25 the result must still be three quarters red and
  // one quarter blue.
  const GradientColorKey colors[] = {{Color::Blue(), 1.0f}, {Color::Red(), 0.0f}};
  const GradientAlphaKey alphas[] = {{1.0f, 0.0f}, {0.0f, 0.5f}};
  g.SetKeys(colors, alphas);
  ExpectColor(g.Evaluate(0.25f), Color(0.75f, 0, 0.25f, 0.5f), "a quarter of the way");
  // Time 0.75 is past the last alpha key at 0.5, so alpha stays 0 while the colour goes on
  // blending towards blue at 1.
  ExpectColor(g.Evaluate(0.75f), Color(0.25f, 0, 0.75f, 0.0f), "alpha holds its last key");
}

}  // namespace
