/*
 * Converts between raw bytes and percent-escaped text, one byte at a time, so a multi-byte UTF-8
 * character becomes several escapes. Escape writes a space as %20 and a plus as %2B, so Unescape,
 * which reads "+" as a space, still restores the original text.
 */
#include "engine/platform/Url.h"

namespace engine {
namespace {

int HexValue(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

}  // namespace

std::string Url::Escape(std::string_view text) {
  static constexpr char c_Hex[] = "0123456789ABCDEF";
  std::string out;
  out.reserve(text.size() * 3 / 2);
  // Unsigned, so that c >> 4 stays within 0 to 15 for bytes above 0x7F: 0xE9 gives "%E9".
  for (unsigned char c : text) {
    const bool unreserved = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '-' ||
                            c == '.' || c == '_' || c == '~';
    if (unreserved) {
      out += static_cast<char>(c);
    } else {
      out += '%';
      out += c_Hex[c >> 4];
      out += c_Hex[c & 0xF];
    }
  }
  return out;
}

std::string Url::Unescape(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  for (std::size_t i = 0; i < text.size(); ++i) {
    const char c = text[i];
    if (c == '+') {
      out += ' ';
    } else if (c == '%' && i + 2 < text.size() && HexValue(text[i + 1]) >= 0 && HexValue(text[i + 2]) >= 0) {
      // "%2B" gives 2 * 16 + 11 = 43, a plus; skipping its two digits keeps the result from being
      // decoded again.
      out += static_cast<char>(HexValue(text[i + 1]) * 16 + HexValue(text[i + 2]));
      i += 2;
    } else {
      out += c;
    }
  }
  return out;
}

}  // namespace engine
