/*
 * Runs patterns through the formatter in two tables: the first fixes how braces are read, the
 * second how values and format specs are written. No pattern is an error; what cannot be read as a
 * placeholder is copied as it stands.
 */
#include <gtest/gtest.h>

#include "engine/i18n/TextFormat.h"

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
      {"{-1} {x} {} {0 }", "{-1} {x} {} {0 }"},
      {"{{0}", "{0}"},
      {"{0", "{0"},
      {"{{{0}}}", "{Wave}"},
      {"nested {{0}{1}}", "nested {0}7}"},
      {"{00}", "Wave"},
  };
  // Wave is value 0 and 7 is value 1 in each row. Doubled braces are taken first, from the left:
  // in "nested {{0}{1}}" the {{ gives {, the 0 and the lone } are copied, {1} gives 7 and the last
  // } is copied, making "nested {0}7}".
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
      {"{0:XYZ}", 12, "12"},  // an unknown spec writes the plain value
      {"{0:D2}", "text", "text"},
  };
  // D pads the digits without counting the sign, so -5 under D3 is -005. A value that rounds to
  // zero loses its minus: -0.001 gives 0.00.
  for (const auto& c : cases) EXPECT_EQ(TextFormat::Format(c.pattern, {c.value}), c.expected) << c.pattern;
}

}  // namespace
