// RichText: splits a label's text into characters with their style, reading the tags
//   <b>…</b>  <i>…</i>  <color=#rrggbb>…</color> (also #rrggbbaa, #rgb and names such as "red")
//   <size=30>…</size>  <size=+4>  <size=-4>  <size=150%>
// and <lt>, which shows a '<' (what Escape writes for every '<' of text that must show as is).
// Tags nest; a tag left open runs to the end; a closing tag with nothing open is dropped.
// Anything that is not one of these tags (unknown names, bad values, a '<' with no '>') is
// shown as the text it is. Labels may come from outside (names, server answers): parsing is
// linear in the text whatever it holds.
#pragma once

#include <cstdint>
#include <string_view>
#include <vector>

#include "engine/math/Color.h"

namespace engine {

struct RichChar {
  char32_t code = 0;
  std::uint32_t source = 0;  // index of the code point in the text it came from
  float size = 0.0f;         // font size
  Color32 color;             // valid when hasColor; otherwise the label's colour
  bool hasColor = false;
  bool bold = false;
  bool italic = false;
};

class RichText {
 public:
  // The largest size a <size> tag can set (larger values are clamped to it).
  static constexpr float c_MaxSize = 1000.0f;

  // Appends the characters of UTF-8 `text` to `out`. Without `parseTags` every character is
  // plain text in the base style.
  static void Parse(std::string_view text, float baseSize, bool bold, bool italic, bool parseTags,
                    std::vector<RichChar>& out);
  // `text` with every '<' written as <lt>: a label with tags shows it exactly as it is, tags
  // and all, and nothing in it can restyle the text after it.
  static std::string Escape(std::string_view text);
  // The text without its tags (what Parse would show).
  static std::u32string StripTags(std::string_view text);
};

}  // namespace engine
