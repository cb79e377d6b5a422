/*
 * Reads one language's text file into a key-to-text map plus a list that keeps the keys in order.
 * Parse walks the lines while carrying the current category and any open block, and stores each
 * finished term through Set. Repeated calls to Parse add to the same table.
 */
#include "engine/i18n/TermTable.h"

#include "engine/core/Log.h"

namespace engine {
namespace {

std::string_view Trim(std::string_view s) {
  const auto first = s.find_first_not_of(" \t\r");
  if (first == std::string_view::npos) return {};
  const auto last = s.find_last_not_of(" \t\r");
  return s.substr(first, last - first + 1);
}

// Unknown escapes and a lone backslash at the end are kept as written.
std::string Unescape(std::string_view s) {
  std::string out;
  out.reserve(s.size());
  for (std::size_t i = 0; i < s.size(); ++i) {
    if (s[i] != '\\' || i + 1 >= s.size()) {
      out.push_back(s[i]);
      continue;
    }
    const char next = s[++i];
    switch (next) {
      case 'n':
        out.push_back('\n');
        break;
      case 't':
        out.push_back('\t');
        break;
      case 's':
        out.push_back(' ');
        break;
      case '\\':
        out.push_back('\\');
        break;
      default:  // not an escape: both characters stay
        out.push_back('\\');
        out.push_back(next);
        break;
    }
  }
  return out;
}

}  // namespace

// A known key gets its new text but keeps its place in the order, so `m_keys` holds no duplicates.
void TermTable::Set(std::string key, std::string text) {
  auto it = m_terms.find(key);
  if (it != m_terms.end()) {
    it->second = std::move(text);
    return;
  }
  // Copies the key before the next line moves it away.
  m_keys.push_back(key);
  m_terms.emplace(std::move(key), std::move(text));
}

const std::string* TermTable::Find(std::string_view key) const {
  // The map's transparent hash allows a lookup by view without building a string.
  auto it = m_terms.find(key);
  return it == m_terms.end() ? nullptr : &it->second;
}

void TermTable::Parse(std::string_view text, std::string_view file) {
  // Skip a byte-order mark left by some editors.
  if (text.substr(0, 3) == "\xEF\xBB\xBF") text.remove_prefix(3);
  std::string category;
  std::string blockKey;
  std::string blockText;
  bool inBlock = false;
  int blockLine = 0;
  int lineNumber = 0;
  std::size_t start = 0;
  while (start <= text.size()) {
    std::size_t end = text.find('\n', start);
    if (end == std::string_view::npos) end = text.size();
    std::string_view line = text.substr(start, end - start);
    ++lineNumber;
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);

    if (inBlock) {
      // Inside a block only this marker is special; '#', '[' and backslashes are plain text.
      if (Trim(line) == ">>>") {
        inBlock = false;
        Set(std::move(blockKey), std::move(blockText));
        // A moved-from string has unspecified content, so both are cleared before the next block.
        blockKey.clear();
        blockText.clear();
      } else {
        // Breaks go between lines, not after the last. The line number test keeps an empty first
        // line: "" then "b" gives "\nb".
        if (!blockText.empty() || lineNumber > blockLine + 1) blockText.push_back('\n');
        blockText.append(line);
      }
    } else {
      const std::string_view trimmed = Trim(line);
      if (trimmed.empty() || trimmed[0] == '#') {
        // blank or comment
      } else if (trimmed.front() == '[' && trimmed.back() == ']') {
        category = std::string(Trim(trimmed.substr(1, trimmed.size() - 2)));
      } else if (const auto equals = trimmed.find('='); equals != std::string_view::npos && equals > 0) {
        // Splits at the first '=', so "A = b=c" gives name "A" and text "b=c".
        const std::string_view name = Trim(trimmed.substr(0, equals));
        const std::string_view value = Trim(trimmed.substr(equals + 1));
        std::string key;
        if (name.find('/') != std::string_view::npos || category.empty()) {
          key = std::string(name);
        } else {
          key = category + "/" + std::string(name);
        }
        if (value == "<<<") {
          inBlock = true;
          blockLine = lineNumber;
          blockKey = std::move(key);
        } else {
          // Unescaping follows trimming, which is why a "\s" at either end survives as a space.
          Set(std::move(key), Unescape(value));
        }
      } else {
        Log::Warningf("{}:{}: not a term (expected 'Name = text' or '[Category]'); skipped", file, lineNumber);
      }
    }
    if (end == text.size()) break;
    start = end + 1;
  }
  if (inBlock) {
    Log::Warningf("{}:{}: the block of '{}' has no closing '>>>'; it runs to the end of the file", file, blockLine,
                  blockKey);
    Set(std::move(blockKey), std::move(blockText));
  }
}

}  // namespace engine
