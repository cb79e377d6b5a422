#include <gtest/gtest.h>

#include "engine/i18n/RightToLeft.h"
#include "engine/core/Utf8.h"

namespace {

using engine::RightToLeft;

TEST(RightToLeftTest, ReordersHebrewIntoVisualOrderAndKeepsDigits) {
  struct Case {
    const char* logical;
    const char* visual;
  };
  const Case cases[] = {
      // "shalom 123": the letters reverse, the number reads left to right at the far left.
      {"שלום 123", "123 םולש"},
      // A Latin run keeps its own order (the number after it belongs to it).
      {"גל Wave 5", "Wave 5 לג"},
      // Each line is its own paragraph; the lines keep their order.
      {"אבג\nדה 42", "גבא\n42 הד"},
      // Brackets mirror inside right-to-left runs so they still open towards their content.
      {"(שלום)", "(םולש)"},
      // Left-to-right text is returned untouched.
      {"Wave 12 (x)", "Wave 12 (x)"},
  };
  for (const auto& c : cases) EXPECT_EQ(RightToLeft::Fix(c.logical), c.visual) << c.logical;
}

TEST(RightToLeftTest, ShapesArabicLettersIntoJoinedForms) {
  // "salam": seen, lam, alef, meem. Shaped and reordered it becomes presentation forms, right
  // to left: the lam-alef pair one ligature, and the meem alone (alef does not join onwards).
  const std::u32string visual = engine::Utf8::Decode(RightToLeft::Fix("سلام"));
  const std::u32string expected = {0xFEE1, 0xFEFC, 0xFEB3};  // isolated meem, final lam-alef, initial seen
  EXPECT_EQ(visual, expected);
}

TEST(RightToLeftTest, KnowsWhichLanguagesAreWrittenRightToLeft) {
  for (const char* code : {"he", "ar", "fa-IR", "AR"}) EXPECT_TRUE(RightToLeft::IsRightToLeftLanguage(code)) << code;
  for (const char* code : {"en", "ru", "de_DE", "", "arx"}) {
    EXPECT_FALSE(RightToLeft::IsRightToLeftLanguage(code)) << code;
  }
}

}  // namespace
