#include "engine/platform/Utf8Text.h"

#include "engine/core/Utf8.h"

namespace engine {

bool Utf8Text::IsValid(std::string_view text) {
  std::size_t at = 0;
  while (at < text.size()) {
    const std::size_t before = at;
    const char32_t cp = Utf8::Next(text, at);
    // A real U+FFFD in the text takes three bytes; a malformed sequence takes one.
    if (cp == Utf8::c_Replacement && at - before == 1) return false;
  }
  return true;
}

std::string Utf8Text::Sanitise(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  std::size_t at = 0;
  while (at < text.size()) Utf8::Append(out, Utf8::Next(text, at));
  return out;
}

std::string Utf8Text::Truncate(std::string_view text, std::size_t maxCodePoints) {
  std::size_t at = 0;
  for (std::size_t count = 0; count < maxCodePoints && at < text.size(); ++count) Utf8::Next(text, at);
  return std::string(text.substr(0, at));
}

char32_t Utf8Text::ToLower(char32_t cp) {
  if (cp >= 'A' && cp <= 'Z') return cp + 32;
  if (cp < 0xC0) return cp;
  if ((cp >= 0xC0 && cp <= 0xDE && cp != 0xD7)) return cp + 32;
  if (cp >= 0x100 && cp <= 0x17F) {
    // Latin Extended-A pairs capitals and small letters; the run 0x139..0x148 and 0x179..0x17E
    // puts the capital on the odd code point.
    if (cp == 0x130) return 'i';
    if (cp == 0x178) return 0xFF;
    const bool oddCapitals = (cp >= 0x139 && cp <= 0x148) || (cp >= 0x179 && cp <= 0x17E);
    if (oddCapitals) return (cp % 2 == 1) ? cp + 1 : cp;
    if (cp == 0x138 || cp == 0x149 || cp == 0x17F) return cp;
    return (cp % 2 == 0) ? cp + 1 : cp;
  }
  if (cp >= 0x391 && cp <= 0x3AB && cp != 0x3A2) return cp + 32;  // Greek
  if (cp >= 0x410 && cp <= 0x42F) return cp + 32;                 // Cyrillic А..Я
  if (cp >= 0x400 && cp <= 0x40F) return cp + 80;                 // Cyrillic Ѐ..Џ
  return cp;
}

std::string Utf8Text::ToLower(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  std::size_t at = 0;
  while (at < text.size()) {
    const std::size_t before = at;
    const char32_t cp = Utf8::Next(text, at);
    if (cp == Utf8::c_Replacement && at - before == 1) {
      out += text[before];  // malformed bytes pass through unchanged
    } else {
      Utf8::Append(out, ToLower(cp));
    }
  }
  return out;
}

}  // namespace engine
