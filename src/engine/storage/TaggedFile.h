// TaggedFile: named files of tagged, typed values (see TaggedFileWriter and TaggedFileReader)
// and single entries by key, both plain or encrypted by their StorageSettings. A name may hold
// folders ("BestScores/Arcade_2") but no "..". Files live in the data folder, or in the
// preference store when no data folder can be made.
//
//   TaggedFile::SaveEntry("DeviceID", id, deviceSettings);
//   auto id = TaggedFile::LoadEntry<std::string>("DeviceID", deviceSettings);
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "engine/storage/StorageResult.h"
#include "engine/storage/StorageSettings.h"
#include "engine/storage/TagValue.h"

namespace engine {

class TaggedFile {
 public:
  static bool Exists(std::string_view name, const StorageSettings& settings = {});
  // Deleting a file that does not exist succeeds.
  static StorageResult Delete(std::string_view name, const StorageSettings& settings = {});

  // --- Single entries: one value under a key, kept apart from the named files ----------------
  static bool EntryExists(std::string_view key, const StorageSettings& settings = {});
  static StorageResult SaveEntry(std::string_view key, TagValue value, const StorageSettings& settings = {});
  // nullopt when missing, unreadable (damaged, wrong password) or of another type; `error` says which.
  template <typename T>
  static std::optional<T> LoadEntry(std::string_view key, const StorageSettings& settings = {},
                                    std::string* error = nullptr) {
    auto value = LoadEntryValue(key, settings, error);
    if (!value) return std::nullopt;
    if (const T* typed = std::get_if<T>(&*value)) return *typed;
    if (error) *error = WrongTypeMessage(key, *value, TagTypeName(TagValue(T{})));
    return std::nullopt;
  }
  static StorageResult DeleteEntry(std::string_view key, const StorageSettings& settings = {});

  // --- For the reader and writer -------------------------------------------------------------
  enum class e_Kind { File, Entry };
  // Starts deriving the key an existing encrypted file or entry needs, on a worker thread, so
  // that its first read finds it ready (or waits only the rest). Nothing for a missing, plain or
  // unreadable one; whether a derivation is under way or done.
  static bool PrepareKey(std::string_view name, e_Kind kind, const StorageSettings& settings);
  // The raw bytes of the file or entry: nullopt when it does not exist (`error` empty) or
  // cannot be read (`error` set).
  static std::optional<std::string> ReadBytes(std::string_view name, e_Kind kind, const StorageSettings& settings,
                                              std::string* error);
  static StorageResult WriteBytes(std::string_view name, e_Kind kind, const StorageSettings& settings,
                                  std::string_view bytes);
  // Where a file lives on disk ("" when it goes to the preference store or the name is invalid).
  static std::string PathOf(std::string_view name, e_Kind kind = e_Kind::File, const StorageSettings& settings = {});
  static bool IsValidName(std::string_view name);

 private:
  static std::optional<TagValue> LoadEntryValue(std::string_view key, const StorageSettings& settings,
                                                std::string* error);
  static std::string WrongTypeMessage(std::string_view key, const TagValue& found, std::string_view wanted);
};

}  // namespace engine
