/*
 * Converts between calendar fields, tick counts, time zones, text and a packed 64-bit form. A time
 * is held as one tick count plus a kind, and the calendar fields are worked out from the ticks
 * whenever they are asked for. FromParts checks its input, while the conversions and arithmetic
 * clamp instead, so formatting can rely on ticks within years 1 to 9999. Both clock readers go
 * through UtcNow, which is where a fixed test time takes effect.
 */
#include "engine/platform/DateTime.h"

#include <fmt/format.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <ctime>

namespace engine {
namespace {

// Ticks at 1970-01-01 00:00:00.
constexpr std::int64_t c_UnixEpochTicks = 621'355'968'000'000'000;
// The low 62 bits hold the ticks. c_MaxTicks is about 3.16e18 and 2^62 about 4.61e18, so valid
// ticks never reach the two flag bits.
constexpr std::uint64_t c_TicksMask = (std::uint64_t{1} << 62) - 1;
constexpr std::uint64_t c_LocalFlag = std::uint64_t{1} << 63;
constexpr std::uint64_t c_UtcFlag = std::uint64_t{1} << 62;

std::optional<DateTime>& FixedNow() {
  static std::optional<DateTime> now;
  return now;
}

// Days since 0001-01-01 of a proleptic Gregorian date (after H. Hinnant's days_from_civil).
std::int64_t DaysFromCivil(int y, int m, int d) {
  // Years are counted from March, so January and February belong to the year before and the leap
  // day falls at the very end. For 1970-01-01, y becomes 1969, era 4, yoe 369, doy 306 and doe
  // 135080; the sum 719468 less 306 gives 719162 days.
  y -= m <= 2;
  const std::int64_t era = (y >= 0 ? y : y - 399) / 400;
  const int yoe = static_cast<int>(y - era * 400);
  const int doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
  const int doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
  const std::int64_t daysFrom0000March = era * 146097 + doe;
  // 0001-01-01 is 306 days after 0000-03-01.
  return daysFrom0000March - 306;
}

bool IsLeap(int y) { return (y % 4 == 0 && y % 100 != 0) || y % 400 == 0; }

// The month must already be 1 to 12, as it indexes the table.
int DaysInMonth(int y, int m) {
  static constexpr int c_Days[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  return m == 2 && IsLeap(y) ? 29 : c_Days[m - 1];
}

std::int64_t ClampTicks(std::int64_t ticks) { return std::clamp<std::int64_t>(ticks, 0, DateTime::c_MaxTicks); }

std::int64_t SystemUtcTicks() {
  const auto since = std::chrono::system_clock::now().time_since_epoch();
  // One tick is 100 nanoseconds.
  return c_UnixEpochTicks + std::chrono::duration_cast<std::chrono::nanoseconds>(since).count() / 100;
}

// Seconds the local zone is ahead of UTC at a UTC instant.
std::int64_t LocalOffsetAtUtc(std::int64_t utcTicks) {
  const std::time_t seconds = static_cast<std::time_t>((utcTicks - c_UnixEpochTicks) / DateTime::c_TicksPerSecond);
  std::tm local{};
  // If the zone lookup fails, local time is treated as equal to UTC.
  if (!localtime_r(&seconds, &local)) return 0;
  return local.tm_gmtoff;
}

}  // namespace

std::optional<DateTime> DateTime::FromParts(int year, int month, int day, int hour, int minute, int second,
                                            int millisecond, e_Kind kind) {
  // The month is tested before DaysInMonth is reached, so the short-circuit keeps a bad month from
  // indexing outside its table.
  if (year < 1 || year > 9999 || month < 1 || month > 12 || day < 1 || day > DaysInMonth(year, month))
    return std::nullopt;
  if (hour < 0 || hour > 23 || minute < 0 || minute > 59 || second < 0 || second > 59 || millisecond < 0 ||
      millisecond > 999) {
    return std::nullopt;
  }
  // The time of day is summed in seconds first: 13:05:09 is (13 * 60 + 5) * 60 + 9 = 47109
  // seconds.
  const std::int64_t ticks = DaysFromCivil(year, month, day) * c_TicksPerDay +
                             ((hour * 60 + minute) * 60 + second) * c_TicksPerSecond +
                             millisecond * c_TicksPerMillisecond;
  return DateTime(ticks, kind);
}

DateTime DateTime::FromTicks(std::int64_t ticks, e_Kind kind) { return DateTime(ClampTicks(ticks), kind); }

DateTime DateTime::UtcNow() {
  if (FixedNow()) return FixedNow()->ToUniversalTime();
  return DateTime(SystemUtcTicks(), e_Kind::Utc);
}

DateTime DateTime::Now() { return UtcNow().ToLocalTime(); }

void DateTime::SetNowForTests(std::optional<DateTime> utcNow) {
  // The ticks are kept and just the kind is changed to UTC, so UtcNow returns them without
  // shifting by the zone.
  if (utcNow) utcNow = DateTime(utcNow->m_ticks, e_Kind::Utc);
  FixedNow() = utcNow;
}

void DateTime::Civil(int& year, int& month, int& day) const {
  // H. Hinnant's civil_from_days, from days since 0000-03-01.
  const std::int64_t z = m_ticks / c_TicksPerDay + 306;
  // An era is 400 years, or 146097 days, after which the calendar repeats.
  const std::int64_t era = z / 146097;
  const int doe = static_cast<int>(z - era * 146097);
  // Leap days are taken out before dividing by 365. For 1970-01-01, doe is 135080, and (135080 -
  // 92 + 3 - 0) / 365 gives year 369 of the era.
  const int yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
  const int doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
  // Months count from March as 0, so doy 306 gives mp 10, which is January. That lies in the next
  // calendar year, hence the one added to the year below.
  const int mp = (5 * doy + 2) / 153;
  day = doy - (153 * mp + 2) / 5 + 1;
  month = mp < 10 ? mp + 3 : mp - 9;
  year = static_cast<int>(yoe + era * 400) + (month <= 2);
}

int DateTime::Year() const {
  int y, m, d;
  Civil(y, m, d);
  return y;
}

int DateTime::Month() const {
  int y, m, d;
  Civil(y, m, d);
  return m;
}

int DateTime::Day() const {
  int y, m, d;
  Civil(y, m, d);
  return d;
}

// Day 0, 0001-01-01, was a Monday, so one is added to make Sunday 0. Day 719162, 1970-01-01, gives
// 719163 % 7 = 4, Thursday.
int DateTime::DayOfWeek() const { return static_cast<int>((m_ticks / c_TicksPerDay + 1) % 7); }

DateTime DateTime::ToUniversalTime() const {
  if (m_kind == e_Kind::Utc) return *this;
  // The offset of a local time is the zone's offset at the instant it names; look it up at the
  // time read as UTC, then once more at the corrected instant (daylight-saving edges).
  std::int64_t offset = LocalOffsetAtUtc(m_ticks);
  offset = LocalOffsetAtUtc(m_ticks - offset * c_TicksPerSecond);
  return DateTime(ClampTicks(m_ticks - offset * c_TicksPerSecond), e_Kind::Utc);
}

DateTime DateTime::ToLocalTime() const {
  if (m_kind == e_Kind::Local) return *this;
  // One lookup is enough here, unlike in ToUniversalTime, because the ticks already name a UTC
  // instant.
  return DateTime(ClampTicks(m_ticks + LocalOffsetAtUtc(m_ticks) * c_TicksPerSecond), e_Kind::Local);
}

DateTime DateTime::AddSeconds(double seconds) const {
  // Whole ticks first: a double cannot hold today's tick count exactly.
  const double delta = std::clamp(std::round(seconds * c_TicksPerSecond), -static_cast<double>(c_MaxTicks),
                                  static_cast<double>(c_MaxTicks));
  // Both terms are at most about 3.16e18 in size, so the sum fits in 64 bits before it is clamped.
  return DateTime(ClampTicks(m_ticks + static_cast<std::int64_t>(delta)), m_kind);
}

double DateTime::SecondsSince(const DateTime& earlier) const {
  // Subtracting as integers first keeps the small difference exact; converting each count to
  // double would lose the low digits.
  return static_cast<double>(m_ticks - earlier.m_ticks) / c_TicksPerSecond;
}

std::int64_t DateTime::ToBinary() const {
  switch (m_kind) {
    case e_Kind::Local: {
      const auto utc = static_cast<std::uint64_t>(ToUniversalTime().m_ticks);
      // Storing the UTC instant means a save made in one zone names the same moment when read in
      // another.
      return static_cast<std::int64_t>(c_LocalFlag | (utc & c_TicksMask));
    }
    case e_Kind::Utc:
      return static_cast<std::int64_t>(c_UtcFlag | static_cast<std::uint64_t>(m_ticks));
    case e_Kind::Unspecified:
      return m_ticks;
  }
  return m_ticks;
}

DateTime DateTime::FromBinary(std::int64_t binary) {
  const auto bits = static_cast<std::uint64_t>(binary);
  // Removing the flags can still leave a value above c_MaxTicks when the input is arbitrary, so
  // each branch below clamps it.
  const auto ticks = static_cast<std::int64_t>(bits & c_TicksMask);
  // The local flag is tested first, so it wins if both flags are set.
  if (bits & c_LocalFlag) return DateTime(ClampTicks(ticks), e_Kind::Utc).ToLocalTime();
  if (bits & c_UtcFlag) return DateTime(ClampTicks(ticks), e_Kind::Utc);
  return DateTime(ClampTicks(ticks), e_Kind::Unspecified);
}

namespace {

constexpr std::string_view c_MonthNames[] = {"January", "February", "March",     "April",   "May",      "June",
                                             "July",    "August",   "September", "October", "November", "December"};
constexpr std::string_view c_DayNames[] = {"Sunday",   "Monday", "Tuesday", "Wednesday",
                                           "Thursday", "Friday", "Saturday"};

// Returns a view of a string literal, which outlives the call; an empty view means the letter is
// unknown.
std::string_view ExpandStandard(char letter) {
  switch (letter) {
    case 'd':
      return "MM/dd/yyyy";
    case 'D':
      return "dddd, dd MMMM yyyy";
    case 't':
      return "HH:mm";
    case 'T':
      return "HH:mm:ss";
    case 'g':
      return "MM/dd/yyyy HH:mm";
    case 'G':
      return "MM/dd/yyyy HH:mm:ss";
    case 's':
      return "yyyy'-'MM'-'dd'T'HH':'mm':'ss";
    case 'u':
      return "yyyy'-'MM'-'dd HH':'mm':'ss'Z'";
    case 'o':
    case 'O':
      return "yyyy'-'MM'-'dd'T'HH':'mm':'ss'.'fffffff";
    default:
      return {};
  }
}

}  // namespace

std::optional<std::string> DateTime::TryFormat(std::string_view format) const {
  if (format.empty()) format = "yyyy-MM-dd HH:mm:ss";
  // A lone letter is looked up as a standard pattern and not as a field, so "d" gives the whole
  // date and "M" gives nullopt.
  if (format.size() == 1) {
    format = ExpandStandard(format[0]);
    if (format.empty()) return std::nullopt;
  }
  int year, month, day;
  Civil(year, month, day);
  const std::int64_t fraction = m_ticks % c_TicksPerSecond;  // 7 digits
  std::string out;
  out.reserve(format.size() + 8);
  // Each pass handles one run of equal characters, whose length picks the width or style. Cases
  // that consume a different amount reset run before it is added to i.
  for (std::size_t i = 0; i < format.size();) {
    const char c = format[i];
    std::size_t run = 1;
    while (i + run < format.size() && format[i + run] == c) ++run;
    switch (c) {
      case 'y':
        if (run == 1) {
          out += std::to_string(year % 100);
        } else if (run == 2) {
          out += fmt::format("{:02}", year % 100);
        } else {
          // Three or more letters pad the full year to the run's length: year 2007 gives "2007"
          // for yyyy and "02007" for yyyyy.
          out += fmt::format("{:0{}}", year, run);
        }
        break;
      case 'M':
        if (run >= 4) {
          out += c_MonthNames[month - 1];
        } else if (run == 3) {
          out += c_MonthNames[month - 1].substr(0, 3);
        } else {
          out += fmt::format("{:0{}}", month, run);
        }
        break;
      case 'd':
        if (run >= 4) {
          out += c_DayNames[DayOfWeek()];
        } else if (run == 3) {
          out += c_DayNames[DayOfWeek()].substr(0, 3);
        } else {
          out += fmt::format("{:0{}}", day, run);
        }
        break;
      case 'H':
        out += fmt::format("{:0{}}", Hour(), std::min<std::size_t>(run, 2));
        break;
      case 'h':
        // Hours 0 and 12 both show as 12, and 13 shows as 1.
        out += fmt::format("{:0{}}", Hour() % 12 == 0 ? 12 : Hour() % 12, std::min<std::size_t>(run, 2));
        break;
      case 'm':
        out += fmt::format("{:0{}}", Minute(), std::min<std::size_t>(run, 2));
        break;
      case 's':
        out += fmt::format("{:0{}}", Second(), std::min<std::size_t>(run, 2));
        break;
      case 'f':
      case 'F': {
        const std::size_t digits = std::min<std::size_t>(run, 7);
        // Padding to seven digits before cutting keeps leading zeros, and the rest is dropped, not
        // rounded: a fraction of 0129999 with fff gives "012".
        std::string text = fmt::format("{:07}", fraction).substr(0, digits);
        if (c == 'F') {
          while (!text.empty() && text.back() == '0') text.pop_back();
          // When F leaves no digits, a point just written goes too, so "ss.FFF" on a whole second
          // shows "05" and not "05.".
          if (text.empty() && !out.empty() && out.back() == '.') out.pop_back();
        }
        out += text;
        break;
      }
      case 't':
        out += run == 1 ? (Hour() < 12 ? "A" : "P") : (Hour() < 12 ? "AM" : "PM");
        break;
      case '\\':
        if (i + 1 < format.size()) out += format[i + 1];
        // The backslash and the character after it are consumed together, however many backslashes
        // were counted in the run. A trailing one adds nothing and ends the loop.
        run = 2;
        break;
      case '\'':
      case '"': {
        const std::size_t end = format.find(c, i + 1);
        // An unclosed quote takes the rest of the pattern as literal text; i then passes the end
        // and the loop stops.
        const std::size_t stop = end == std::string_view::npos ? format.size() : end;
        out.append(format.substr(i + 1, stop - i - 1));
        run = stop - i + 1;
        break;
      }
      default:
        out.append(run, c);
    }
    i += run;
  }
  return out;
}

// The result can be dereferenced unchecked because TryFormat answers nullopt just for one-letter
// patterns.
std::string DateTime::ToString() const { return *TryFormat("yyyy-MM-dd HH:mm:ss"); }

}  // namespace engine
