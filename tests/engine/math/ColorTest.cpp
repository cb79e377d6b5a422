/*
 * Checks Color's conversions to and from HSV, HTML hex strings and the byte-based Color32, along
 * with its arithmetic and helpers. Conversions are run from tables of cases or sweeps, and where
 * an inverse exists the result is taken back and compared with the start. Float results are
 * compared channel by channel within a tolerance; bytes, strings and outputs that must stay
 * untouched are compared exactly. The tests share no state, so they can run in any order.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>
#include <string>

#include "engine/math/Color.h"

using namespace engine;

namespace {

// Walks r, g, b and a through the index operator and fails at the first channel out of tolerance.
// Returning an AssertionResult lets EXPECT_TRUE print both colours.
testing::AssertionResult Near(const Color& got, const Color& expected, float tolerance = 1e-5f) {
  for (int i = 0; i < 4; ++i)
    if (Mathf::Abs(got[i] - expected[i]) > tolerance)
      return testing::AssertionFailure() << "(" << got.r << ", " << got.g << ", " << got.b << ", " << got.a
                                         << ") is not (" << expected.r << ", " << expected.g << ", " << expected.b
                                         << ", " << expected.a << ")";
  return testing::AssertionSuccess();
}

}  // namespace

TEST(Color, HsvOfKnownColours) {
  struct Case {
    Color rgb;
    float h, s, v;
  };
  // Hue is a fraction of a full turn. For (1, 0, 0.5) red is the largest channel, so the hue is (0
  // - 0.5) / 6 = -1/12, which wraps to 11/12. Greys have no spread between channels, so hue and
  // saturation are 0.
  const Case cases[] = {
      {Color::Red(), 0.0f, 1.0f, 1.0f},
      {Color::Green(), 1.0f / 3.0f, 1.0f, 1.0f},
      {Color::Blue(), 2.0f / 3.0f, 1.0f, 1.0f},
      {{1, 1, 0}, 1.0f / 6.0f, 1.0f, 1.0f},
      {Color::Magenta(), 5.0f / 6.0f, 1.0f, 1.0f},
      {{1, 0, 0.5f}, 11.0f / 12.0f, 1.0f, 1.0f},  // red side of magenta: hue wraps below 1
      {{0.5f, 0.25f, 0.25f}, 0.0f, 0.5f, 0.5f},
      {Color::White(), 0.0f, 0.0f, 1.0f},
      {Color::Black(), 0.0f, 0.0f, 0.0f},
      {Color::Gray(), 0.0f, 0.0f, 0.5f},
  };
  for (const Case& c : cases) {
    // -1 lies outside every valid result, so an output that was never written fails.
    float h = -1, s = -1, v = -1;
    Color::RGBToHSV(c.rgb, h, s, v);
    SCOPED_TRACE(testing::Message() << c.rgb.r << "," << c.rgb.g << "," << c.rgb.b);
    EXPECT_NEAR(h, c.h, 1e-5f);
    EXPECT_NEAR(s, c.s, 1e-5f);
    EXPECT_NEAR(v, c.v, 1e-5f);
    EXPECT_TRUE(Near(Color::HSVToRGB(c.h, c.s, c.v), Color(c.rgb.r, c.rgb.g, c.rgb.b, 1.0f)));
  }
}

TEST(Color, HsvRoundTripsOverTheCube) {
  // Steps of 1/8 are exact in binary, so each loop really reaches 1.0: nine values per channel,
  // 729 colours.
  for (float r = 0.0f; r <= 1.0f; r += 0.125f)
    for (float g = 0.0f; g <= 1.0f; g += 0.125f)
      for (float b = 0.0f; b <= 1.0f; b += 0.125f) {
        float h, s, v;
        Color::RGBToHSV({r, g, b}, h, s, v);
        // Hue stays strictly below 1, because 1 would be the same hue as 0.
        ASSERT_TRUE(h >= 0.0f && h < 1.0f && s >= 0.0f && s <= 1.0f && v >= 0.0f && v <= 1.0f);
        ASSERT_TRUE(Near(Color::HSVToRGB(h, s, v), {r, g, b})) << r << "," << g << "," << b;
      }
}

TEST(Color, HsvToRgbWrapsHueAndClampsOnlyWithoutHdr) {
  EXPECT_TRUE(Near(Color::HSVToRGB(1.0f, 1.0f, 1.0f), Color::Red()));
  // Two whole turns are dropped, leaving 1/3, which is green.
  EXPECT_TRUE(Near(Color::HSVToRGB(1.0f / 3.0f + 2.0f, 1.0f, 1.0f), Color::Green()));
  // A value above 1 is kept by default, giving a red of 2; passing false, as below, clamps it to
  // 1.
  EXPECT_TRUE(Near(Color::HSVToRGB(0.0f, 1.0f, 2.0f), {2, 0, 0}));
  EXPECT_TRUE(Near(Color::HSVToRGB(0.0f, 1.0f, 2.0f, false), Color::Red()));
  EXPECT_TRUE(Near(Color::HSVToRGB(0.5f, 0.0f, 0.25f), {0.25f, 0.25f, 0.25f}));
}

TEST(Color, ParsesHtmlStrings) {
  struct Case {
    const char* text;
    Color expected;
  };
  // In the short forms each digit is doubled, so the alpha 8 in "#0f08" becomes 0x88, or 136 of
  // 255. Without alpha digits the colour is opaque.
  const Case good[] = {
      {"#fff", Color::White()},
      {"#F00", Color::Red()},
      {"#0f08", {0, 1, 0, 0x88 / 255.0f}},
      {"#FF8000", {1, 128 / 255.0f, 0, 1}},
      {"#ff800080", {1, 128 / 255.0f, 0, 128 / 255.0f}},
      {"#aBcDeF", {0xab / 255.0f, 0xcd / 255.0f, 0xef / 255.0f, 1}},
      {"#00000000", Color::Clear()},
  };
  for (const Case& c : good) {
    Color out = Color::Magenta();
    EXPECT_TRUE(Color::TryParseHtmlString(c.text, out)) << c.text;
    EXPECT_TRUE(Near(out, c.expected)) << c.text;
  }

  const char* bad[] = {
      "",      "#",       "fff",      "ffff",       "ffffff", "fffffff",  // no '#'
      "#ff",   "#fffff",  "#fffffff", "#fffffffff",                       // wrong lengths
      "#ggg",  "#12345z", "#-12",     "##fff",                            // not hex
      " #fff", "#fff ",   "red",                                          // no trimming, no names
  };
  for (const char* text : bad) {
    // A failed parse must leave the output as it was; the exact comparison catches even the
    // smallest change.
    Color out(0.1f, 0.2f, 0.3f, 0.4f);
    EXPECT_FALSE(Color::TryParseHtmlString(text, out)) << '"' << text << '"';
    EXPECT_TRUE(out.ExactlyEquals({0.1f, 0.2f, 0.3f, 0.4f})) << '"' << text << '"';
  }
}

TEST(Color, WritesHtmlStringsRoundedAndClamped) {
  EXPECT_EQ(Color(1, 0.5f, 0).ToHtmlStringRGB(), "FF8000");
  // 2 and -1 clamp to FF and 00, 0.2 * 255 = 51 is 33 in hex, and 0.5 * 255 = 127.5 rounds to 128,
  // which is 80.
  EXPECT_EQ(Color(2, -1, 0.2f, 0.5f).ToHtmlStringRGBA(), "FF003380");
  EXPECT_EQ(Color::Clear().ToHtmlStringRGBA(), "00000000");
  EXPECT_EQ(Color::Yellow().ToHtmlStringRGB(), "FFEB04");

  const Color original(0.13f, 0.52f, 0.97f, 0.31f);
  Color parsed;
  std::string html = "#";
  html += original.ToHtmlStringRGBA();  // not "#" + ...: g++ 12 -O2 warns falsely (-Wrestrict) on that
  ASSERT_TRUE(Color::TryParseHtmlString(html, parsed));
  // Rounding to a byte moves a channel by at most half a step, which is the tolerance here.
  EXPECT_TRUE(Near(parsed, original, 0.5f / 255.0f));
}

TEST(Color, ConvertsToAndFromColor32) {
  const Color32 c = Color(1.0f, 0.5f, -0.3f, 1.7f);
  EXPECT_EQ(c, Color32(255, 128, 0, 255));
  EXPECT_EQ(Color32(Color(0.2f, 0.8f, 0.0039f)), Color32(51, 204, 1, 255));
  const Color back = Color32(51, 102, 255, 0);
  EXPECT_TRUE(Near(back, {0.2f, 0.4f, 1.0f, 0.0f}));
}

// The byte conversion takes a short cut past Mathf::RoundToInt; every colour must still land
// on the byte that rounding halves to even gives. Ties (k + 0.5) / 255 and their neighbours are
// where a short cut goes wrong, and the sweep covers the whole 0..1 range in between.
TEST(Color, ByteConversionRoundsLikeRoundToIntEverywhere) {
  // The slow, plain version to compare against. x != x holds only for NaN, which must become 0.
  const auto reference = [](float channel) {
    const float x = Mathf::Clamp01(channel) * 255.0f;
    return static_cast<int>(x != x ? 0 : Mathf::RoundToInt(x));
  };
  // ASSERT_EQ returns only from this lambda, so after a mismatch the loops go on to the next
  // value.
  const auto check = [&](float channel) {
    const Color32 c = Color(channel, channel, channel, channel);
    ASSERT_EQ(c.r, reference(channel)) << "channel " << channel;
    ASSERT_EQ(c.a, reference(channel)) << "channel " << channel;
  };
  for (int k = 0; k < 255; ++k) {
    // The division may round to either side of the true tie, so the floats just below and above it
    // are checked as well.
    const float tie = (static_cast<float>(k) + 0.5f) / 255.0f;
    check(tie);
    check(std::nextafter(tie, 0.0f));
    check(std::nextafter(tie, 1.0f));
    check(static_cast<float>(k) / 255.0f);
  }
  const float table[] = {0.0f, -0.0f, 1.0f, -1e-30f, 1e-45f, std::nextafter(1.0f, 2.0f), 1e30f, -1e30f,
                         std::numeric_limits<float>::infinity(), -std::numeric_limits<float>::infinity(),
                         std::numeric_limits<float>::quiet_NaN(), 0.5f / 255.0f, 1.5f / 255.0f, 254.5f / 255.0f};
  for (float channel : table) check(channel);
  std::uint32_t bits = 0, one = 0;
  const float unit = 1.0f;
  std::memcpy(&one, &unit, sizeof(one));
  // The bit patterns of non-negative floats rise with their values, so counting from 0 to the
  // pattern of 1.0 walks the whole range. The stride of 509 keeps that to about 2.1 million
  // checks.
  for (; bits <= one; bits += 509) {
    float channel;
    std::memcpy(&channel, &bits, sizeof(channel));
    check(channel);
  }
  EXPECT_EQ(Color32(Color(0.5f / 255.0f, 1.5f / 255.0f, 2.5f / 255.0f, 0.5f)), Color32(0, 2, 2, 128));
}

TEST(Color, ArithmeticAndHelpers) {
  const Color a(0.5f, 0.2f, 1.0f, 1.0f), b(0.5f, 1.0f, 0.0f, 0.5f);
  EXPECT_TRUE(Near(a * b, {0.25f, 0.2f, 0.0f, 0.5f}));
  EXPECT_TRUE(Near(a * 2.0f, 2.0f * a));
  EXPECT_TRUE(Near(a + b - b, a));
  EXPECT_TRUE(Near(a / 2.0f, {0.25f, 0.1f, 0.5f, 0.5f}));
  EXPECT_TRUE(Near(Color::Lerp(Color::Black(), Color::White(), 0.25f), {0.25f, 0.25f, 0.25f, 1.0f}));
  EXPECT_TRUE(Near(Color::Lerp(Color::Black(), Color::White(), 4.0f), Color::White()));
  // 0 + 0.5 * 4 = 2 per colour channel. Alpha is 1 at both ends, so it stays 1.
  EXPECT_TRUE(Near(Color::LerpUnclamped(Color::Black(), Color::Gray(), 4.0f), {2, 2, 2, 1}));
  EXPECT_NEAR(Color::White().Grayscale(), 1.0f, 1e-6f);
  EXPECT_NEAR(Color::Green().Grayscale(), 0.587f, 1e-6f);
  // Alpha is left out, or the answer would be 9.
  EXPECT_EQ(Color(0.2f, 3.0f, 0.5f, 9.0f).MaxColorComponent(), 3.0f);
  EXPECT_TRUE(Color(0.5f, 0.5f, 0.5f) == Color(0.5f, 0.5f, 0.5f + 1e-6f));
  EXPECT_TRUE(Color::Gray() == Color::Grey());
}
