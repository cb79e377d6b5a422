/*
 * Fills numbered placeholders in a text with values, in one pass over the pattern. Format copies
 * plain characters, resolves doubled braces, and hands whatever follows the colon to AppendTo of
 * the chosen value. AppendTo tries the letter formats, then a digit pattern, and falls back to the
 * value's plain form, so a bad format ends in plain output. The helpers only build digit strings
 * and keep no state.
 */
#include "engine/i18n/TextFormat.h"

#include <fmt/format.h>

#include <cmath>
#include <vector>

namespace engine {
namespace {

// "1234567" → "1,234,567" (digits only; a sign or decimals are kept around it by the caller).
std::string GroupThousands(std::string_view digits) {
  std::string out;
  const std::size_t n = digits.size();
  for (std::size_t i = 0; i < n; ++i) {
    // A comma goes in wherever the number of digits still to come is a multiple of three. For
    // 1234567, n is 7, so commas land at i = 1 and i = 4.
    if (i > 0 && (n - i) % 3 == 0) out.push_back(',');
    out.push_back(digits[i]);
  }
  return out;
}

// Fixed decimals with optional thousands groups, culture-free.
std::string Fixed(double value, int decimals, bool group) {
  std::string text = fmt::format("{:.{}f}", value, decimals);
  if (!group) return text;
  // The sign is split off so that grouping does not count it as a digit: -123456.5 becomes -,
  // 123456 and .5, then -123,456.5.
  std::size_t start = (!text.empty() && text[0] == '-') ? 1 : 0;
  std::size_t dot = text.find('.');
  if (dot == std::string::npos) dot = text.size();
  return text.substr(0, start) + GroupThousands(std::string_view(text).substr(start, dot - start)) + text.substr(dot);
}

bool ParseCount(std::string_view digits, int& out) {
  if (digits.empty()) {
    // -1 means that no count was written: F and N then use two decimals, and D adds no padding.
    out = -1;
    return true;
  }
  if (digits.size() > 2) return false;
  out = 0;
  for (char c : digits) {
    if (c < '0' || c > '9') return false;
    out = out * 10 + (c - '0');
  }
  return true;
}

// "0.00", "#,##0.0", "000": minimum integer digits, decimals (the number of 0/# after the dot,
// trailing # dropped when zero) and grouping. False when the format is not such a pattern.
bool NumberPattern(std::string_view format, double value, std::string& out) {
  int minInteger = 0;
  int zeroDecimals = 0;
  int hashDecimals = 0;
  bool afterDot = false;
  bool group = false;
  for (char c : format) {
    if (c == '.') {
      if (afterDot) return false;
      afterDot = true;
    } else if (c == ',') {
      if (afterDot) return false;
      group = true;
    } else if (c == '0') {
      afterDot ? ++zeroDecimals : ++minInteger;
    } else if (c == '#') {
      if (afterDot) ++hashDecimals;
    } else {
      return false;
    }
  }
  // Rounds to the most decimals the pattern allows; the optional ones are trimmed below. With
  // 0.0#, 2.5 becomes 2.50 and then 2.5, while 2 stops at 2.0.
  std::string text = Fixed(std::fabs(value), zeroDecimals + hashDecimals, false);
  if (hashDecimals > 0) {
    const std::size_t dot = text.find('.');
    std::size_t keep = text.size();
    while (keep > dot + 1 + static_cast<std::size_t>(zeroDecimals) && text[keep - 1] == '0') --keep;
    text.resize(keep);
    if (text.back() == '.') text.pop_back();
  }
  std::size_t dot = text.find('.');
  if (dot == std::string::npos) dot = text.size();
  std::string integer = text.substr(0, dot);
  // Without a 0 before the dot, a zero whole part vanishes: #.00 writes 0.5 as .50.
  if (integer == "0" && minInteger == 0) integer.clear();
  while (static_cast<int>(integer.size()) < minInteger) integer.insert(integer.begin(), '0');
  // Grouping follows the padding so that added zeros are grouped too: 0,000 writes 7 as 0,007.
  if (group) integer = GroupThousands(integer);
  // "-0.00" reads oddly: a value that rounds to zero has no sign.
  const bool negative = value < 0 && text.find_first_not_of("0.") != std::string::npos;
  out += (negative ? "-" : "") + integer + text.substr(dot);
  return true;
}

}  // namespace

void FormatArg::AppendTo(std::string& out, std::string_view format) const {
  if (m_kind == e_Kind::Text) {
    out += m_text;
    return;
  }
  const double number = m_kind == e_Kind::Integer ? static_cast<double>(m_integer) : m_real;
  if (!format.empty()) {
    const char kind = static_cast<char>(format[0] & ~0x20);  // upper case
    int count = -1;
    if ((kind == 'D' || kind == 'F' || kind == 'N') && ParseCount(format.substr(1), count)) {
      if (kind == 'D') {
        if (m_kind == e_Kind::Integer) {
          // Negating in unsigned arithmetic also covers the lowest 64-bit value, whose magnitude
          // does not fit the signed type.
          const std::uint64_t magnitude =
              m_integer < 0 ? 0 - static_cast<std::uint64_t>(m_integer) : static_cast<std::uint64_t>(m_integer);
          std::string digits = std::to_string(magnitude);
          while (static_cast<int>(digits.size()) < count) digits.insert(digits.begin(), '0');
          if (m_integer < 0) out.push_back('-');
          out += digits;
          return;
        }
        // D is for whole numbers only; other values fall through to their plain form.
      } else {
        out += Fixed(number, count < 0 ? 2 : count, kind == 'N');
        return;
      }
    } else if (NumberPattern(format, number, out)) {
      return;
    }
  }
  // Reached with an empty format or one that nothing accepted. NumberPattern leaves out untouched
  // when it fails, so no partial text precedes the plain form.
  if (m_kind == e_Kind::Integer) {
    out += std::to_string(m_integer);
  } else if (m_single) {
    out += fmt::format("{}", static_cast<float>(m_real));
  } else {
    out += fmt::format("{}", m_real);
  }
}

std::string TextFormat::Format(std::string_view pattern, std::initializer_list<FormatArg> args) {
  const FormatArg* values = args.begin();
  const std::size_t count = args.size();
  std::string out;
  out.reserve(pattern.size() + 16 * count);
  std::size_t i = 0;
  while (i < pattern.size()) {
    const char c = pattern[i];
    if (c == '}') {
      // "}}" is one brace; a lone one is copied.
      out.push_back('}');
      i += (i + 1 < pattern.size() && pattern[i + 1] == '}') ? 2 : 1;
      continue;
    }
    if (c != '{') {
      out.push_back(c);
      ++i;
      continue;
    }
    if (i + 1 < pattern.size() && pattern[i + 1] == '{') {
      out.push_back('{');
      i += 2;
      continue;
    }
    // "{digits[:format]}" with a value behind it is a placeholder; anything else is text.
    const std::size_t close = pattern.find('}', i + 1);
    bool replaced = false;
    if (close != std::string_view::npos) {
      const std::string_view inside = pattern.substr(i + 1, close - i - 1);
      const std::size_t colon = inside.find(':');
      const std::string_view indexText = inside.substr(0, colon);
      std::size_t index = 0;
      // Six digits at most keep the index from overflowing. An opening brace inside means the
      // close belongs to a later placeholder: in {0:{1} the first brace is copied and {1} is
      // filled.
      bool valid = !indexText.empty() && indexText.size() <= 6 && inside.find('{') == std::string_view::npos;
      for (char d : indexText) {
        if (d < '0' || d > '9') {
          valid = false;
          break;
        }
        index = index * 10 + static_cast<std::size_t>(d - '0');
      }
      if (valid && index < count) {
        // The value goes straight to out and scanning resumes after the close, so braces inside a
        // value are never read as placeholders.
        values[index].AppendTo(out, colon == std::string_view::npos ? std::string_view() : inside.substr(colon + 1));
        i = close + 1;
        replaced = true;
      }
    }
    if (!replaced) {
      out.push_back('{');
      ++i;
    }
  }
  return out;
}

}  // namespace engine
