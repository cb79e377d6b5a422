#include <gtest/gtest.h>

#include "engine/i18n/TextFormat.h"
#include "engine/platform/CompositeFormat.h"
#include "support/HeadlessEngine.h"

namespace {

using engine::TextFormat;

TEST(TextFormatTest, FillsPlaceholdersAndCopiesEverythingElse) {
  struct Case {
    std::string pattern;
    std::string expected;
  };
  const Case cases[] = {
      {"{0} of {1}, {0} again", "Wave of 7, Wave again"},
      {"{1}{0}", "7Wave"},
      {"{{0}} is literal", "{0} is literal"},
      // Stray and broken braces from translators are text.
      {"open { brace", "open { brace"},
      {"close } brace", "close } brace"},
      {"{", "{"},
      {"}", "}"},
      {"{5} names no value", "{5} names no value"},
      {"{-1} {x} {} {0 ", "{-1} {x} {} {0 "},
      {"{0,6}|{1,-3}|{0,x}", "  Wave|7  |{0,x}"},
      {"{{0}", "{0}"},
      {"{0", "{0"},
      {"{{{0}}}", "{Wave}"},
      {"nested {{0}{1}}", "nested {0}7}"},
      {"{00}", "Wave"},
  };
  for (const auto& c : cases) EXPECT_EQ(TextFormat::Format(c.pattern, {"Wave", 7}), c.expected) << c.pattern;
}

TEST(TextFormatTest, WritesNumbersTheSameInEveryLocale) {
  struct Case {
    std::string pattern;
    engine::FormatArg value;
    std::string expected;
  };
  const Case cases[] = {
      {"{0}", 1.5, "1.5"},
      {"{0}", 0.1f, "0.1"},
      {"{0}", -42, "-42"},
      {"{0}", true, "True"},
      {"{0:D2}", 7, "07"},
      {"{0:D3}", -5, "-005"},
      {"{0:F1}", 2.26, "2.3"},
      {"{0:F}", 3.0, "3.00"},
      {"{0:N0}", 1234567, "1,234,567"},
      {"{0:N2}", -1234.5, "-1,234.50"},
      {"{0:0.00}", 0.15 * 10, "1.50"},
      {"{0:0.##}", 2.5, "2.5"},
      {"{0:#,##0}", 98765, "98,765"},
      {"{0:0.00}", -0.001, "0.00"},
      {"{0:000}", 7, "007"},
      {"{0:Q9}", 12, "12"},        // a format that does not apply writes the plain value
      {"{0:F1}", 2.25, "2.3"},     // halves round away from zero
      {"{0:N2}", 1.005f, "1.01"},  // floats round from their own shortest text
      {"{0:D2}", "text", "text"},
  };
  for (const auto& c : cases) EXPECT_EQ(TextFormat::Format(c.pattern, {c.value}), c.expected) << c.pattern;
}

// Translated sentences and texts written in code read their placeholders alike; only the faults
// differ: a text from code with one is shown as it stands (and logged), a translation keeps its
// stray braces as text and still fills every placeholder it has.
TEST(TextFormatTest, ReadsPlaceholdersAsTheStrictFormatterDoesButKeepsFaultsAsText) {
  struct Case {
    std::string pattern;
    std::string filled;
    bool faulty;  // the strict formatter shows it as it stands
  };
  const Case cases[] = {
      {"Wave {1:00} of {0}", "Wave 07 of 30", false},
      {"{ 0 } [{1,4}] [{1,-4}]", "30 [   7] [7   ]", false},
      {"{0:N0} bonds, {{literal}}", "30 bonds, {literal}", false},
      {"{0:0.0} km", "30.0 km", false},
      {"{1} of {0} } stray", "7 of 30 } stray", true},
      {"{2} is missing, {0} is not", "{2} is missing, 30 is not", true},
      {"{0:Q9} unknown", "30 unknown", true},
  };
  for (const Case& c : cases) {
    {
      test::LogCapture log;
      EXPECT_EQ(TextFormat::Format(c.pattern, {30, 7}), c.filled) << c.pattern;
      EXPECT_TRUE(log.Messages().empty()) << "a translator's slip is not logged on every frame it shows";
    }
    EXPECT_EQ(engine::CompositeFormat::Format(c.pattern, 30, 7), c.faulty ? c.pattern : c.filled) << c.pattern;
  }
}

}  // namespace
