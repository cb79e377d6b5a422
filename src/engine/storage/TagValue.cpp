/*
 * Keeps tags in a vector searched from the front, which preserves writing order; Set looks for the
 * name before appending, so a name occurs at most once.
 */
#include "engine/storage/TagValue.h"

#include <algorithm>

namespace engine {

// Follows the order of the TagValue alternatives: index 4 gives "string", and 7 or more gives
// "unknown".
std::string_view TagTypeName(std::size_t typeIndex) {
  static constexpr std::string_view c_Names[] = {"int", "int64", "float", "bool", "string", "ints", "strings"};
  return typeIndex < std::size(c_Names) ? c_Names[typeIndex] : std::string_view("unknown");
}

// The pointer leads into the vector, so a later Set or Remove can invalidate it.
const TagValue* TagList::Find(std::string_view tag) const {
  for (auto& [name, value] : m_entries) {
    if (name == tag) return &value;
  }
  return nullptr;
}

void TagList::Set(std::string_view tag, TagValue value) {
  for (auto& [name, existing] : m_entries) {
    if (name == tag) {
      existing = std::move(value);
      return;
    }
  }
  m_entries.emplace_back(std::string(tag), std::move(value));
}

bool TagList::Remove(std::string_view tag) {
  auto it = std::find_if(m_entries.begin(), m_entries.end(), [&](const Entry& e) { return e.first == tag; });
  if (it == m_entries.end()) return false;
  m_entries.erase(it);
  return true;
}

}  // namespace engine
