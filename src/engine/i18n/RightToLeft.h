// RightToLeft: turns right-to-left text (Hebrew, Arabic, ...) from the logical order it is
// typed in into the visual order a left-to-right text renderer draws, with Arabic letters joined.
#pragma once

#include <string>
#include <string_view>

namespace engine {

class RightToLeft {
 public:
  // Reorders each line of `text` (lines split at '\n' stay in their order) with the Unicode
  // bidirectional algorithm, paragraph direction right-to-left, and shapes Arabic letters into
  // their joined forms. Digits stay Western and keep their left-to-right order ("123").
  // No line-length limit: a renderer that wraps the result wraps the visual string.
  static std::string Fix(std::string_view text);

  // Whether the text holds any strongly right-to-left letter (Fix leaves other text as it is).
  static bool HasRightToLeft(std::string_view text);

  // Whether a language code ("he", "ar", "fa-IR") names a language written right to left.
  static bool IsRightToLeftLanguage(std::string_view languageCode);
};

}  // namespace engine
