/*
 * Lays the collected tags over what the file already holds, then encodes the result and writes it
 * back. Bytes pass from TaggedFile through TaggedFileCodec and back again, and the salt of a
 * readable old file goes into the new encoding in both save modes.
 */
#include "engine/storage/TaggedFileWriter.h"

#include <fmt/format.h>

#include "engine/core/Log.h"
#include "engine/storage/TaggedFile.h"
#include "engine/storage/TaggedFileCodec.h"

namespace engine {

TaggedFileWriter::TaggedFileWriter(std::string_view name, const StorageSettings& settings)
    : m_name(name), m_settings(settings) {}

StorageResult TaggedFileWriter::Save(e_SaveMode mode) {
  TagList merged;
  std::optional<TaggedFileCodec::Salt> salt;
  std::string error;
  auto existing = TaggedFile::ReadBytes(m_name, TaggedFile::e_Kind::File, m_settings, &error);
  if (existing) {
    auto decoded = TaggedFileCodec::Decode(*existing, m_settings, m_name, &error);
    if (decoded) {
      salt = decoded->salt;
      if (mode == e_SaveMode::Merge) merged = std::move(decoded->tags);
    } else if (mode == e_SaveMode::Merge) {
      Log::Warningf("{}; it is replaced by the new save", error);
    }
  } else if (!error.empty()) {
    // No bytes with an error stops the save before anything is written; no bytes and no error
    // carries on with an empty merge list.
    return StorageResult::Failure(fmt::format("Cannot write '{}': {}", m_name, error));
  }
  // Set after the old tags, so old A=1, B=2 with new B=3 saves A=1, B=3.
  for (auto& [tag, value] : m_tags.Entries()) merged.Set(tag, value);

  auto bytes = TaggedFileCodec::Encode(merged, m_settings, salt, &error);
  if (!bytes) return StorageResult::Failure(fmt::format("Cannot write '{}': {}", m_name, error));
  return TaggedFile::WriteBytes(m_name, TaggedFile::e_Kind::File, m_settings, *bytes);
}

}  // namespace engine
