// Utf8Text: UTF-8 text handling for text from outside (files, the server, player names): checking,
// decoding to code points and back, counting and cutting on character boundaries, and a
// locale-independent lower-casing for comparisons.
// (The localisation module's Utf8 is the decoder its text layout uses.)
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace engine {

class Utf8Text {
 public:
  static constexpr char32_t c_Replacement = 0xFFFD;

  // Well-formed UTF-8 (no overlong forms, surrogates or values above U+10FFFF).
  static bool IsValid(std::string_view text);
  // Each malformed sequence becomes U+FFFD.
  static std::u32string Decode(std::string_view text);
  static std::string Encode(std::u32string_view codePoints);
  static void Append(std::string& out, char32_t codePoint);
  // The text with every malformed sequence replaced by U+FFFD.
  static std::string Sanitise(std::string_view text);
  // Code points (malformed sequences count one each).
  static std::size_t Length(std::string_view text);
  // At most `maxCodePoints` code points, never cutting one in half.
  static std::string Truncate(std::string_view text, std::size_t maxCodePoints);
  // Lower case for Latin (ASCII, Latin-1, Latin Extended-A), Greek and Cyrillic capitals, the
  // same whatever the process locale. Other characters stay as they are.
  static std::string ToLower(std::string_view text);
  static char32_t ToLower(char32_t codePoint);

  // Reads one code point at `at` and moves `at` past it (one byte for a malformed sequence).
  static char32_t Next(std::string_view text, std::size_t& at);
};

}  // namespace engine
