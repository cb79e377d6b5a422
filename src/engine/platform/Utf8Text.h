// Utf8Text: checks on UTF-8 text from outside (files, the server, player names): validity,
// sanitising, cutting on character boundaries and a locale-independent lower-casing for
// comparisons. Decoding and encoding themselves are core's Utf8.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace engine {

class Utf8Text {
 public:
  // Well-formed UTF-8 (no overlong forms, surrogates or values above U+10FFFF).
  static bool IsValid(std::string_view text);
  // The text with every malformed sequence replaced by U+FFFD.
  static std::string Sanitise(std::string_view text);
  // At most `maxCodePoints` code points, never cutting one in half.
  static std::string Truncate(std::string_view text, std::size_t maxCodePoints);
  // Lower case for Latin (ASCII, Latin-1, Latin Extended-A), Greek and Cyrillic capitals, the
  // same whatever the process locale. Other characters stay as they are.
  static std::string ToLower(std::string_view text);
  static char32_t ToLower(char32_t codePoint);
};

}  // namespace engine
