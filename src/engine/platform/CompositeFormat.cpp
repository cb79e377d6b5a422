/*
 * Turns a pattern and a list of typed arguments into text. Expand walks the pattern once, from
 * left to right, and gets the text of each item from TryFormatValue, which picks the rendering by
 * the type the argument holds. FormatList runs it strictly and falls back to the raw pattern on a
 * fault, while FormatTolerantList keeps whatever Expand could fill. FormatList and FormatValue
 * report failures through one process-wide, mutex-guarded set, so a given text is logged once
 * whichever of them met it.
 */
#include "engine/platform/CompositeFormat.h"

#include <charconv>
#include <mutex>
#include <set>

#include "engine/core/Log.h"
#include "engine/core/Utf8.h"
#include "engine/platform/NumberFormat.h"
#include "engine/platform/Utf8Text.h"

namespace engine {
namespace {

constexpr int c_MaxAlignment = 1000;
// Bounds the set's memory: once 256 distinct patterns are held, further bad ones are still shown
// as they are but no longer logged.
constexpr std::size_t c_MaxReported = 256;

struct Reported {
  std::mutex mutex;
  // Owns copies, because the views passed in may not outlive the call; std::less<> lets contains()
  // look up a view without building a string.
  std::set<std::string, std::less<>> patterns;
};

Reported& ReportedPatterns() {
  static Reported reported;
  return reported;
}

// A bad pattern from data would otherwise log every frame it is shown.
void ReportOnce(std::string_view pattern, std::string_view why) {
  Reported& reported = ReportedPatterns();
  std::lock_guard lock(reported.mutex);
  if (reported.patterns.size() >= c_MaxReported || reported.patterns.contains(pattern)) return;
  reported.patterns.emplace(pattern);
  Log::Warningf("Format pattern '{}' cannot be used ({}); it is shown as it is", pattern, why);
}

// An empty format means "F2" here, not the shortest text a lone float gets. One component that
// cannot be formatted fails the whole vector.
std::optional<std::string> FormatVector(std::initializer_list<float> components, std::string_view format) {
  std::string out = "(";
  bool first = true;
  for (float component : components) {
    auto text = NumberFormat::Format(component, format.empty() ? std::string_view("F2") : format);
    if (!text) return std::nullopt;
    if (!first) out += ", ";
    out += *text;
    first = false;
  }
  return out + ")";
}

}  // namespace

// Bools, chars and text ignore the format, so only numbers, dates and vectors can give nullopt.
// The final branch takes whatever type is left, today Vector3; a type added to Arg::Value needs
// its own branch before it.
std::optional<std::string> CompositeFormat::TryFormatValue(const CompositeFormat::Arg& arg, std::string_view format) {
  return std::visit(
      [&](const auto& v) -> std::optional<std::string> {
        using T = std::decay_t<decltype(v)>;
        if constexpr (std::is_same_v<T, std::int64_t> || std::is_same_v<T, std::uint64_t> || std::is_same_v<T, float> ||
                      std::is_same_v<T, double>) {
          return NumberFormat::Format(v, format);
        } else if constexpr (std::is_same_v<T, bool>) {
          return std::string(v ? "True" : "False");
        } else if constexpr (std::is_same_v<T, CompositeFormat::Arg::Char>) {
          return std::string(1, v.c);
        } else if constexpr (std::is_same_v<T, std::string_view>) {
          return std::string(v);
        } else if constexpr (std::is_same_v<T, DateTime>) {
          return v.TryFormat(format);
        } else if constexpr (std::is_same_v<T, Vector2>) {
          return FormatVector({v.x, v.y}, format);
        } else {
          return FormatVector({v.x, v.y, v.z}, format);
        }
      },
      arg.Get());
}

std::string CompositeFormat::FormatValue(const CompositeFormat::Arg& value, std::string_view format) {
  if (auto text = TryFormatValue(value, format)) return *text;
  ReportOnce(format, "the format does not apply to the value");
  return std::string(format);
}

namespace {

// The one reading of "{index[,alignment][:format]}" items, "{{" and "}}". A strict pattern
// (written in code) stops at its first fault and answers why; a tolerant one (a translation)
// copies every brace that does not make a usable item as text and fills the rest, and a format
// that does not apply to its value gives the value's plain text.
bool Expand(std::string_view pattern, std::span<const CompositeFormat::Arg> args, bool tolerant, std::string& out,
            std::string_view& why) {
  out.reserve(out.size() + pattern.size() + 16 * args.size());
  // Reasons are string literals, so the view left in `why` stays valid after Expand returns.
  auto fault = [&](std::string_view reason) {
    why = reason;
    return false;
  };
  auto trim = [](std::string_view s) {
    while (!s.empty() && s.front() == ' ') s.remove_prefix(1);
    while (!s.empty() && s.back() == ' ') s.remove_suffix(1);
    return s;
  };
  const std::size_t n = pattern.size();
  for (std::size_t i = 0; i < n; ++i) {
    const char c = pattern[i];
    if (c == '}') {
      if (i + 1 < n && pattern[i + 1] == '}') {
        out += '}';
        ++i;
        continue;
      }
      if (!tolerant) return fault("a '}' without its '{'");
      out += '}';
      continue;
    }
    if (c != '{') {
      out += c;
      continue;
    }
    if (i + 1 < n && pattern[i + 1] == '{') {
      out += '{';
      ++i;
      continue;
    }
    // Reads the item that opens at i; on a fault a tolerant pattern keeps the '{' as text and
    // goes on after it.
    std::string_view itemFault;
    // The first '}' closes the item, so a format cannot contain one: "{0}}}" is item 0 followed by
    // a literal '}'.
    const std::size_t close = pattern.find('}', i + 1);
    std::string_view item, format, alignmentText;
    std::size_t index = 0;
    int alignment = 0;
    if (close == std::string_view::npos) {
      itemFault = "a '{' without its '}'";
    } else {
      item = pattern.substr(i + 1, close - i - 1);
      // The colon is split off before the comma, so a comma inside the format stays there:
      // "{0:0,0}" has format "0,0" and no alignment.
      if (auto colon = item.find(':'); colon != std::string_view::npos) {
        format = item.substr(colon + 1);
        item = item.substr(0, colon);
      }
      if (auto comma = item.find(','); comma != std::string_view::npos) {
        alignmentText = trim(item.substr(comma + 1));
        item = item.substr(0, comma);
      }
      item = trim(item);
      auto [indexEnd, indexError] = std::from_chars(item.data(), item.data() + item.size(), index);
      // Tested first so that a tolerant "{a {0}" gives up only its first brace; the scan then
      // reaches "{0}" and fills it.
      if (format.find('{') != std::string_view::npos || item.find('{') != std::string_view::npos) {
        itemFault = "a '{' inside a format item";
      } else if (item.empty() || indexError != std::errc() || indexEnd != item.data() + item.size()) {
        itemFault = "an item without a valid index";
      } else if (index >= args.size()) {
        itemFault = "an index past the arguments";
      } else if (!alignmentText.empty()) {
        // A leading '-' is accepted but '+' is not. The limit also bounds the padding one item can
        // add and keeps the negation below within int.
        auto [alignEnd, alignError] =
            std::from_chars(alignmentText.data(), alignmentText.data() + alignmentText.size(), alignment);
        if (alignError != std::errc() || alignEnd != alignmentText.data() + alignmentText.size() ||
            alignment > c_MaxAlignment || alignment < -c_MaxAlignment) {
          itemFault = "an invalid alignment";
        }
      }
    }
    if (!itemFault.empty()) {
      if (!tolerant) return fault(itemFault);
      // Only the brace is copied and i stays on it, so the rest is scanned again as ordinary text:
      // "{5}" with one argument comes out as "{5}".
      out += '{';
      continue;
    }
    auto text = CompositeFormat::TryFormatValue(args[index], format);
    if (!text) {
      if (!tolerant) return fault("a format that does not apply to its argument");
      text = CompositeFormat::TryFormatValue(args[index], {});
    }
    // Padding counts characters, not bytes.
    const std::size_t width = static_cast<std::size_t>(alignment < 0 ? -alignment : alignment);
    const std::size_t length = width > 0 ? Utf8::Length(*text) : 0;
    if (length < width && alignment > 0) out.append(width - length, ' ');
    out += *text;
    if (length < width && alignment < 0) out.append(width - length, ' ');
    // Lands on the closing brace; the loop's own increment steps past it.
    i = close;
  }
  return true;
}

}  // namespace

std::string CompositeFormat::FormatList(std::string_view pattern, std::span<const CompositeFormat::Arg> args) {
  std::string out;
  std::string_view why;
  if (Expand(pattern, args, false, out, why)) return out;
  // Text expanded before the fault is dropped, so a half-filled sentence never shows.
  ReportOnce(pattern, why);
  return std::string(pattern);
}

std::string CompositeFormat::FormatTolerantList(std::string_view pattern, std::span<const CompositeFormat::Arg> args) {
  std::string out;
  std::string_view why;
  // The result can be ignored: every false return in Expand is behind a !tolerant test.
  Expand(pattern, args, true, out, why);
  return out;
}

std::size_t CompositeFormat::ReportedPatternCount() {
  Reported& reported = ReportedPatterns();
  std::lock_guard lock(reported.mutex);
  return reported.patterns.size();
}

}  // namespace engine
