// CompositeFormat: composite formatting of the game's texts, the same whatever the process locale:
//
//   CompositeFormat::Format("Total: {0} previous best: {1}", total, best)
//   CompositeFormat::Format("{0:0.0} km", distance)      // 12.3 km
//   CompositeFormat::Format("Wave {1:00} of {0}", 30, 7) // Wave 07 of 30
//   CompositeFormat::Format("{0:N0} bonds", 1234567)      // 1,234,567 bonds
//   CompositeFormat::Format("{0,-8}|", "Ace")             // "Ace     |"
//
// An item is {index[,alignment][:format]}; "{{" and "}}" are literal braces. Number formats
// are those of NumberFormat; dates take DateTime patterns ("yyyy-MM-dd HH:mm:ss"). With no
// format, floats and doubles show their shortest round-trip text, bools True/False, dates
// "yyyy-MM-dd HH:mm:ss". Arguments are never read as patterns, and nothing throws:
//   Format          a bad pattern (unmatched brace, index past the arguments, a format that
//                   cannot apply) is logged once and shown as it is: for texts written in code.
//   FormatTolerant  each brace that makes no usable item stays as text and the others are
//                   filled; a format that cannot apply gives the value's plain text; nothing is
//                   logged: for translated sentences, where a stray brace or a placeholder past
//                   the arguments is a translator's slip (TextFormat is its front for the game).
#pragma once

#include <concepts>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <variant>

#include "engine/math/Vector2.h"
#include "engine/math/Vector3.h"
#include "engine/platform/DateTime.h"

namespace engine {

class CompositeFormat {
 public:
  // One argument; made implicitly from numbers, bools, text, dates and vectors. Holds a view
  // of text arguments, so it lives only for the call.
  class Arg {
   public:
    template <std::signed_integral T>
    requires(!std::same_as<T, char> && !std::same_as<T, bool>) Arg(T value)
        : m_value(static_cast<std::int64_t>(value)) {}
    template <std::unsigned_integral T>
    requires(!std::same_as<T, char> && !std::same_as<T, bool>) Arg(T value)
        : m_value(static_cast<std::uint64_t>(value)) {}
    Arg(float value) : m_value(value) {}
    Arg(double value) : m_value(value) {}
    Arg(bool value) : m_value(value) {}
    Arg(char value) : m_value(Char{value}) {}
    Arg(const char* value) : m_value(std::string_view(value ? value : "")) {}
    Arg(std::string_view value) : m_value(value) {}
    Arg(const std::string& value) : m_value(std::string_view(value)) {}
    Arg(const DateTime& value) : m_value(value) {}
    Arg(const Vector2& value) : m_value(value) {}
    Arg(const Vector3& value) : m_value(value) {}

    struct Char {
      char c;
    };
    using Value = std::variant<std::int64_t, std::uint64_t, float, double, bool, Char, std::string_view, DateTime,
                               Vector2, Vector3>;
    const Value& Get() const { return m_value; }

   private:
    Value m_value;
  };

  template <typename... Args>
  static std::string Format(std::string_view pattern, const Args&... args) {
    if constexpr (sizeof...(Args) == 0) {
      return FormatList(pattern, {});
    } else {
      const Arg list[] = {Arg(args)...};
      return FormatList(pattern, std::span<const Arg>(list));
    }
  }
  static std::string FormatList(std::string_view pattern, std::span<const Arg> args);

  template <typename... Args>
  static std::string FormatTolerant(std::string_view pattern, const Args&... args) {
    if constexpr (sizeof...(Args) == 0) {
      return FormatTolerantList(pattern, {});
    } else {
      const Arg list[] = {Arg(args)...};
      return FormatTolerantList(pattern, std::span<const Arg>(list));
    }
  }
  static std::string FormatTolerantList(std::string_view pattern, std::span<const Arg> args);

  // One value with one format ("N2", "0.0", "yyyyMMdd_HHmmss"); nullopt when the format
  // cannot apply to the value.
  static std::optional<std::string> TryFormatValue(const Arg& value, std::string_view format);
  // As TryFormatValue, but a bad format is logged once and shown as its own text.
  static std::string FormatValue(const Arg& value, std::string_view format);

  // Distinct bad patterns reported so far (each is logged once).
  static std::size_t ReportedPatternCount();
};

}  // namespace engine
