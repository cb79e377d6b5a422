// NumberFormat: numbers to text the same way whatever the process locale ("invariant culture":
// '.' for decimals, ',' for thousands), with .NET-style format strings, as the game's texts and
// server forms expect:
//
//   standard  "D3" "F2" "N0" "n2" "P1" "E3" "G5" "R" "X4" "C2" (letter + optional precision)
//   custom    "0.0" "00" "#,##0.00" "0.##" "0%" "0.00E+00" "+0;-0;zero" with '…' quotes and \ escapes
//
// Rounding is half away from zero on the number's shortest decimal text (so 2.675 shows as
// 2.68 with two decimals, as a player reading "2.675" expects). A format that cannot apply
// (unknown letter, "D" of a fraction, precision over 99) answers nullopt; CompositeFormat then logs
// once and shows the pattern text.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace engine {

class NumberFormat {
 public:
  static std::optional<std::string> Format(std::int64_t value, std::string_view format);
  static std::optional<std::string> Format(std::uint64_t value, std::string_view format);
  static std::optional<std::string> Format(double value, std::string_view format);
  // Floats round from their own shortest text ("0.1f" is 0.1, not 0.100000001...).
  static std::optional<std::string> Format(float value, std::string_view format);

  // The shortest text that reads back as the same number: "0.1", "1234.5", "1E+20", "1E-05".
  static std::string RoundTrip(double value);
  static std::string RoundTrip(float value);

  // Culture-fixed parsing of decimal text; surrounding spaces and a leading '+' are allowed,
  // anything else (thousands separators, "1.5" as an int, trailing text) fails.
  static std::optional<int> ParseInt(std::string_view text);
  static std::optional<std::int64_t> ParseInt64(std::string_view text);
  static std::optional<float> ParseFloat(std::string_view text);
  static std::optional<double> ParseDouble(std::string_view text);
};

}  // namespace engine
