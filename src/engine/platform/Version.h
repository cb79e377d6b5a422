// Version: a dotted version number of two to four whole numbers (major.minor[.build[.revision]])
// and its ordering. A missing component counts lower than any present one, so 1.2 < 1.2.0.
#pragma once

#include <array>
#include <compare>
#include <optional>
#include <string>
#include <string_view>

namespace engine {

class Version {
 public:
  // nullopt unless the text is 2 to 4 dot-separated non-negative whole numbers (no signs, no
  // spaces, each within int range).
  static std::optional<Version> Parse(std::string_view text);

  int Major() const { return m_parts[0]; }
  int Minor() const { return m_parts[1]; }
  // -1 when the component is missing.
  int Build() const { return m_parts[2]; }
  int Revision() const { return m_parts[3]; }
  int ComponentCount() const;
  std::string ToString() const;

  std::strong_ordering operator<=>(const Version& other) const { return m_parts <=> other.m_parts; }
  bool operator==(const Version& other) const = default;

 private:
  std::array<int, 4> m_parts{0, 0, -1, -1};
};

}  // namespace engine
