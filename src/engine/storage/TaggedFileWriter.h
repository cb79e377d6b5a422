// TaggedFileWriter: collects tagged values and saves them into one tagged file. Saving merges
// with the tags already in the file — tags not written again are kept — unless the writer is
// told to replace the file whole.
//
//   TaggedFileWriter writer("SaveGameCampaign", encrypted);
//   writer.Write("WaveNumber", 6);
//   writer.Write("PowerupLevels", levels);
//   if (auto saved = writer.Save(); !saved) Log::Error(saved.message);
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "engine/storage/StorageResult.h"
#include "engine/storage/StorageSettings.h"
#include "engine/storage/TagValue.h"

namespace engine {

class TaggedFileWriter {
 public:
  enum class e_SaveMode { Merge, Replace };

  explicit TaggedFileWriter(std::string_view name, const StorageSettings& settings = {});

  // A tag written twice keeps the later value. There is no double overload on purpose: the
  // file holds floats, and a literal such as 1.5 should be written as 1.5f.
  void Write(std::string_view tag, int value) { m_tags.Set(tag, value); }
  void Write(std::string_view tag, std::int64_t value) { m_tags.Set(tag, value); }
  void Write(std::string_view tag, float value) { m_tags.Set(tag, value); }
  void Write(std::string_view tag, bool value) { m_tags.Set(tag, value); }
  void Write(std::string_view tag, std::string value) { m_tags.Set(tag, std::move(value)); }
  void Write(std::string_view tag, const char* value) { m_tags.Set(tag, std::string(value)); }
  void Write(std::string_view tag, std::vector<int> value) { m_tags.Set(tag, std::move(value)); }
  void Write(std::string_view tag, std::vector<std::string> value) { m_tags.Set(tag, std::move(value)); }
  void Write(std::string_view tag, TagValue value) { m_tags.Set(tag, std::move(value)); }

  // Writes atomically. Merge: an existing file that cannot be read (damaged, other password) is
  // replaced, with a warning, since its tags cannot be kept. On failure the old file is intact.
  StorageResult Save(e_SaveMode mode = e_SaveMode::Merge);

 private:
  std::string m_name;
  StorageSettings m_settings;
  TagList m_tags;
};

}  // namespace engine
