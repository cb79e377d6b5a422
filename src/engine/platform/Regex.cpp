/*
 * Compiles patterns into shared std::regex objects and runs them with every std::regex_error
 * caught here. Create is the way in: it checks the length, compiles, and turns a failure into
 * nullopt plus a log line. The matching methods first ask InputTooLong, then treat an error raised
 * during matching as no match, or as one unsplit piece in Split. Refusals of patterns and of texts
 * share ReportOnce, which remembers what it has logged.
 */
#include "engine/platform/Regex.h"

#include <regex>
#include <set>

#include "engine/core/Log.h"

namespace engine {

struct Regex::Compiled {
  std::regex regex;
};

namespace {

// Log each refused pattern once; data that keeps sending the same bad pattern stays quiet.
void ReportOnce(const std::string& key, const std::string& message) {
  static std::set<std::string> s_reported;
  // The size test comes first, so the set stops growing at 256 keys; after that, new refusals are
  // no longer logged.
  if (s_reported.size() < 256 && s_reported.insert(key).second) Log::Warning(message);
}

}  // namespace

std::optional<Regex> Regex::Create(std::string_view pattern, bool ignoreCase, std::string* error) {
  std::string why;
  if (pattern.size() > c_MaxPatternLength) {
    why = fmt::format("the pattern is longer than {} characters", c_MaxPatternLength);
  } else {
    try {
      auto flags = std::regex::ECMAScript;
      if (ignoreCase) flags |= std::regex::icase;
      // The std::regex constructor throws on a malformed pattern. The result is const and shared,
      // so copying a Regex does not compile again.
      auto compiled = std::make_shared<const Compiled>(Compiled{std::regex(pattern.begin(), pattern.end(), flags)});
      return Regex(std::string(pattern), std::move(compiled));
    } catch (const std::regex_error& e) {
      why = e.what();
    }
  }
  const std::string shown(pattern.substr(0, 80));
  ReportOnce("pattern:" + std::string(pattern), fmt::format("Regular expression '{}' refused: {}", shown, why));
  if (error) *error = why;
  return std::nullopt;
}

bool Regex::InputTooLong(std::string_view text) const {
  if (text.size() <= c_MaxInputLength) return false;
  // The key holds the pattern and not the text, so many long texts give one line; the prefix keeps
  // it apart from the key of a refused pattern.
  ReportOnce("input:" + m_pattern,
             fmt::format("Regular expression '{}' not run on a text of {} bytes", m_pattern, text.size()));
  return true;
}

bool Regex::IsMatch(std::string_view text) const {
  if (InputTooLong(text)) return false;
  try {
    return std::regex_search(text.begin(), text.end(), m_compiled->regex);
  } catch (const std::regex_error&) {
    return false;  // too complex for this text
  }
}

bool Regex::IsFullMatch(std::string_view text) const {
  if (InputTooLong(text)) return false;
  try {
    return std::regex_match(text.begin(), text.end(), m_compiled->regex);
  } catch (const std::regex_error&) {
    return false;
  }
}

std::vector<std::string> Regex::Split(std::string_view text) const {
  std::vector<std::string> pieces;
  if (InputTooLong(text)) {
    pieces.emplace_back(text);
    return pieces;
  }
  try {
    // `start` is the end of the last match used. For "a,,b" split at ",": "a" is cut and start
    // becomes 2, the match at 2 cuts "" and start becomes 3, and the rest, "b", is added after the
    // loop. A match at the very end therefore leaves a final empty piece.
    auto start = text.begin();
    using Iterator = std::regex_iterator<std::string_view::const_iterator>;
    for (Iterator it(text.begin(), text.end(), m_compiled->regex), end; it != end; ++it) {
      const auto& match = (*it)[0];
      if (match.length() == 0) continue;  // an empty match splits nothing
      pieces.emplace_back(start, match.first);
      start = match.second;
    }
    pieces.emplace_back(start, text.end());
  } catch (const std::regex_error&) {
    // Replaces the pieces already cut, so the caller gets the whole text and never a partial
    // split.
    pieces.assign(1, std::string(text));  // too complex for this text
  }
  return pieces;
}

std::string Regex::Escape(std::string_view text) {
  std::string out;
  // Each character becomes at most two, so this never has to grow.
  out.reserve(text.size() * 2);
  for (char c : text) {
    switch (c) {
      case '\\':
      case '*':
      case '+':
      case '?':
      case '|':
      case '{':
      case '}':
      case '[':
      case ']':
      case '(':
      case ')':
      case '^':
      case '$':
      case '.':
      case '#':
      case ' ':
        out += '\\';
        out += c;
        break;
      case '\t':
        out += "\\t";
        break;
      case '\n':
        out += "\\n";
        break;
      case '\r':
        out += "\\r";
        break;
      case '\f':
        out += "\\f";
        break;
      default:
        out += c;
    }
  }
  return out;
}

}  // namespace engine
