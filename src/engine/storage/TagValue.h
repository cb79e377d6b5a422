// TagValue: one typed value of a tagged file — int, 64-bit int, float, bool, string, int array
// or string array — and the tag list a file holds, in the order the tags were first written.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <utility>
#include <variant>
#include <vector>

namespace engine {

// Order is part of the file format (type names below); append new types at the end.
using TagValue = std::variant<int, std::int64_t, float, bool, std::string, std::vector<int>, std::vector<std::string>>;

// "int", "int64", "float", "bool", "string", "ints", "strings".
std::string_view TagTypeName(std::size_t typeIndex);
inline std::string_view TagTypeName(const TagValue& value) { return TagTypeName(value.index()); }

class TagList {
 public:
  using Entry = std::pair<std::string, TagValue>;

  // From entries whose names are all different (a reader that has checked them), in that order.
  static TagList FromDistinct(std::vector<Entry> entries) {
    TagList list;
    list.m_entries = std::move(entries);
    return list;
  }

  const TagValue* Find(std::string_view tag) const;
  // Replaces in place, or appends a new tag at the end.
  void Set(std::string_view tag, TagValue value);
  bool Remove(std::string_view tag);
  const std::vector<Entry>& Entries() const { return m_entries; }
  std::size_t Size() const { return m_entries.size(); }
  void Reserve(std::size_t count) { m_entries.reserve(count); }

 private:
  std::vector<Entry> m_entries;
};

}  // namespace engine
