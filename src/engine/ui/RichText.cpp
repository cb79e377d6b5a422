/*
 * Turns tagged label text into a flat list of styled characters in one forward pass. Parse decodes
 * the text, follows the open tags in a local style record and stamps the style in force on every
 * character it appends. SplitTag cuts a tag body into name and value, and ParseColor and ParseSize
 * check the value. A body that any of them turns down is shown as plain text. Escape writes text
 * that Parse gives back unchanged, and StripTags runs Parse and keeps only the character codes.
 */
#include "engine/ui/RichText.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdlib>
#include <string>

#include "engine/core/Utf8.h"

namespace engine {
namespace {

struct NamedColor {
  std::string_view name;
  Color32 color;
};

// Names must be lower case here, because ParseColor lowers the tag's value before it compares.
constexpr std::array<NamedColor, 22> c_Names = {{
    {"aqua", {0, 255, 255}},    {"black", {0, 0, 0}},      {"blue", {0, 0, 255}},          {"brown", {165, 42, 42}},
    {"cyan", {0, 255, 255}},    {"darkblue", {0, 0, 160}}, {"fuchsia", {255, 0, 255}},     {"green", {0, 128, 0}},
    {"grey", {128, 128, 128}},  {"gray", {128, 128, 128}}, {"lightblue", {173, 216, 230}}, {"lime", {0, 255, 0}},
    {"magenta", {255, 0, 255}}, {"maroon", {128, 0, 0}},   {"navy", {0, 0, 128}},          {"olive", {128, 128, 0}},
    {"orange", {255, 165, 0}},  {"purple", {128, 0, 128}}, {"red", {255, 0, 0}},           {"silver", {192, 192, 192}},
    {"white", {255, 255, 255}}, {"yellow", {255, 255, 0}},
}};

// Changes ASCII capitals only and narrows the rest to a char, so callers pass values that already
// fit in one byte.
char Lower(char32_t c) { return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : static_cast<char>(c); }

// The tag's name (lower case) and value; false when `inside` cannot be a tag (non-ASCII, empty).
bool SplitTag(std::u32string_view inside, std::string& name, std::string& value, bool& closing) {
  closing = !inside.empty() && inside[0] == U'/';
  if (closing) inside.remove_prefix(1);
  const std::size_t equals = inside.find(U'=');
  // With no '=' the search gives npos, and substr then takes the whole body as the name.
  std::u32string_view namePart = inside.substr(0, equals);
  if (namePart.empty()) return false;
  name.clear();
  for (char32_t c : namePart) {
    // A space in the name rules the tag out, so "a < b > c" stays readable text; "<b >" is text
    // too.
    if (c > 0x7F || c == U' ') return false;
    name.push_back(Lower(c));
  }
  value.clear();
  if (equals != std::u32string_view::npos) {
    std::u32string_view v = inside.substr(equals + 1);
    // The length test keeps a single quote mark from counting as both the opening and the closing
    // one.
    if (v.size() >= 2 && (v.front() == U'"' || v.front() == U'\'') && v.back() == v.front()) {
      v = v.substr(1, v.size() - 2);
    }
    for (char32_t c : v) {
      if (c > 0x7F) return false;
      value.push_back(static_cast<char>(c));
    }
  }
  return true;
}

bool ParseColor(const std::string& value, Color32& out) {
  if (!value.empty() && value[0] == '#') {
    Color color;
    if (!Color::TryParseHtmlString(value, color)) return false;
    out = Color32(color);
    return true;
  }
  std::string lower;
  // Going through unsigned char keeps a negative char from widening into a huge code point.
  for (char c : value) lower.push_back(Lower(static_cast<unsigned char>(c)));
  for (const auto& named : c_Names) {
    if (named.name == lower) {
      out = named.color;
      return true;
    }
  }
  return false;
}

// "30", "+4", "-4", "150%" relative to the size in force; false for anything else.
bool ParseSize(const std::string& value, float current, float& out) {
  if (value.empty()) return false;
  const bool relative = value[0] == '+' || value[0] == '-';
  const bool percent = value.back() == '%';
  // Drops the sign and the percent mark: "-4" leaves "4" and "150%" leaves "150". A lone "+" or
  // "%" leaves nothing and is refused below.
  const std::string number = value.substr(relative ? 1 : 0, value.size() - (relative ? 1 : 0) - (percent ? 1 : 0));
  // Only digits and dots get through, since strtof alone would also take exponents, hex, "inf" or
  // a second sign.
  if (number.empty() || number.find_first_not_of("0123456789.") != std::string::npos) return false;
  char* end = nullptr;
  const float n = std::strtof(number.c_str(), &end);
  // "1.2.3" stops strtof at the second dot, so the leftover text makes the value invalid.
  if (!end || *end != '\0') return false;
  if (percent) {
    if (relative) return false;
    out = current * n / 100.0f;
  } else if (relative) {
    out = current + (value[0] == '-' ? -n : n);
  } else {
    out = n;
  }
  // A run of digits can overflow to infinity, and a tower of "+4" tags grows without end: the
  // font would be asked for glyphs of any size. Clamp to what a screen can show.
  if (std::isnan(out)) return false;
  // The lower bound matters as well: "-30" at size 20 gives -10, which becomes 1.
  out = std::clamp(out, 1.0f, RichText::c_MaxSize);
  return true;
}

}  // namespace

// Appends to `out` without clearing it. The label's own bold and italic are OR-ed with the tags',
// so a closing tag can't switch them off.
void RichText::Parse(std::string_view text, float baseSize, bool bold, bool italic, bool parseTags,
                     std::vector<RichChar>& out) {
  // Decoding comes first so that `i`, and with it each `source`, counts code points and not bytes.
  const std::u32string codes = Utf8::Decode(text);
  // Bold and italic are depths, so "<b><b>" needs two closing tags. Colours and sizes are stacks
  // whose last entry is in force.
  struct Style {
    int bold = 0;
    int italic = 0;
    std::vector<Color32> colors;
    std::vector<float> sizes;
  } style;
  std::string name;
  std::string value;
  // The next '>' and '<' after the current '<'. Both only move forward, so a label of many
  // '<' (with or without a '>' far behind them) is read in one pass, not once per '<'.
  std::size_t close = 0;
  std::size_t nextOpen = 0;
  for (std::size_t i = 0; i < codes.size(); ++i) {
    const char32_t c = codes[i];
    if (parseTags && c == U'<') {
      // A position is searched again only once `i` has reached it. npos is kept for good, as a
      // search that ran to the end leaves nothing to find later.
      if (close != std::u32string::npos && close <= i) close = codes.find(U'>', i + 1);
      if (nextOpen != std::u32string::npos && nextOpen <= i) nextOpen = codes.find(U'<', i + 1);
      bool closing = false;
      // The shortest tag body wins: "<<b>" is a '<' and then a tag.
      if (close != std::u32string::npos && (nextOpen == std::u32string::npos || nextOpen > close) &&
          SplitTag(std::u32string_view(codes).substr(i + 1, close - i - 1), name, value, closing)) {
        bool known = true;
        // Relative sizes build on the innermost open size: from a base of 20, two nested
        // "<size=+4>" give 28.
        const float currentSize = style.sizes.empty() ? baseSize : style.sizes.back();
        if (name == "lt" && value.empty() && !closing) {
          RichChar rc;
          rc.code = U'<';
          rc.source = static_cast<std::uint32_t>(i);
          rc.size = currentSize;
          rc.hasColor = !style.colors.empty();
          if (rc.hasColor) rc.color = style.colors.back();
          rc.bold = bold || style.bold > 0;
          rc.italic = italic || style.italic > 0;
          out.push_back(rc);
          // Leaves `i` on the '>', and the loop's increment then steps past it.
          i = close;
          continue;
        } else if (name == "b" && value.empty()) {
          // The depth stops at zero; a stray "</b>" would otherwise cancel the next "<b>".
          closing ? (style.bold = style.bold > 0 ? style.bold - 1 : 0) : ++style.bold;
        } else if (name == "i" && value.empty()) {
          closing ? (style.italic = style.italic > 0 ? style.italic - 1 : 0) : ++style.italic;
        } else if (name == "color") {
          Color32 color;
          if (closing && value.empty()) {
            // With nothing open the tag still counts as known, so it vanishes instead of being
            // shown.
            if (!style.colors.empty()) style.colors.pop_back();
          } else if (!closing && ParseColor(value, color)) {
            style.colors.push_back(color);
          } else {
            known = false;
          }
        } else if (name == "size") {
          float size = 0.0f;
          if (closing && value.empty()) {
            if (!style.sizes.empty()) style.sizes.pop_back();
          } else if (!closing && ParseSize(value, currentSize, size)) {
            style.sizes.push_back(size);
          } else {
            known = false;
          }
        } else {
          known = false;
        }
        if (known) {
          i = close;
          continue;
        }
      }
    }
    // Reached by plain characters and by a '<' that starts no tag. Only that '<' is added; the
    // rest of the failed tag is read as ordinary text on the next turns.
    RichChar rc;
    rc.code = c;
    rc.source = static_cast<std::uint32_t>(i);
    rc.size = style.sizes.empty() ? baseSize : style.sizes.back();
    rc.hasColor = !style.colors.empty();
    if (rc.hasColor) rc.color = style.colors.back();
    rc.bold = bold || style.bold > 0;
    rc.italic = italic || style.italic > 0;
    out.push_back(rc);
  }
}

std::string RichText::Escape(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  for (char c : text) {
    // Testing single bytes is enough, because in UTF-8 no byte of a multi-byte character equals
    // '<'.
    if (c == '<') {
      out += "<lt>";
    } else {
      out.push_back(c);
    }
  }
  return out;
}

std::u32string RichText::StripTags(std::string_view text) {
  std::vector<RichChar> chars;
  // The size and style passed here are placeholders, as only the codes are kept. "<lt>" comes back
  // as '<'.
  Parse(text, 1.0f, false, false, true, chars);
  std::u32string out;
  out.reserve(chars.size());
  for (const auto& c : chars) out.push_back(c.code);
  return out;
}

}  // namespace engine
