/*
 * Fixes the exact text that CompositeFormat, NumberFormat and DateTime produce, and what the
 * parsers accept back. One table of composite patterns is checked twice, first under the starting
 * locale and then under a German one, to show that the process locale has no influence. The other
 * tests cover rounding, custom patterns, round trips, bad patterns, and the calendar and binary
 * form of dates. Locale, time zone and the test clock belong to the whole process, so the tests
 * that change them put them back at their end.
 */
#include <gtest/gtest.h>

#include <clocale>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <limits>
#include <locale>
#include <string>
#include <vector>

#include "engine/platform/CompositeFormat.h"
#include "engine/platform/DateTime.h"
#include "engine/platform/NumberFormat.h"
#include "support/HeadlessEngine.h"
#include "support/TempFolder.h"

using namespace engine;

// glibc's newlocale never frees the search path it builds from LOCPATH.
extern "C" const char* __lsan_default_suppressions() { return "leak:__argz_add_sep\n"; }

namespace {

// The actual text is formatted while the table is being built, not when it is compared, so the
// locale in force at that moment is the one under test.
struct Case {
  const char* expected;
  std::string actual;
};

// The game's own uses, each with an argument that a locale would change.
std::vector<Case> CompositeCases() {
  // FromParts returns an empty optional for an impossible date; this one is a valid leap day, so
  // it can be dereferenced.
  const DateTime date = *DateTime::FromParts(2024, 2, 29, 13, 5, 9, 0, DateTime::e_Kind::Local);
  // A hole is {index,width:format}. Indexes may come in any order; width 6 pads on the left and -6
  // on the right, so "Ace" gives "   Ace" and "Ace   ". N without digits means two decimals. A
  // plain {0} gives the shortest text: 1e-5 is still written out as 0.00001, while 1e-6 changes to
  // 1E-06.
  return {
      {"Total: 1234567 previous best: -42", CompositeFormat::Format("Total: {0} previous best: {1}", 1234567, -42)},
      {"12.3 km", CompositeFormat::Format("{0:0.0} km", 12.34f)},
      {"Wave 07 of 30", CompositeFormat::Format("Wave {1:00} of {0}", 30, 7)},
      {"Pitch: 1.50  Yaw: -0.13", CompositeFormat::Format("Pitch: {0:n2}  Yaw: {1:n2}", 1.5f, -0.125f)},
      {"1,234,568 bonds", CompositeFormat::Format("{0:N0} bonds", 1234567.5)},
      {"1,234.57", CompositeFormat::Format("{0:N}", 1234.567)},
      {"0.1 1.5 1E+20 0.00001 1E-06", CompositeFormat::Format("{0} {1} {2} {3} {4}", 0.1f, 1.5, 1e20, 1e-5, 1e-6f)},
      {"3.4028235E+38", CompositeFormat::Format("{0}", std::numeric_limits<float>::max())},
      {"True/False", CompositeFormat::Format("{0}/{1}", true, false)},
      {"2024-02-29 13:05:09", CompositeFormat::Format("{0:yyyy-MM-dd HH:mm:ss}", date)},
      {"Screenshot20240229_130509.png", CompositeFormat::Format("Screenshot{0:yyyyMMdd_HHmmss}.png", date)},
      {"Thu, 29 Feb 2024", CompositeFormat::Format("{0:ddd, dd MMM yyyy}", date)},
      {"[   Ace|Ace   ]", CompositeFormat::Format("[{0,6}|{0,-6}]", "Ace")},
      {"{literal} 5", CompositeFormat::Format("{{literal}} {0}", 5)},
      {"(1.50, -2.00, 0.25)", CompositeFormat::Format("{0}", Vector3(1.5f, -2.0f, 0.25f))},
      {"50.0 %", CompositeFormat::Format("{0:P1}", 0.5)},
      {"FF 00ff", CompositeFormat::Format("{0:X} {1:x4}", 255, 255)},
      {"007 -12", CompositeFormat::Format("{0:D3} {1:D2}", 7, -12)},
  };
}

void ExpectCases(const std::vector<Case>& cases) {
  for (const Case& c : cases) EXPECT_EQ(c.actual, c.expected);
}

TEST(CompositeFormatTest, CompositeFormatsGiveTheGameItsTexts) { ExpectCases(CompositeCases()); }

// A German locale writes 1,5 and 1.234.567; the game's texts and server forms must not change.
TEST(CompositeFormatTest, TheProcessLocaleChangesNothing) {
  // The locale is compiled into this folder and found through LOCPATH, so the machine need not
  // have it installed.
  test::TempFolder locales;
  const std::string command = "localedef -i de_DE -f UTF-8 " + (locales / "de_DE.UTF-8") + " >/dev/null 2>&1";
  if (std::system(command.c_str()) != 0) GTEST_SKIP() << "localedef cannot build de_DE.UTF-8 here";
  ::setenv("LOCPATH", locales.Path().c_str(), 1);
  // setlocale covers the C functions and std::locale::global the C++ streams; both are switched,
  // so that neither way of formatting escapes the test.
  ASSERT_NE(std::setlocale(LC_ALL, "de_DE.UTF-8"), nullptr);
  const std::locale previous = std::locale::global(std::locale("de_DE.UTF-8"));
  char probe[32];
  std::snprintf(probe, sizeof(probe), "%.1f", 1.5);
  EXPECT_STREQ(probe, "1,5");  // the locale really is in force

  // Calls CompositeCases again on purpose: only a new table is formatted under the German locale.
  ExpectCases(CompositeCases());
  EXPECT_EQ(NumberFormat::ParseFloat("1.5"), 1.5f);
  // The comma is refused even though it is the decimal sign of the locale now in force.
  EXPECT_EQ(NumberFormat::ParseFloat("1,5"), std::nullopt);

  // Both locales go back before LOCPATH is removed, since later tests in this process expect the
  // plain forms.
  std::locale::global(previous);
  std::setlocale(LC_ALL, "C");
  ::unsetenv("LOCPATH");
}

TEST(CompositeFormatTest, NumbersRoundHalfAwayFromZeroOnTheirShortestText) {
  // Rounding works on the shortest decimal text, not on the binary value: 0.95f lies just below
  // 0.95, but its text "0.95" ends in a 5 and gives 1.0. A carry may add a digit, as 9.999 to
  // 10.00 does. The smallest 64-bit integer has no positive counterpart, so its digits cannot come
  // from a simple negation. E2 writes three exponent digits, G5 two.
  const Case cases[] = {
      {"2.68", *NumberFormat::Format(2.675, "F2")},  // the double is 2.67499999..., shown as 2.675
      {"-2.68", *NumberFormat::Format(-2.675, "F2")},
      {"0.13", *NumberFormat::Format(0.125, "F2")},
      {"3", *NumberFormat::Format(2.5, "F0")},
      {"1.0", *NumberFormat::Format(0.95f, "0.0")},
      {"10.00", *NumberFormat::Format(9.999, "N2")},
      {"0.00", *NumberFormat::Format(-0.001, "F2")},  // no "-0.00"
      {"-9,223,372,036,854,775,808", *NumberFormat::Format(std::numeric_limits<std::int64_t>::min(), "N0")},
      {"1.23E+004", *NumberFormat::Format(12345.0, "E2")},
      {"1.2346E+05", *NumberFormat::Format(123456.0, "G5")},
      {"0.0001", *NumberFormat::Format(0.0001, "G")},
  };
  ExpectCases({std::begin(cases), std::end(cases)});
}

TEST(CompositeFormatTest, CustomPatterns) {
  // 0 prints a digit in any case, # only a significant one, so 1.0 with "0.##" is "1" and 0.5 with
  // "#.#" is ".5". A comma after the last digit place divides by a thousand: 1234567 becomes
  // 1234.567, then 1235K. A percent sign multiplies by a hundred. Semicolons part the forms for
  // positive, negative and zero. A backslash or quotes make text literal, and NaN and infinity
  // ignore the pattern.
  const Case cases[] = {
      {"1,234.50", *NumberFormat::Format(1234.5, "#,##0.00")},
      {"1", *NumberFormat::Format(1.0, "0.##")},
      {"1.5", *NumberFormat::Format(1.5, "0.##")},
      {".5", *NumberFormat::Format(0.5, "#.#")},
      {"12.50", *NumberFormat::Format(12.5, ".00")},
      {"25%", *NumberFormat::Format(0.25, "0%")},
      {"1235K", *NumberFormat::Format(1234567.0, "0,K")},
      {"(555) 123-4567", *NumberFormat::Format(std::int64_t{5551234567}, "(###) ###-####")},
      {"+5 -5 zero", *NumberFormat::Format(5.0, "+0;-0;zero") + " " + *NumberFormat::Format(-5.0, "+0;-0;zero") + " " +
                         *NumberFormat::Format(0.0, "+0;-0;zero")},
      {"1.23E+03", *NumberFormat::Format(1234.0, "0.00E+00")},
      {"#5 units", *NumberFormat::Format(std::int64_t{5}, "\\#0 'units'")},
      {"NaN -Infinity", *NumberFormat::Format(std::nan(""), "F2") + " " +
                            *NumberFormat::Format(-std::numeric_limits<double>::infinity(), "N0")},
  };
  ExpectCases({std::begin(cases), std::end(cases)});
}

TEST(CompositeFormatTest, RoundTripTextReadsBackAsTheSameNumber) {
  // 16777217 does not fit a float and is already 16777216 here; 1e-45f is the smallest positive
  // float. Both must still read back unchanged.
  const float floats[] = {0.1f, 1.0f / 3.0f, 123.456f, -7.25e-8f, 3.0e38f, 16777217.0f, 1e-45f};
  for (float value : floats) {
    const std::string text = NumberFormat::RoundTrip(value);
    EXPECT_EQ(NumberFormat::ParseFloat(text), value) << text;
  }
  // -4.9e-324 is the negative double closest to zero, where a lost digit could turn the value into
  // zero.
  const double doubles[] = {0.1, 2.0 / 3.0, 1e300, -4.9e-324, 123456789012345.0, 1234567890123456.0};
  for (double value : doubles) {
    const std::string text = NumberFormat::RoundTrip(value);
    EXPECT_EQ(NumberFormat::ParseDouble(text), value) << text;
  }
  // Float and double are handled apart: widened to double first, 0.1f would give a long tail of
  // digits.
  EXPECT_EQ(NumberFormat::RoundTrip(0.1f), "0.1");
  // Large values come out with an exponent, so the parser has to accept that form for the round
  // trip to work.
  EXPECT_EQ(NumberFormat::RoundTrip(1234567890123456.0), "1.234567890123456E+15");
}

TEST(CompositeFormatTest, ParsingAcceptsOnlyPlainDecimalText) {
  // Spaces around the number and one leading sign are allowed.
  EXPECT_EQ(NumberFormat::ParseInt(" 25 "), 25);
  EXPECT_EQ(NumberFormat::ParseInt("+3"), 3);
  EXPECT_EQ(NumberFormat::ParseInt("-7"), -7);
  EXPECT_EQ(NumberFormat::ParseFloat("2.5e1"), 25.0f);
  // The last entry is too large for a 32-bit int and must be refused, not wrapped or cut to the
  // limit.
  for (const char* bad : {"", "1.5", "1,000", "12abc", "0x10", "++1", "99999999999"}) {
    EXPECT_EQ(NumberFormat::ParseInt(bad), std::nullopt) << bad;
  }
  // The C library's strtof would accept "inf" and "nan" and stop quietly at the f of "1.5f"; here
  // the whole text has to be a plain number.
  for (const char* bad : {"", "1,5", "inf", "nan", "1.5f", "--1"}) {
    EXPECT_EQ(NumberFormat::ParseFloat(bad), std::nullopt) << bad;
  }
}

TEST(CompositeFormatTest, ABadPatternShowsItsTextAndIsLoggedOnce) {
  test::LogCapture log;
  // In order: an unclosed hole, a closing brace without an opening one, an index past the two
  // arguments, an index that is no number, the integer format D2 on the double 1.5, and an
  // excessive width.
  const char* bad[] = {"Score {0", "Score }0{", "Score {2}", "Score {x}", "Score {0:D2}", "{0,99999}"};
  for (const char* pattern : bad) {
    EXPECT_EQ(CompositeFormat::Format(pattern, 1.5, 2), pattern);
    // The second call must return the same text but add nothing to the log.
    EXPECT_EQ(CompositeFormat::Format(pattern, 1.5, 2), pattern);
  }
  std::size_t mentions = 0;
  // The closing quote is part of the search, so that "Score {0:D2}", which starts the same way, is
  // not counted.
  for (auto& message : log.Messages()) mentions += message.find("'Score {0'") != std::string::npos ? 1 : 0;
  EXPECT_EQ(mentions, 1u);
  // An argument is never read as a pattern.
  EXPECT_EQ(CompositeFormat::Format("Name: {0}", "{1}}"), "Name: {1}}");
  // FormatValue has no surrounding pattern to show, so an unknown format comes back as its own
  // text.
  EXPECT_EQ(CompositeFormat::FormatValue(1.5, "Q9"), "Q9");
}

TEST(DateTimeTest, CalendarAndTicks) {
  const auto may = DateTime::FromParts(2017, 5, 1, 0, 0, 0, 0, DateTime::e_Kind::Local);
  ASSERT_TRUE(may);
  EXPECT_EQ(may->Ticks(), 636291936000000000);
  const auto leap = DateTime::FromParts(2024, 2, 29, 13, 5, 9, 250);
  ASSERT_TRUE(leap);
  EXPECT_EQ(leap->Ticks(), 638448087090000000 + 250 * DateTime::c_TicksPerMillisecond);
  EXPECT_EQ(leap->Year(), 2024);
  EXPECT_EQ(leap->Month(), 2);
  EXPECT_EQ(leap->Day(), 29);
  EXPECT_EQ(leap->Millisecond(), 250);
  EXPECT_EQ(leap->DayOfWeek(), 4);  // Thursday
  EXPECT_EQ(leap->TryFormat("HH:mm:ss.fff"), "13:05:09.250");
  EXPECT_EQ(leap->TryFormat("s"), "2024-02-29T13:05:09");
  // An unknown format gives an empty optional here, where CompositeFormat would show the pattern.
  EXPECT_EQ(leap->TryFormat("Q"), std::nullopt);

  struct Bad {
    int y, m, d, h;
  };
  // 1900 divides by 100 but not by 400, so it has no 29 February, whereas 2000 below has one. Hour
  // 24 and year 0 lie just outside their ranges.
  for (Bad b : {Bad{2023, 2, 29, 0}, Bad{1900, 2, 29, 0}, Bad{2024, 13, 1, 0}, Bad{2024, 4, 31, 0}, Bad{2024, 1, 1, 24},
                Bad{0, 1, 1, 0}}) {
    EXPECT_FALSE(DateTime::FromParts(b.y, b.m, b.d, b.h)) << b.y << "-" << b.m << "-" << b.d << " " << b.h;
  }
  EXPECT_TRUE(DateTime::FromParts(2000, 2, 29));

  // One day after 29 February has to roll over into March.
  const DateTime later = leap->AddSeconds(24 * 3600.0);
  EXPECT_DOUBLE_EQ(later.SecondsSince(*leap) / 3600.0, 24.0);
  EXPECT_EQ(later.Day(), 1);
  EXPECT_EQ(later.Month(), 3);
}

// The binary form keeps a local time as its UTC instant, so it reads back right in any zone.
TEST(DateTimeTest, BinaryFormMarksLocalTimesAndReadsThemBack) {
  const char* previous = std::getenv("TZ");
  // Copied because the setenv below may invalidate the pointer; after that, previous only tells
  // whether TZ was set at all.
  const std::string saved = previous ? previous : "";
  ::setenv("TZ", "CET-1CEST,M3.5.0,M10.5.0/3", 1);  // a zone with daylight saving, no tz files needed
  ::tzset();

  const DateTime summer = *DateTime::FromParts(2023, 7, 14, 12, 30, 0, 0, DateTime::e_Kind::Local);
  const std::int64_t binary = summer.ToBinary();
  EXPECT_LT(binary, 0);  // top bit: local
  // The mask keeps the low 62 bits, the ticks, and drops the two on top that mark the kind. The
  // cast to unsigned keeps the sign bit of a local time out of the arithmetic.
  const DateTime utcInstant =
      DateTime::FromTicks(static_cast<std::int64_t>(static_cast<std::uint64_t>(binary) & ((1ULL << 62) - 1)));
  EXPECT_EQ(utcInstant.Hour(), 10);  // CEST is two hours ahead
  const DateTime back = DateTime::FromBinary(binary);
  EXPECT_EQ(back, summer);
  EXPECT_EQ(back.Kind(), DateTime::e_Kind::Local);

  const DateTime winter = *DateTime::FromParts(2023, 1, 14, 12, 30, 0, 0, DateTime::e_Kind::Local);
  // In winter the same zone is one hour ahead, not two, so 12:30 becomes 11:30; a fixed offset
  // would fail one of the two checks.
  EXPECT_EQ(winter.ToUniversalTime().Hour(), 11);
  const DateTime utc = *DateTime::FromParts(2023, 1, 14, 12, 30, 0, 0, DateTime::e_Kind::Utc);
  EXPECT_EQ(DateTime::FromBinary(utc.ToBinary()), utc);

  // Pins the clock to 12:30 UTC, which Now must turn into 13:30 in this zone. Passing nullopt
  // afterwards frees it again.
  DateTime::SetNowForTests(utc);
  EXPECT_EQ(DateTime::UtcNow(), utc);
  EXPECT_EQ(DateTime::Now().Hour(), 13);
  DateTime::SetNowForTests(std::nullopt);

  // An unset TZ must be unset again, since an empty one would mean UTC instead of the system's
  // zone.
  if (previous) {
    ::setenv("TZ", saved.c_str(), 1);
  } else {
    ::unsetenv("TZ");
  }
  ::tzset();
}

}  // namespace
