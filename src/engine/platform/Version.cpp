/*
 * Turns dotted text into four numbers in which -1 marks a missing component; the count and the
 * text form are then read back from those marks.
 */
#include "engine/platform/Version.h"

#include <charconv>

namespace engine {

std::optional<Version> Version::Parse(std::string_view text) {
  Version version;
  int count = 0;
  std::size_t at = 0;
  while (true) {
    // A fifth component stops here, before it could be written past the end of m_parts.
    if (count == 4) return std::nullopt;
    const std::size_t dot = text.find('.', at);
    const std::string_view part = text.substr(at, dot == std::string_view::npos ? std::string_view::npos : dot - at);
    // Catches empty text, "1..2" and a trailing dot: "1.2." leaves an empty third part.
    if (part.empty()) return std::nullopt;
    int value = 0;
    auto [end, error] = std::from_chars(part.data(), part.data() + part.size(), value);
    // from_chars stops at the first non-digit, so "3a" fails the end check; it does accept a
    // minus.
    if (error != std::errc() || end != part.data() + part.size() || part.front() == '-' || part.front() == '+') {
      return std::nullopt;
    }
    version.m_parts[count++] = value;
    if (dot == std::string_view::npos) break;
    at = dot + 1;
  }
  if (count < 2) return std::nullopt;
  return version;
}

int Version::ComponentCount() const { return m_parts[2] < 0 ? 2 : (m_parts[3] < 0 ? 3 : 4); }

std::string Version::ToString() const {
  std::string out = std::to_string(m_parts[0]) + "." + std::to_string(m_parts[1]);
  for (int i = 2; i < ComponentCount(); ++i) out += "." + std::to_string(m_parts[i]);
  return out;
}

}  // namespace engine
