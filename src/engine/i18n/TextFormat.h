// TextFormat: fills "{0}", "{1}", ... in a text with values, for game code that puts numbers and
// names into translated sentences. Translated text is data, so nothing in it can throw: a brace
// that is not a placeholder, or names a value that was not given, is copied as it stands.
//
//   TextFormat::Format(Translate("Help/Blitz"), {10, 10, 10, 20});
//   TextFormat::Format("{0} of {1:D2}, {{literal}}", {"Wave", 7});   // "Wave of 07, {literal}"
//
// A placeholder is "{index}" or "{index:format}" with format one of: Dn (whole number, at least n
// digits), Fn (n decimals), Nn (n decimals with "," between thousands), or a pattern of 0, #
// and one "." ("0.00"). Numbers are written the same whatever the machine's locale. "{{" and
// "}}" stand for single braces.
#pragma once

#include <cstdint>
#include <initializer_list>
#include <string>
#include <string_view>

namespace engine {

class FormatArg {
 public:
  FormatArg(std::string_view text) : m_kind(e_Kind::Text), m_text(text) {}
  FormatArg(const std::string& text) : m_kind(e_Kind::Text), m_text(text) {}
  FormatArg(const char* text) : m_kind(e_Kind::Text), m_text(text ? text : "") {}
  FormatArg(int value) : m_kind(e_Kind::Integer), m_integer(value) {}
  FormatArg(long value) : m_kind(e_Kind::Integer), m_integer(value) {}
  FormatArg(long long value) : m_kind(e_Kind::Integer), m_integer(value) {}
  FormatArg(unsigned value) : m_kind(e_Kind::Integer), m_integer(value) {}
  FormatArg(float value) : m_kind(e_Kind::Real), m_real(value), m_single(true) {}
  FormatArg(double value) : m_kind(e_Kind::Real), m_real(value) {}
  FormatArg(bool value) : m_kind(e_Kind::Text), m_text(value ? "True" : "False") {}

  // The value written by a format such as "D2" or "0.00" (empty: the plain form).
  void AppendTo(std::string& out, std::string_view format) const;

 private:
  enum class e_Kind { Text, Integer, Real };
  e_Kind m_kind;
  std::string_view m_text;
  std::int64_t m_integer = 0;
  double m_real = 0.0;
  bool m_single = false;  // a float prints its shortest float form, not the double's
};

class TextFormat {
 public:
  static std::string Format(std::string_view pattern, std::initializer_list<FormatArg> args);
};

}  // namespace engine
