// Utf8: decoding and encoding UTF-8 text, one code point at a time. Malformed bytes never stop
// a decode: each one comes out as U+FFFD, so text from files and translators always shows.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace engine {

class Utf8 {
 public:
  static constexpr char32_t c_Replacement = 0xFFFD;

  // The code point starting at `offset`, and `offset` moved past it. At or past the end: 0.
  static char32_t Next(std::string_view text, std::size_t& offset);
  // Appends the UTF-8 form of `codePoint` (surrogates and values past U+10FFFF become U+FFFD).
  static void Append(std::string& out, char32_t codePoint);

  static std::u32string Decode(std::string_view text);
  static std::string Encode(std::u32string_view codePoints);

  // Number of code points (each malformed byte counts as one).
  static std::size_t Length(std::string_view text);
  // The byte offset of code point number `index` (the end when there are fewer).
  static std::size_t OffsetOf(std::string_view text, std::size_t index);
};

}  // namespace engine
