// Regex: std::regex behind a guard. Patterns come from data and from the server (version
// patterns), so an over-long or malformed pattern is refused with a logged reason instead of
// throwing, and over-long input is not searched (libstdc++'s matcher recurses per character).
#pragma once

#include <cstddef>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

class Regex {
 public:
  static constexpr std::size_t c_MaxPatternLength = 512;
  static constexpr std::size_t c_MaxInputLength = 16 * 1024;

  // nullopt (and `error` says why, and one log line per pattern) for a bad pattern.
  static std::optional<Regex> Create(std::string_view pattern, bool ignoreCase = false, std::string* error = nullptr);

  // Somewhere in the text.
  bool IsMatch(std::string_view text) const;
  // The whole text.
  bool IsFullMatch(std::string_view text) const;
  const std::string& Pattern() const { return m_pattern; }
  // The pieces of the text between matches, in order, empty ones included ("a,,b" split at ","
  // gives "a", "", "b"); no match gives the whole text. A text too long to search is one piece.
  std::vector<std::string> Split(std::string_view text) const;

  // Backslashes every character with a meaning in a pattern (\ * + ? | { } [ ] ( ) ^ $ . #
  // and white space), so the text matches itself.
  static std::string Escape(std::string_view text);

 private:
  // The compiled std::regex; kept out of this header (it is heavy to include).
  struct Compiled;
  Regex(std::string pattern, std::shared_ptr<const Compiled> compiled)
      : m_pattern(std::move(pattern)), m_compiled(std::move(compiled)) {}
  bool InputTooLong(std::string_view text) const;

  std::string m_pattern;
  std::shared_ptr<const Compiled> m_compiled;
};

}  // namespace engine
