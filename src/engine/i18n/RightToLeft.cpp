/*
 * Converts logical text to visual order line by line, using FriBidi for the bidirectional
 * algorithm and Arabic shaping. Fix first looks for a strong right-to-left letter and returns
 * other text untouched. Otherwise it decodes to code points, passes each line to FixLine, which
 * appends its result to a common output, and encodes that output again.
 */
#include "engine/i18n/RightToLeft.h"

#include <fribidi.h>

#include <array>
#include <vector>

#include "engine/core/Utf8.h"

namespace engine {
namespace {

// Type AL covers Arabic letters and RTL the other right-to-left ones such as Hebrew, so both must
// be tested.
bool IsStrongRtl(char32_t c) {
  const FriBidiCharType type = fribidi_get_bidi_type(static_cast<FriBidiChar>(c));
  return type == FRIBIDI_TYPE_RTL || type == FRIBIDI_TYPE_AL;
}

void FixLine(std::u32string_view line, std::u32string& out) {
  if (line.empty()) return;
  const auto length = static_cast<FriBidiStrIndex>(line.size());
  // A working copy: shaping and reordering change it in place, while `line` keeps the original for
  // the failure paths.
  std::vector<FriBidiChar> logical(line.begin(), line.end());
  std::vector<FriBidiCharType> types(line.size());
  std::vector<FriBidiBracketType> brackets(line.size());
  std::vector<FriBidiLevel> levels(line.size());
  std::vector<FriBidiArabicProp> arabic(line.size());

  fribidi_get_bidi_types(logical.data(), length, types.data());
  // Needs the character types from the call above.
  fribidi_get_bracket_types(logical.data(), length, types.data(), brackets.data());
  FriBidiParType direction = FRIBIDI_PAR_RTL;
  const FriBidiLevel maxLevel =
      fribidi_get_par_embedding_levels_ex(types.data(), brackets.data(), length, &direction, levels.data());
  if (maxLevel == 0) {  // out of memory inside fribidi: leave the line as it is
    out.append(line);
    return;
  }
  // Shaping works on the logical string; mirroring swaps brackets inside right-to-left runs.
  fribidi_get_joining_types(logical.data(), length, arabic.data());
  fribidi_join_arabic(types.data(), length, levels.data(), arabic.data());
  fribidi_shape(FRIBIDI_FLAGS_DEFAULT | FRIBIDI_FLAGS_ARABIC, levels.data(), length, arabic.data(), logical.data());
  // Comes after shaping because joining depends on a letter's logical neighbours. Zero means
  // failure, and the untouched line is used instead.
  if (fribidi_reorder_line(FRIBIDI_FLAGS_DEFAULT, types.data(), length, 0, direction, levels.data(), logical.data(),
                           nullptr) == 0) {
    out.append(line);
    return;
  }
  // Shaping may have replaced a lam-alef pair by one ligature and a zero-width filler; drop it.
  for (FriBidiChar c : logical) {
    if (c == 0xFEFF) continue;
    out.push_back(static_cast<char32_t>(c));
  }
}

}  // namespace

// Apply it once only: the result is in visual order, and a second pass would reorder it again.
std::string RightToLeft::Fix(std::string_view text) {
  if (!HasRightToLeft(text)) return std::string(text);
  const std::u32string logical = Utf8::Decode(text);
  std::u32string visual;
  visual.reserve(logical.size());
  std::size_t start = 0;
  while (start <= logical.size()) {
    std::size_t end = logical.find(U'\n', start);
    if (end == std::u32string::npos) end = logical.size();
    std::u32string_view line(logical.data() + start, end - start);
    // A Windows line end stays at the end of its line.
    const bool carriageReturn = !line.empty() && line.back() == U'\r';
    if (carriageReturn) line.remove_suffix(1);
    // Lines are handled one at a time so that reordering cannot move text across a line break.
    FixLine(line, visual);
    if (carriageReturn) visual.push_back(U'\r');
    if (end == logical.size()) break;
    visual.push_back(U'\n');
    start = end + 1;
  }
  return Utf8::Encode(visual);
}

bool RightToLeft::HasRightToLeft(std::string_view text) {
  std::size_t offset = 0;
  while (offset < text.size()) {
    const char32_t c = Utf8::Next(text, offset);
    // No strong right-to-left character lies below U+0590, where the Hebrew block begins, so Latin
    // or Cyrillic text skips the type lookup.
    if (c >= 0x0590 && IsStrongRtl(c)) return true;
  }
  return false;
}

bool RightToLeft::IsRightToLeftLanguage(std::string_view code) {
  static constexpr std::array<std::string_view, 10> c_Codes = {"ar", "he", "iw", "fa", "ur",
                                                               "yi", "ps", "sd", "ug", "dv"};
  // Only the part before a region or script counts: "fa-IR" gives "fa". Without a separator the
  // whole code is used.
  const std::string_view base = code.substr(0, code.find_first_of("-_"));
  for (auto c : c_Codes) {
    if (base.size() == c.size()) {
      bool same = true;
      for (std::size_t i = 0; i < c.size(); ++i) {
        // Lowers ASCII letters by hand, independent of the C locale, so "HE" matches "he".
        const char lower = (base[i] >= 'A' && base[i] <= 'Z') ? static_cast<char>(base[i] - 'A' + 'a') : base[i];
        if (lower != c[i]) same = false;
      }
      if (same) return true;
    }
  }
  return false;
}

}  // namespace engine
