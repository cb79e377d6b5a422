/*
 * Loads and decodes a whole file in the constructor, then answers reads from the tag list in
 * memory, without going back to storage. Lookup and WrongType supply the error text for the Read
 * templates.
 */
#include "engine/storage/TaggedFileReader.h"

#include <fmt/format.h>

#include "engine/core/Log.h"
#include "engine/storage/TaggedFile.h"
#include "engine/storage/TaggedFileCodec.h"

namespace engine {

TaggedFileReader::TaggedFileReader(std::string_view name, const StorageSettings& settings) : m_name(name) {
  std::string error;
  auto bytes = TaggedFile::ReadBytes(name, TaggedFile::e_Kind::File, settings, &error);
  if (!bytes) {
    // An empty error means the file is missing, which is recorded but not logged.
    m_error = error.empty() ? fmt::format("'{}' does not exist", name) : error;
    return;
  }
  auto decoded = TaggedFileCodec::Decode(*bytes, settings, name, &m_error);
  if (!decoded) {
    Log::Warning(m_error);
    return;
  }
  m_tags = std::move(decoded->tags);
  // Set last, so every early return leaves the reader closed.
  m_open = true;
}

std::vector<std::string> TaggedFileReader::TagNames() const {
  std::vector<std::string> names;
  names.reserve(m_tags.Size());
  for (auto& [name, value] : m_tags.Entries()) names.push_back(name);
  return names;
}

// A closed reader keeps the message from opening. The pointer stays valid while the reader lives
// unchanged, as only the constructor fills m_tags.
const TagValue* TaggedFileReader::Lookup(std::string_view tag) {
  if (!m_open) return nullptr;
  const TagValue* value = m_tags.Find(tag);
  if (!value) m_error = fmt::format("'{}' has no tag '{}'", m_name, tag);
  return value;
}

void TaggedFileReader::WrongType(std::string_view tag, const TagValue& found, std::string_view wanted) {
  m_error = fmt::format("tag '{}' of '{}' holds a {}, not a {}", tag, m_name, TagTypeName(found), wanted);
  Log::Warning(m_error);
}

}  // namespace engine
