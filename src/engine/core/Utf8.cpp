/*
 * Converts between UTF-8 bytes and code points. Next is the one decoder: Decode, Length and
 * OffsetOf all step through it, so they agree on how malformed bytes count. It advances at least
 * one byte whenever input remains, which is what ends their loops. Encode builds on Append in the
 * same way.
 */
#include "engine/core/Utf8.h"

namespace engine {

char32_t Utf8::Next(std::string_view text, std::size_t& offset) {
  // An embedded NUL also returns 0, so loops must test the offset, not the result.
  if (offset >= text.size()) return 0;
  const auto byte = [&](std::size_t i) { return static_cast<unsigned char>(text[i]); };
  const unsigned char lead = byte(offset);
  if (lead < 0x80) {
    ++offset;
    return lead;
  }
  int length = 0;
  char32_t value = 0;
  // Smallest value that needs this length. C0 80 decodes to 0, below 0x80, and is refused as
  // overlong.
  char32_t minimum = 0;
  if ((lead & 0xE0) == 0xC0) {
    length = 2;
    value = lead & 0x1F;
    minimum = 0x80;
  } else if ((lead & 0xF0) == 0xE0) {
    length = 3;
    value = lead & 0x0F;
    minimum = 0x800;
  } else if ((lead & 0xF8) == 0xF0) {
    length = 4;
    value = lead & 0x07;
    minimum = 0x10000;
  } else {
    // A stray continuation byte, or a lead of 0xF8 and up.
    ++offset;
    return c_Replacement;
  }
  // Cut off at the end of the text; the remaining bytes are then decoded one by one.
  if (offset + static_cast<std::size_t>(length) > text.size()) {
    ++offset;
    return c_Replacement;
  }
  for (int i = 1; i < length; ++i) {
    const unsigned char next = byte(offset + static_cast<std::size_t>(i));
    if ((next & 0xC0) != 0x80) {
      // Only the lead is skipped, so C3 41 gives U+FFFD and then 'A'.
      ++offset;
      return c_Replacement;
    }
    // Each byte adds six bits: E2 82 AC goes 0x2, 0x82, 0x20AC.
    value = (value << 6) | (next & 0x3F);
  }
  // Overlong forms, surrogates and values past the last plane are malformed: one byte is skipped.
  if (value < minimum || value > 0x10FFFF || (value >= 0xD800 && value <= 0xDFFF)) {
    ++offset;
    return c_Replacement;
  }
  offset += static_cast<std::size_t>(length);
  return value;
}

void Utf8::Append(std::string& out, char32_t c) {
  // Replaced before the length is chosen, so such values take three bytes.
  if (c > 0x10FFFF || (c >= 0xD800 && c <= 0xDFFF)) c = c_Replacement;
  if (c < 0x80) {
    out.push_back(static_cast<char>(c));
  } else if (c < 0x800) {
    out.push_back(static_cast<char>(0xC0 | (c >> 6)));
    out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
  } else if (c < 0x10000) {
    out.push_back(static_cast<char>(0xE0 | (c >> 12)));
    out.push_back(static_cast<char>(0x80 | ((c >> 6) & 0x3F)));
    out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
  } else {
    out.push_back(static_cast<char>(0xF0 | (c >> 18)));
    out.push_back(static_cast<char>(0x80 | ((c >> 12) & 0x3F)));
    out.push_back(static_cast<char>(0x80 | ((c >> 6) & 0x3F)));
    out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
  }
}

std::u32string Utf8::Decode(std::string_view text) {
  std::u32string out;
  // Enough for any input, as a code point takes at least one byte.
  out.reserve(text.size());
  std::size_t offset = 0;
  while (offset < text.size()) out.push_back(Next(text, offset));
  return out;
}

std::string Utf8::Encode(std::u32string_view codePoints) {
  std::string out;
  out.reserve(codePoints.size());
  for (char32_t c : codePoints) Append(out, c);
  return out;
}

std::size_t Utf8::Length(std::string_view text) {
  std::size_t count = 0;
  std::size_t offset = 0;
  while (offset < text.size()) {
    Next(text, offset);
    ++count;
  }
  return count;
}

// For "aéb", index 2 gives byte offset 3.
std::size_t Utf8::OffsetOf(std::string_view text, std::size_t index) {
  std::size_t offset = 0;
  for (std::size_t i = 0; i < index && offset < text.size(); ++i) Next(text, offset);
  return offset;
}

}  // namespace engine
