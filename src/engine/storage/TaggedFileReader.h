// TaggedFileReader: reads the tags of one tagged file. Opening reads and checks the whole file
// once; a missing file, a damaged one or a wrong password leaves the reader closed with an
// error message, and every read then answers nullopt.
//
//   TaggedFileReader reader("SaveGameArcade", encrypted);
//   if (!reader.IsOpen()) Log::Error(reader.Error());
//   int wave = reader.Read<int>("WaveNumber").value_or(0);
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/storage/StorageSettings.h"
#include "engine/storage/TagValue.h"

namespace engine {

class TaggedFileReader {
 public:
  explicit TaggedFileReader(std::string_view name, const StorageSettings& settings = {});

  // The file exists and was read whole.
  bool IsOpen() const { return m_open; }
  // Why the file did not open or the last read failed ("" when nothing failed).
  const std::string& Error() const { return m_error; }

  bool HasTag(std::string_view tag) const { return m_open && m_tags.Find(tag) != nullptr; }
  std::vector<std::string> TagNames() const;

  // T is one of the TagValue types (int, std::int64_t, float, bool, std::string,
  // std::vector<int>, std::vector<std::string>). A missing tag or one of another type answers
  // nullopt and sets Error(); another type is also logged, as it means a damaged or foreign file.
  template <typename T>
  std::optional<T> Read(std::string_view tag) {
    const TagValue* value = Lookup(tag);
    if (!value) return std::nullopt;
    if (const T* typed = std::get_if<T>(value)) return *typed;
    WrongType(tag, *value, TagTypeName(TagValue(T{})));
    return std::nullopt;
  }
  template <typename T>
  T Read(std::string_view tag, T fallback) {
    return Read<T>(tag).value_or(std::move(fallback));
  }
  std::optional<std::vector<int>> ReadIntArray(std::string_view tag) { return Read<std::vector<int>>(tag); }
  std::optional<std::vector<std::string>> ReadStringArray(std::string_view tag) {
    return Read<std::vector<std::string>>(tag);
  }

 private:
  const TagValue* Lookup(std::string_view tag);
  void WrongType(std::string_view tag, const TagValue& found, std::string_view wanted);

  std::string m_name;
  TagList m_tags;
  std::string m_error;
  bool m_open = false;
};

}  // namespace engine
