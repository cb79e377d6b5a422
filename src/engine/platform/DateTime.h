// DateTime: a calendar date and time of day with 100-nanosecond ticks since 0001-01-01 00:00,
// marked as local, UTC or unspecified, the way the game's save files store times (daily awards)
// and its logs and file names print them. Wall-clock time for calendars only: game time comes
// from Time.
#pragma once

#include <compare>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace engine {

class DateTime {
 public:
  enum class e_Kind { Unspecified, Utc, Local };

  static constexpr std::int64_t c_TicksPerMillisecond = 10'000;
  static constexpr std::int64_t c_TicksPerSecond = 10'000'000;
  static constexpr std::int64_t c_TicksPerDay = 86'400 * c_TicksPerSecond;
  // 9999-12-31 23:59:59.9999999.
  static constexpr std::int64_t c_MaxTicks = 3'155'378'975'999'999'999;

  // 0001-01-01 00:00:00, the minimum date.
  DateTime() = default;
  // nullopt for an impossible date or time (month 13, 30 February, hour 24, ...).
  static std::optional<DateTime> FromParts(int year, int month, int day, int hour = 0, int minute = 0, int second = 0,
                                           int millisecond = 0, e_Kind kind = e_Kind::Local);
  // Clamped to the valid range.
  static DateTime FromTicks(std::int64_t ticks, e_Kind kind = e_Kind::Unspecified);

  // From the system clock, unless a test fixed it.
  static DateTime Now();
  static DateTime UtcNow();
  // Tests: Now() and UtcNow() answer this instant (given in UTC) until reset with nullopt.
  static void SetNowForTests(std::optional<DateTime> utcNow);

  int Year() const;
  int Month() const;
  int Day() const;
  int Hour() const { return static_cast<int>(TimeOfDayTicks() / (3600 * c_TicksPerSecond)); }
  int Minute() const { return static_cast<int>(TimeOfDayTicks() / (60 * c_TicksPerSecond) % 60); }
  int Second() const { return static_cast<int>(TimeOfDayTicks() / c_TicksPerSecond % 60); }
  int Millisecond() const { return static_cast<int>(TimeOfDayTicks() / c_TicksPerMillisecond % 1000); }
  // 0 Sunday .. 6 Saturday.
  int DayOfWeek() const;
  std::int64_t Ticks() const { return m_ticks; }
  e_Kind Kind() const { return m_kind; }

  // Unspecified times count as local when converted to UTC and as UTC when converted to local.
  DateTime ToUniversalTime() const;
  DateTime ToLocalTime() const;
  DateTime AddSeconds(double seconds) const;
  // Ticks apart, as seconds (kinds are not converted).
  double SecondsSince(const DateTime& earlier) const;

  // Culture-fixed text: "yyyy-MM-dd HH:mm:ss", "yyyyMMdd_HHmmss", "dd MMM yyyy", "HH:mm:ss.fff",
  // 'quoted' and \escaped literals; English month and day names. Letters that are not
  // specifiers are copied. The one-letter standard patterns are "d" MM/dd/yyyy, "D"
  // dddd, dd MMMM yyyy, "t" HH:mm, "T" HH:mm:ss, "g" MM/dd/yyyy HH:mm, "G" MM/dd/yyyy HH:mm:ss,
  // "s" yyyy-MM-ddTHH:mm:ss, "u" yyyy-MM-dd HH:mm:ssZ, "o" yyyy-MM-ddTHH:mm:ss.fffffff; other
  // single letters answer nullopt.
  std::optional<std::string> TryFormat(std::string_view format) const;
  // "yyyy-MM-dd HH:mm:ss".
  std::string ToString() const;

  // 64 bits: the top two bits hold the kind (bit 63 local, bit 62 UTC); a local time is stored
  // as its UTC instant and reads back as local time where it is read.
  std::int64_t ToBinary() const;
  static DateTime FromBinary(std::int64_t binary);

  // Compares ticks only.
  std::strong_ordering operator<=>(const DateTime& other) const { return m_ticks <=> other.m_ticks; }
  bool operator==(const DateTime& other) const { return m_ticks == other.m_ticks; }

 private:
  DateTime(std::int64_t ticks, e_Kind kind) : m_ticks(ticks), m_kind(kind) {}
  std::int64_t TimeOfDayTicks() const { return m_ticks % c_TicksPerDay; }
  void Civil(int& year, int& month, int& day) const;

  std::int64_t m_ticks = 0;
  e_Kind m_kind = e_Kind::Unspecified;
};

}  // namespace engine
