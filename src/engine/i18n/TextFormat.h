// TextFormat: fills "{0}", "{1}", ... in a text with values, for game code that puts numbers and
// names into translated sentences. Translated text is data, so nothing in it can throw: a brace
// that is not a placeholder, or names a value that was not given, is copied as it stands.
//
//   TextFormat::Format(Translate("Help/Blitz"), {10, 10, 10, 20});
//   TextFormat::Format("{0} of {1:D2}, {{literal}}", {"Wave", 7});   // "Wave of 07, {literal}"
//
// It is the tolerant side of CompositeFormat (engine/platform), so placeholders read the same
// everywhere: "{index[,alignment][:format]}", with the number formats of NumberFormat ("D2",
// "F1", "N0", "0.00", "#,##0", ...), written the same whatever the machine's locale; a format
// that does not apply to its value gives the value's plain text. "{{" and "}}" stand for single
// braces.
#pragma once

#include <initializer_list>
#include <string>
#include <string_view>

#include "engine/platform/CompositeFormat.h"

namespace engine {

// One value for a placeholder: a number, bool, text (held as a view, so it lives only for the
// call), date or vector.
class FormatArg : public CompositeFormat::Arg {
 public:
  using CompositeFormat::Arg::Arg;

  // The value written by a format such as "D2" or "0.00" (empty: the plain form); a format that
  // does not apply writes the plain form.
  void AppendTo(std::string& out, std::string_view format) const;
};

class TextFormat {
 public:
  static std::string Format(std::string_view pattern, std::initializer_list<FormatArg> args);
};

}  // namespace engine
