// PlainStore: the preference store — typed entries (int, float, bool, string, string list) by
// key, kept in one JSON file in the data folder and rewritten atomically on every change.
// Settings, counters and flags live here; saves with tags live in tagged files.
//
// A read of the wrong type fails (answers nullopt, or the fallback, and logs) rather than
// converting, so a damaged or foreign entry is noticed instead of read as something else.
#pragma once

#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "engine/storage/StorageResult.h"

namespace engine {

class PlainStore {
 public:
  enum class e_Type { Int, Float, Bool, String, StringList };
  using StringList = std::vector<std::string>;

  // `filePath` empty: kept in memory only (no data folder). A damaged file is logged and read
  // as empty; the next write replaces it.
  explicit PlainStore(std::string filePath);

  // The store of the data folder (<data>/Preferences.json), or a memory-only one when no data
  // folder can be made. Reopened when the data folder changes.
  static PlainStore& Instance();

  bool Has(std::string_view key) const;
  std::optional<e_Type> TypeOf(std::string_view key) const;
  static std::string_view TypeName(e_Type type);

  // nullopt when absent or of another type (the latter is logged).
  std::optional<int> GetInt(std::string_view key) const;
  std::optional<float> GetFloat(std::string_view key) const;
  std::optional<bool> GetBool(std::string_view key) const;
  std::optional<std::string> GetString(std::string_view key) const;
  std::optional<StringList> GetStringList(std::string_view key) const;
  int GetInt(std::string_view key, int fallback) const { return GetInt(key).value_or(fallback); }
  float GetFloat(std::string_view key, float fallback) const { return GetFloat(key).value_or(fallback); }
  bool GetBool(std::string_view key, bool fallback) const { return GetBool(key).value_or(fallback); }
  std::string GetString(std::string_view key, std::string_view fallback) const {
    return GetString(key).value_or(std::string(fallback));
  }

  // Each change is written at once; on failure the store keeps its previous value too.
  StorageResult SetInt(std::string_view key, int value) { return Set(key, value); }
  StorageResult SetFloat(std::string_view key, float value) { return Set(key, value); }
  StorageResult SetBool(std::string_view key, bool value) { return Set(key, value); }
  StorageResult SetString(std::string_view key, std::string value) { return Set(key, std::move(value)); }
  StorageResult SetStringList(std::string_view key, StringList value) { return Set(key, std::move(value)); }
  StorageResult Delete(std::string_view key);
  StorageResult DeleteAll();

  std::vector<std::string> Keys() const;
  // "" for a memory-only store.
  const std::string& FilePath() const { return m_filePath; }

 private:
  // Order matches e_Type.
  using Value = std::variant<int, float, bool, std::string, StringList>;

  StorageResult Set(std::string_view key, Value value);
  template <typename T>
  std::optional<T> Get(std::string_view key, e_Type wanted) const;
  StorageResult Commit(std::map<std::string, Value, std::less<>> next);
  void Load();
  std::string Serialise(const std::map<std::string, Value, std::less<>>& entries) const;

  std::string m_filePath;
  std::map<std::string, Value, std::less<>> m_entries;
};

}  // namespace engine
