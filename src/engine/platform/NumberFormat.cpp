/*
 * Formats numbers as text from a standard letter format or a custom digit pattern, and parses text
 * back into numbers. Each Format overload settles its special cases first, hexadecimal for
 * integers and NaN or infinity for floating point, then turns the value into a Decimal, a string
 * of digits with a power of ten. FormatDecimal picks the standard or the custom path, and both
 * round on those decimal digits, so binary fractions play no part after the conversion. An
 * unsupported format gives an empty optional. Parsing is separate and rests on from_chars.
 */
#include "engine/platform/NumberFormat.h"

#include <charconv>
#include <cmath>
#include <cstdlib>
#include <vector>

namespace engine {
namespace {

// The largest precision accepted. One more than this serves as the mark for "too large", which
// FormatStandard and the hexadecimal path refuse.
constexpr int c_MaxPrecision = 99;

// A number as its significant decimal digits: value = d0.d1d2... × 10^exponent.
struct Decimal {
  bool negative = false;
  // The exponent belongs to the first digit, so the length of the string does not give the size of
  // the number. 1234.5 is "12345" with exponent 3, 1200 is "12" with exponent 3, and 0.05 is "5"
  // with exponent -2.
  std::string digits;  // no leading or trailing zeros; empty for zero
  int exponent = 0;

  bool IsZero() const { return digits.empty(); }
};

// Dropping the zeros does not change the value, because the exponent counts from the first digit.
// Zero ends with exponent 0 but may keep its negative flag, which is why the writers test IsZero
// before putting a minus.
void TrimTrailingZeros(Decimal& d) {
  while (!d.digits.empty() && d.digits.back() == '0') d.digits.pop_back();
  if (d.digits.empty()) d.exponent = 0;
}

// Parses the "d.ddde±xx" of to_chars in scientific form.
Decimal FromScientific(std::string_view text) {
  // For example "1.2345e+03" becomes digits "12345" with exponent 3.
  Decimal d;
  std::size_t at = 0;
  if (at < text.size() && text[at] == '-') {
    d.negative = true;
    ++at;
  }
  for (; at < text.size() && text[at] != 'e'; ++at) {
    if (text[at] != '.') d.digits += text[at];
  }
  if (at < text.size()) {
    int exponent = 0;
    const char* first = text.data() + at + 1;
    // from_chars accepts a leading minus but not a plus, so the plus is stepped over.
    if (*first == '+') ++first;
    std::from_chars(first, text.data() + text.size(), exponent);
    d.exponent = exponent;
  }
  // Leading zeros only occur for zero itself.
  std::size_t lead = 0;
  while (lead < d.digits.size() && d.digits[lead] == '0') ++lead;
  // "0e+00" loses its only digit here and so becomes the empty string that stands for zero.
  d.digits.erase(0, lead);
  TrimTrailingZeros(d);
  return d;
}

template <typename F>
Decimal FromFloating(F value) {
  char buffer[64];
  // Without a precision, to_chars writes the fewest digits that read back as the same F, so 0.1f
  // gives "1" and not the longer digits it would have as a double. Such output fits easily in the
  // buffer.
  auto result = std::to_chars(buffer, buffer + sizeof(buffer), value, std::chars_format::scientific);
  Decimal d = FromScientific(std::string_view(buffer, static_cast<std::size_t>(result.ptr - buffer)));
  // Negative zero loses its sign here, so it never prints as "-0".
  d.negative = std::signbit(value) && !d.IsZero();
  return d;
}

Decimal FromUnsigned(std::uint64_t magnitude, bool negative) {
  Decimal d;
  if (magnitude == 0) return d;
  d.digits = std::to_string(magnitude);
  // Must be taken before trimming: 1500 has four digits and so exponent 3, and only then becomes
  // "15".
  d.exponent = static_cast<int>(d.digits.size()) - 1;
  d.negative = negative;
  TrimTrailingZeros(d);
  return d;
}

Decimal FromSigned(std::int64_t value) {
  // Negated as unsigned, since the smallest int64 has no positive counterpart and negating it as
  // signed would overflow.
  const std::uint64_t magnitude = value < 0 ? 0 - static_cast<std::uint64_t>(value) : static_cast<std::uint64_t>(value);
  return FromUnsigned(magnitude, value < 0);
}

// Keeps `keep` significant digits, rounding half away from zero.
void RoundSignificant(Decimal& d, int keep) {
  if (d.IsZero() || keep >= static_cast<int>(d.digits.size())) return;
  // A negative count means that even the place before the first digit is too small to matter. 0.04
  // to no decimals asks for -1 digits and becomes zero.
  if (keep < 0) {
    d.digits.clear();
    d.exponent = 0;
    return;
  }
  // The first dropped digit decides alone. keep may be 0: 0.7 to no decimals drops its '7', leaves
  // no digits, and the carry below then makes it 1.
  const bool up = d.digits[static_cast<std::size_t>(keep)] >= '5';
  d.digits.resize(static_cast<std::size_t>(keep));
  if (up) {
    int i = keep - 1;
    while (i >= 0 && d.digits[static_cast<std::size_t>(i)] == '9') d.digits[static_cast<std::size_t>(i--)] = '0';
    // The carry ran past the first digit, so the number gains a place. 9.996 to three digits turns
    // "999" into "1000" with exponent 1, which is 10.
    if (i < 0) {
      d.digits.insert(d.digits.begin(), '1');
      ++d.exponent;
    } else {
      ++d.digits[static_cast<std::size_t>(i)];
    }
  }
  TrimTrailingZeros(d);
}

void RoundDecimals(Decimal& d, int decimals) {
  // exponent + 1 digits stand before the point, to which the decimals are added: 1234.567 to two
  // decimals keeps 3 + 2 + 1 = 6 digits and gives 1234.57. For numbers below one the sum may be
  // zero or negative.
  if (!d.IsZero()) RoundSignificant(d, d.exponent + decimals + 1);
}

// The digit that stands at 10^power. In 1234.5 power 0 is index 3, the '4'. Places outside the
// stored digits read as '0', which gives back the zeros that trimming removed.
char DigitAt(const Decimal& d, int power) {
  const int index = d.exponent - power;
  if (index < 0 || index >= static_cast<int>(d.digits.size())) return '0';
  return d.digits[static_cast<std::size_t>(index)];
}

// Digits of the whole part; "0" below one.
std::string IntegerDigits(const Decimal& d) {
  if (d.IsZero() || d.exponent < 0) return "0";
  std::string out;
  for (int power = d.exponent; power >= 0; --power) out += DigitAt(d, power);
  return out;
}

std::string FractionDigits(const Decimal& d, int count) {
  std::string out;
  for (int k = 1; k <= count; ++k) out += DigitAt(d, -k);
  return out;
}

std::string Group(const std::string& digits) {
  std::string out;
  for (std::size_t i = 0; i < digits.size(); ++i) {
    out += digits[i];
    const std::size_t right = digits.size() - 1 - i;
    // A comma follows a digit when a positive multiple of three digits remains to its right:
    // "1234567" becomes "1,234,567".
    if (right > 0 && right % 3 == 0) out += ',';
  }
  return out;
}

// Does not round: digits past the requested decimals are simply left out, so callers round first.
// A number rounded to zero loses its minus, so -0.001 to two decimals prints "0.00".
std::string Fixed(const Decimal& d, int decimals, bool grouped) {
  std::string out = d.negative && !d.IsZero() ? "-" : "";
  const std::string whole = IntegerDigits(d);
  out += grouped ? Group(whole) : whole;
  if (decimals > 0) out += "." + FractionDigits(d, decimals);
  return out;
}

// A negative exponent shows its sign in every case; alwaysSign only adds the plus. Exponent 5 with
// three digits is "E+005".
std::string ExponentText(int exponent, int minDigits, bool alwaysSign, char letter) {
  std::string out(1, letter);
  if (exponent < 0) {
    out += '-';
  } else if (alwaysSign) {
    out += '+';
  }
  std::string digits = std::to_string(std::abs(exponent));
  if (static_cast<int>(digits.size()) < minDigits)
    digits.insert(0, static_cast<std::size_t>(minDigits) - digits.size(), '0');
  return out + digits;
}

// d0[.d1d2...]E±xx with the digits as they are.
std::string Scientific(const Decimal& d, int fractionDigits, int minExponentDigits, char letter) {
  std::string out = d.negative && !d.IsZero() ? "-" : "";
  out += d.IsZero() ? '0' : d.digits[0];
  if (fractionDigits > 0) {
    out += '.';
    for (int k = 1; k <= fractionDigits; ++k) {
      // Places beyond the stored digits are filled with zeros, so 1200 with six places prints as
      // "1.200000E+003".
      out += k < static_cast<int>(d.digits.size()) ? d.digits[static_cast<std::size_t>(k)] : '0';
    }
  }
  return out + ExponentText(d.IsZero() ? 0 : d.exponent, minExponentDigits, true, letter);
}

// Shortest digits as they stand, fixed between 1E-05 and 1E+15, else scientific.
std::string General(const Decimal& d, int scientificFrom, char letter) {
  if (d.IsZero()) return "0";
  if (d.exponent >= -5 && d.exponent < scientificFrom) {
    // Just enough decimals to show every stored digit: 1234.5 needs 5 - 1 - 3 = 1. For 1500 the
    // sum is -2, which the max turns into none.
    const int decimals = std::max(0, static_cast<int>(d.digits.size()) - 1 - d.exponent);
    return Fixed(d, decimals, false);
  }
  return Scientific(d, static_cast<int>(d.digits.size()) - 1, 2, letter);
}

// --- Standard formats --------------------------------------------------------------------

struct Standard {
  char letter = 0;
  int precision = -1;  // -1: none given
};

// A letter followed by up to two digits; anything else is a custom pattern.
std::optional<Standard> ParseStandard(std::string_view format) {
  if (format.empty() || !std::isalpha(static_cast<unsigned char>(format[0]))) return std::nullopt;
  Standard s{format[0], -1};
  if (format.size() == 1) return s;
  for (std::size_t i = 1; i < format.size(); ++i) {
    // One character that is not a digit makes the whole text a pattern, even if it begins with a
    // letter.
    if (!std::isdigit(static_cast<unsigned char>(format[i]))) return std::nullopt;
  }
  int precision = 0;
  auto [end, error] = std::from_chars(format.data() + 1, format.data() + format.size(), precision);
  // More digits than an int can hold are marked as too large, so the format is refused later and
  // not taken for a custom pattern.
  if (error != std::errc() || end != format.data() + format.size()) precision = c_MaxPrecision + 1;
  s.precision = precision;
  return s;
}

// Any other letter, alone or with digits, makes FormatDecimal give up. X is in the list, but only
// the integer overloads write it; a floating value with X ends in the default case of
// FormatStandard.
bool IsStandardLetter(char c) { return std::string_view("CcDdEeFfGgNnPpRrXx").find(c) != std::string_view::npos; }

// Takes the number by value, as the cases round and shift it in place.
std::optional<std::string> FormatStandard(Decimal d, bool isInteger, const Standard& s) {
  if (s.precision > c_MaxPrecision) return std::nullopt;
  const char upper = static_cast<char>(std::toupper(static_cast<unsigned char>(s.letter)));
  switch (upper) {
    case 'D': {
      if (!isInteger) return std::nullopt;
      std::string digits = IntegerDigits(d);
      // The precision counts digits without the sign: -42 with D5 is "-00042".
      if (s.precision > static_cast<int>(digits.size()))
        digits.insert(0, static_cast<std::size_t>(s.precision) - digits.size(), '0');
      return (d.negative ? "-" : "") + digits;
    }
    case 'F':
    case 'N': {
      const int decimals = s.precision < 0 ? 2 : s.precision;
      RoundDecimals(d, decimals);
      return Fixed(d, decimals, upper == 'N');
    }
    case 'P': {
      const int decimals = s.precision < 0 ? 2 : s.precision;
      // Multiplies by 100 by moving the exponent, before rounding so that the decimals count in
      // the percentage: 0.1234 becomes "12.34 %". Zero has to keep exponent 0.
      if (!d.IsZero()) d.exponent += 2;
      RoundDecimals(d, decimals);
      return Fixed(d, decimals, true) + " %";
    }
    case 'C': {
      const int decimals = s.precision < 0 ? 2 : s.precision;
      RoundDecimals(d, decimals);
      std::string text = Fixed(d, decimals, true);
      // The minus goes in front of the currency sign and not between it and the number. Fixed
      // writes at least one digit, so text[0] exists.
      return text[0] == '-' ? "-\u00A4" + text.substr(1) : "\u00A4" + text;
    }
    case 'E': {
      const int decimals = s.precision < 0 ? 6 : s.precision;
      // One digit stands before the point, hence the extra one: 1234.5678 with E2 gives
      // "1.23E+003".
      RoundSignificant(d, decimals + 1);
      return Scientific(d, decimals, 3, s.letter == 'e' ? 'e' : 'E');
    }
    case 'G': {
      const char letter = s.letter == 'g' ? 'e' : 'E';
      // No precision, or G0, means all digits. Integers are written out in full, while floating
      // values turn scientific from 1E+15.
      if (s.precision <= 0) return isInteger ? Fixed(d, 0, false) : General(d, 15, letter);
      RoundSignificant(d, s.precision);
      if (d.IsZero()) return "0";
      // The precision is also the limit for plain notation: 1234.5 with G3 has exponent 3, which
      // is not below 3, so it prints as "1.23E+03".
      if (d.exponent >= -5 && d.exponent < s.precision) return General(d, s.precision, letter);
      return Scientific(d, static_cast<int>(d.digits.size()) - 1, 2, letter);
    }
    case 'R':
      return isInteger ? Fixed(d, 0, false) : General(d, 15, 'E');
    default:
      return std::nullopt;
  }
}

// --- Custom patterns ---------------------------------------------------------------------

struct Token {
  enum class e_Kind { Literal, Zero, Hash, Point, Comma, Percent, PerMille, Exponent };
  e_Kind kind = e_Kind::Literal;
  std::string text;         // Literal
  char letter = 'E';        // Exponent
  bool alwaysSign = false;  // Exponent "E+"
  int exponentDigits = 0;   // Exponent: the '0's after it

  static Token Of(e_Kind kind) {
    Token t;
    t.kind = kind;
    return t;
  }
};

// Splits at semicolons outside quotes and escapes. The result has one to three views into the
// format, so the caller can rely on sections[0]. After two splits a further ';' stays in the third
// section as ordinary text.
std::vector<std::string_view> SplitSections(std::string_view format) {
  std::vector<std::string_view> sections;
  std::size_t start = 0;
  char quote = 0;
  for (std::size_t i = 0; i < format.size(); ++i) {
    const char c = format[i];
    if (quote) {
      if (c == quote) quote = 0;
    } else if (c == '\\') {
      // Skips the escaped character, so that an escaped quote or semicolon has no effect here.
      ++i;
    } else if (c == '\'' || c == '"') {
      quote = c;
    } else if (c == ';' && sections.size() < 2) {
      sections.push_back(format.substr(start, i - start));
      start = i + 1;
    }
  }
  sections.push_back(format.substr(start));
  return sections;
}

std::vector<Token> Tokenise(std::string_view section) {
  std::vector<Token> tokens;
  auto literal = [&](std::string_view text) {
    // Neighbouring text is gathered into one token.
    if (!tokens.empty() && tokens.back().kind == Token::e_Kind::Literal) {
      tokens.back().text += text;
    } else {
      Token t = Token::Of(Token::e_Kind::Literal);
      t.text = std::string(text);
      tokens.push_back(std::move(t));
    }
  };
  for (std::size_t i = 0; i < section.size(); ++i) {
    const char c = section[i];
    switch (c) {
      case '0':
        tokens.push_back(Token::Of(Token::e_Kind::Zero));
        break;
      case '#':
        tokens.push_back(Token::Of(Token::e_Kind::Hash));
        break;
      case '.':
        tokens.push_back(Token::Of(Token::e_Kind::Point));
        break;
      case ',':
        tokens.push_back(Token::Of(Token::e_Kind::Comma));
        break;
      case '%':
        tokens.push_back(Token::Of(Token::e_Kind::Percent));
        break;
      case '\\':
        // A backslash takes the next character as text whatever it is; one at the very end yields
        // nothing.
        if (i + 1 < section.size()) literal(section.substr(++i, 1));
        break;
      case '\'':
      case '"': {
        const std::size_t end = section.find(c, i + 1);
        // A quote that is never closed runs to the end of the section.
        literal(section.substr(i + 1, (end == std::string_view::npos ? section.size() : end) - i - 1));
        i = end == std::string_view::npos ? section.size() : end;
        break;
      }
      case 'E':
      case 'e': {
        std::size_t j = i + 1;
        bool alwaysSign = false;
        // Only "E+" forces a plus sign. "E-" behaves like a bare E and shows a sign just for
        // negative exponents.
        if (j < section.size() && (section[j] == '+' || section[j] == '-')) alwaysSign = section[j++] == '+';
        int zeros = 0;
        while (j < section.size() && section[j] == '0') ++zeros, ++j;
        // Without a zero after it the E is plain text. Only the letter is consumed here, so a
        // following sign is read again on its own.
        if (zeros == 0) {
          literal(section.substr(i, 1));
          break;
        }
        Token t = Token::Of(Token::e_Kind::Exponent);
        t.letter = c;
        t.alwaysSign = alwaysSign;
        t.exponentDigits = zeros;
        tokens.push_back(t);
        // The loop's own increment then lands on the first character after the zeros.
        i = j - 1;
        break;
      }
      default:
        if (section.substr(i).starts_with("\u2030")) {  // per mille sign
          tokens.push_back(Token::Of(Token::e_Kind::PerMille));
          // The sign takes three bytes in UTF-8; the loop steps over the third.
          i += 2;
        } else {
          literal(section.substr(i, 1));
        }
    }
  }
  return tokens;
}

bool IsDigitToken(const Token& t) { return t.kind == Token::e_Kind::Zero || t.kind == Token::e_Kind::Hash; }

std::string FormatCustom(Decimal d, std::string_view format) {
  const auto sections = SplitSections(format);
  std::string_view section = sections[0];
  bool showMinus = true;
  // The second section supplies its own mark for negative numbers, so no minus is added; if it is
  // empty, the first section is used with a minus. The choice comes before rounding, so -0.001
  // with "0.00;(0.00)" prints "(0.00)".
  if (d.negative && sections.size() >= 2 && !sections[1].empty()) {
    section = sections[1];
    showMinus = false;
  } else if (d.IsZero() && sections.size() >= 3 && !sections[2].empty()) {
    section = sections[2];
  }
  const std::vector<Token> tokens = Tokenise(section);

  // Where the number's parts sit in the pattern.
  int point = -1, exponent = -1;
  for (int i = 0; i < static_cast<int>(tokens.size()); ++i) {
    // Only the first point counts, and only if it comes before the exponent.
    if (tokens[i].kind == Token::e_Kind::Point && point < 0 && exponent < 0) point = i;
    if (tokens[i].kind == Token::e_Kind::Exponent && exponent < 0) exponent = i;
  }
  const int numberEnd = exponent >= 0 ? exponent : static_cast<int>(tokens.size());
  const int integerEnd = point >= 0 ? point : numberEnd;
  int integerSlots = 0, firstZero = -1, lastDigit = -1;
  for (int i = 0; i < integerEnd; ++i) {
    if (!IsDigitToken(tokens[i])) continue;
    // Every integer placeholder from the first '0' onward must show a digit, even a '#': "#0#" has
    // three slots and asks for at least two digits.
    if (tokens[i].kind == Token::e_Kind::Zero && firstZero < 0) firstZero = integerSlots;
    ++integerSlots;
    lastDigit = i;
  }
  const int minInteger = firstZero < 0 ? 0 : integerSlots - firstZero;
  int maxDecimals = 0, minDecimals = 0;
  for (int i = integerEnd; i < numberEnd; ++i) {
    if (!IsDigitToken(tokens[i])) continue;
    ++maxDecimals;
    // The last '0' sets the minimum, so in "0.0#0#" three of the four decimals are always shown.
    if (tokens[i].kind == Token::e_Kind::Zero) minDecimals = maxDecimals;
  }
  // A comma between integer digits groups thousands; commas right before the point (or the
  // end of the digits) each divide by 1000.
  bool grouping = false;
  int scale = 0;
  for (int i = 0; i < integerEnd; ++i) {
    if (tokens[i].kind != Token::e_Kind::Comma) continue;
    bool digitBefore = false, digitAfter = false;
    for (int j = 0; j < i; ++j) digitBefore |= IsDigitToken(tokens[j]);
    for (int j = i + 1; j < integerEnd; ++j) digitAfter |= IsDigitToken(tokens[j]);
    if (digitBefore && digitAfter) grouping = true;
    // Each such comma takes three off the exponent: 1234567890 with "0,," is scaled to 1234.56789
    // and prints "1235".
    if (digitBefore && !digitAfter && i > lastDigit) ++scale;
  }
  // Every percent or per mille sign in the section counts, wherever it stands. Zero is left alone
  // so that its exponent stays 0.
  if (!d.IsZero()) {
    for (auto& t : tokens) {
      if (t.kind == Token::e_Kind::Percent) d.exponent += 2;
      if (t.kind == Token::e_Kind::PerMille) d.exponent += 3;
    }
    d.exponent -= 3 * scale;
  }

  int shownExponent = 0;
  if (exponent >= 0) {
    const int mantissaDigits = std::max(integerSlots, 1);
    // Rounding has to come before the exponent is read, because a carry can raise it: 9.99 with
    // "0.0E+0" rounds to 10 and must print "1.0E+1".
    RoundSignificant(d, mantissaDigits + maxDecimals);
    if (!d.IsZero()) {
      // The integer placeholders fix how many digits stand before the point. 1234.5 with "00.0E+0"
      // keeps "123", shows exponent 3 - 1 = 2 and prints "12.3E+2".
      shownExponent = d.exponent - (mantissaDigits - 1);
      d.exponent = mantissaDigits - 1;
    }
  } else {
    // Follows the scaling above, so the decimals apply to the number as it will be shown.
    RoundDecimals(d, maxDecimals);
  }

  std::string whole = IntegerDigits(d);
  // With only '#' before the point a zero whole part vanishes: 0.5 with "#.##" prints ".5".
  if (whole == "0" && minInteger == 0) whole.clear();
  if (static_cast<int>(whole.size()) < minInteger)
    whole.insert(0, static_cast<std::size_t>(minInteger) - whole.size(), '0');
  // Taken at full width, then stripped of zeros down to the required minimum: 1.5 with "0.0##"
  // goes from "500" to "5".
  std::string fraction = FractionDigits(d, maxDecimals);
  while (static_cast<int>(fraction.size()) > minDecimals && fraction.back() == '0') fraction.pop_back();

  std::string out;
  // The minus comes before everything, including leading text: -5 with "$0" prints "-$5".
  if (showMinus && d.negative && !d.IsZero()) out += '-';
  const int length = static_cast<int>(whole.size());
  int slot = 0;  // integer placeholders seen
  int fractionAt = 0;
  auto emitDigit = [&](int index) {
    out += whole[static_cast<std::size_t>(index)];
    // Grouping follows the digits left to write, not where the comma stood in the pattern.
    const int right = length - 1 - index;
    if (grouping && right > 0 && right % 3 == 0) out += ',';
  };
  for (int i = 0; i < static_cast<int>(tokens.size()); ++i) {
    const Token& t = tokens[i];
    switch (t.kind) {
      case Token::e_Kind::Literal:
        out += t.text;
        break;
      case Token::e_Kind::Zero:
      case Token::e_Kind::Hash:
        if (i < integerEnd) {
          // The first placeholder takes every digit the pattern has no room for.
          if (slot == 0) {
            // Writes the surplus digits ahead of the first slot: 12345 with "#-##" has two extra,
            // so it prints "123-45".
            for (int k = 0; k < length - integerSlots; ++k) emitDigit(k);
          }
          // Negative while the number is shorter than the pattern; those placeholders print
          // nothing. The digits are thus aligned to the right.
          const int index = length - integerSlots + slot;
          if (index >= 0) emitDigit(index);
          ++slot;
        } else if (i < numberEnd) {
          if (fractionAt < static_cast<int>(fraction.size())) out += fraction[static_cast<std::size_t>(fractionAt)];
          ++fractionAt;
        }
        break;
      case Token::e_Kind::Point:
        // A pattern without integer placeholders (".00") still shows the whole part.
        if (i == point && integerSlots == 0) out += whole;
        // The point is dropped when no decimals remain, so 3 with "0.##" prints "3".
        if (i == point && !fraction.empty()) out += '.';
        break;
      case Token::e_Kind::Comma:
        break;
      case Token::e_Kind::Percent:
        out += '%';
        break;
      case Token::e_Kind::PerMille:
        out += "\u2030";
        break;
      case Token::e_Kind::Exponent:
        // Just the first exponent token is written; later ones print nothing.
        if (i == exponent) {
          out += ExponentText(shownExponent, t.exponentDigits, t.alwaysSign, t.letter);
        }
        break;
    }
  }
  return out;
}

// An empty format means G without a precision. A letter format is never retried as a pattern, even
// when FormatStandard refuses it.
std::optional<std::string> FormatDecimal(const Decimal& d, std::string_view format, bool isInteger) {
  if (format.empty()) return FormatStandard(d, isInteger, Standard{'G', -1});
  if (auto standard = ParseStandard(format)) {
    if (!IsStandardLetter(standard->letter)) return std::nullopt;
    return FormatStandard(d, isInteger, *standard);
  }
  return FormatCustom(d, format);
}

std::string_view Trim(std::string_view text) {
  while (!text.empty() && std::isspace(static_cast<unsigned char>(text.front()))) text.remove_prefix(1);
  while (!text.empty() && std::isspace(static_cast<unsigned char>(text.back()))) text.remove_suffix(1);
  return text;
}

template <typename T>
std::optional<T> ParseNumber(std::string_view text) {
  text = Trim(text);
  if (text.starts_with('+')) text.remove_prefix(1);
  // One plus has been removed because from_chars does not take it; a second one makes the text
  // invalid.
  if (text.empty() || text.front() == '+') return std::nullopt;
  T value{};
  std::from_chars_result result{};
  if constexpr (std::is_floating_point_v<T>) {
    // Words ("inf", "nan") and hex are not decimal text.
    for (char c : text) {
      if (!(std::isdigit(static_cast<unsigned char>(c)) || c == '.' || c == '-' || c == 'e' || c == 'E' || c == '+')) {
        return std::nullopt;
      }
    }
    result = std::from_chars(text.data(), text.data() + text.size(), value, std::chars_format::general);
  } else {
    result = std::from_chars(text.data(), text.data() + text.size(), value);
  }
  // The whole text must be used up, so "12px" fails, as does a value too large for T.
  if (result.ec != std::errc() || result.ptr != text.data() + text.size()) return std::nullopt;
  return value;
}

}  // namespace

std::optional<std::string> NumberFormat::Format(std::int64_t value, std::string_view format) {
  // Handled before the Decimal path because hexadecimal shows the bits and not a signed value: -1
  // gives sixteen F's.
  if (auto standard = ParseStandard(format); standard && (standard->letter == 'X' || standard->letter == 'x')) {
    if (standard->precision > c_MaxPrecision) return std::nullopt;
    char buffer[32];
    auto result = std::to_chars(buffer, buffer + sizeof(buffer), static_cast<std::uint64_t>(value), 16);
    std::string hex(buffer, result.ptr);
    if (standard->letter == 'X') {
      for (char& c : hex) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    }
    if (standard->precision > static_cast<int>(hex.size()))
      hex.insert(0, static_cast<std::size_t>(standard->precision) - hex.size(), '0');
    return hex;
  }
  return FormatDecimal(FromSigned(value), format, true);
}

std::optional<std::string> NumberFormat::Format(std::uint64_t value, std::string_view format) {
  if (auto standard = ParseStandard(format); standard && (standard->letter == 'X' || standard->letter == 'x')) {
    // The cast keeps all 64 bits, and the signed overload turns them back to unsigned before
    // writing.
    return Format(static_cast<std::int64_t>(value), format);
  }
  return FormatDecimal(FromUnsigned(value, false), format, true);
}

std::optional<std::string> NumberFormat::Format(double value, std::string_view format) {
  // These have no decimal digits, so they are settled first, and the format is not looked at.
  if (std::isnan(value)) return std::string("NaN");
  if (std::isinf(value)) return std::string(value > 0 ? "Infinity" : "-Infinity");
  return FormatDecimal(FromFloating(value), format, false);
}

std::optional<std::string> NumberFormat::Format(float value, std::string_view format) {
  if (std::isnan(value)) return std::string("NaN");
  if (std::isinf(value)) return std::string(value > 0 ? "Infinity" : "-Infinity");
  // Stays a float here so that its own shortest digits are used: 0.1f prints as "0.1".
  return FormatDecimal(FromFloating(value), format, false);
}

// The optional can be dereferenced unchecked, since "R" yields text for every value, NaN and
// infinities included.
std::string NumberFormat::RoundTrip(double value) { return *Format(value, "R"); }
std::string NumberFormat::RoundTrip(float value) { return *Format(value, "R"); }

// Whole digits only: "3.0" and "1e3" stop at the first other character and are refused.
std::optional<int> NumberFormat::ParseInt(std::string_view text) { return ParseNumber<int>(text); }
std::optional<std::int64_t> NumberFormat::ParseInt64(std::string_view text) { return ParseNumber<std::int64_t>(text); }
std::optional<float> NumberFormat::ParseFloat(std::string_view text) { return ParseNumber<float>(text); }
std::optional<double> NumberFormat::ParseDouble(std::string_view text) { return ParseNumber<double>(text); }

}  // namespace engine
