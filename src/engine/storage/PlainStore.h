// PlainStore: the preference store — typed entries (int, float, bool, string, string list) by
// key, kept in one JSON file in the data folder and rewritten atomically on every change.
// Settings, counters and flags live here; saves with tags live in tagged files. Changes that
// belong together (a settings screen's whole set) go through a Batch: one write for all of them.
//
// A read of the wrong type fails (answers nullopt, or the fallback, and logs) rather than
// converting, so a damaged or foreign entry is noticed instead of read as something else.
#pragma once

#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <variant>
#include <vector>

#include "engine/storage/StorageResult.h"

namespace engine {

class PlainStore {
 public:
  enum class e_Type { Int, Float, Bool, String, StringList };
  using StringList = std::vector<std::string>;

 private:
  // Order matches e_Type.
  using Value = std::variant<int, float, bool, std::string, StringList>;

 public:
  // `filePath` empty: kept in memory only (no data folder); every change that sets a value is
  // then kept for the run but answered with a failure, as it will not outlive the run. A damaged
  // file (not JSON, nested too deep, no entries) is renamed "<file>.damaged", logged, and the
  // store starts empty; damaged entries alone are skipped.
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

  // A set of changes that reaches the file in one atomic write when committed, so a crash or a
  // full disk leaves either every old value or every new one, never a mix, and a save of many
  // entries costs one rewrite of the file instead of one per entry. Nothing changes, in memory or
  // on disk, until Commit; a batch dropped without Commit changes nothing. A batch refers to its
  // store: commit it before the store can go (within the scope that began it).
  class Batch {
   public:
    Batch& SetInt(std::string_view key, int value) { return Stage(key, value); }
    Batch& SetFloat(std::string_view key, float value) { return Stage(key, value); }
    Batch& SetBool(std::string_view key, bool value) { return Stage(key, value); }
    Batch& SetString(std::string_view key, std::string value) { return Stage(key, std::move(value)); }
    Batch& SetStringList(std::string_view key, StringList value) { return Stage(key, std::move(value)); }
    Batch& Delete(std::string_view key);
    // Applies the staged changes over the store's entries as they are now, in staging order (a
    // key staged twice keeps its last change), and writes the result once. On failure the store
    // keeps every previous value, in memory and on disk. The batch is empty afterwards.
    StorageResult Commit();
    bool Empty() const { return m_changes.empty(); }

   private:
    friend class PlainStore;
    explicit Batch(PlainStore& store) : m_store(&store) {}
    Batch& Stage(std::string_view key, Value value);

    PlainStore* m_store;
    // nullopt: delete the key.
    std::vector<std::pair<std::string, std::optional<Value>>> m_changes;
  };
  Batch Begin() { return Batch(*this); }

  // Each change is written at once; on failure the store keeps its previous value too. A change
  // that leaves the entries as they were does not touch the file. An infinite or NaN float is
  // refused (a failure): the file could not give it back.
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
  // How many times this store has rewritten its file: each is a full write with two flushes to
  // disk, which is what a save should cost once, not once per entry.
  std::size_t FileWrites() const { return m_fileWrites; }

 private:
  StorageResult Set(std::string_view key, Value value);
  template <typename T>
  std::optional<T> Get(std::string_view key, e_Type wanted) const;
  StorageResult Commit(std::map<std::string, Value, std::less<>> next);
  void Load();
  void SetAside(const std::string& why);
  std::string Serialise(const std::map<std::string, Value, std::less<>>& entries) const;

  std::string m_filePath;
  std::map<std::string, Value, std::less<>> m_entries;
  std::size_t m_fileWrites = 0;
};

}  // namespace engine
