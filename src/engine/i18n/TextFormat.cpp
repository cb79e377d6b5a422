/*
 * Passes FormatArg values to CompositeFormat, whose tolerant calls do the formatting.
 */
#include "engine/i18n/TextFormat.h"

#include <optional>
#include <vector>

namespace engine {

void FormatArg::AppendTo(std::string& out, std::string_view format) const {
  std::optional<std::string> text = CompositeFormat::TryFormatValue(*this, format);
  // An empty format asks for the plain form; if that fails too, nothing is appended.
  if (!text) text = CompositeFormat::TryFormatValue(*this, {});
  if (text) out += *text;
}

std::string TextFormat::Format(std::string_view pattern, std::initializer_list<FormatArg> args) {
  const std::vector<CompositeFormat::Arg> values(args.begin(), args.end());
  return CompositeFormat::FormatTolerantList(pattern, values);
}

}  // namespace engine
