/*
 * Turns a save name into a place on disk or in the preference store and moves whole byte blocks to
 * and from it, while the codec gives those bytes their meaning. Nothing is remembered between
 * calls: each operation checks the name, then asks Locate again where it lives. The name goes into
 * the path unchanged, so IsValidName has to run before Locate. Single entries take the same route
 * as a tag list holding one fixed tag.
 */
#include "engine/storage/TaggedFile.h"

#include <fmt/format.h>
#include <openssl/evp.h>

#include "engine/storage/AtomicFile.h"
#include "engine/storage/DataFolder.h"
#include "engine/storage/PlainStore.h"
#include "engine/storage/TaggedFileCodec.h"

namespace engine {
namespace {

// SaveEntry writes under this tag and LoadEntryValue looks for it; with another text here, entries
// already saved would load as holding no value.
constexpr std::string_view c_EntryTag = "value";
// The game's largest save is a few kilobytes; a file far larger is damaged, and is not read whole.
constexpr std::size_t c_MaxFileBytes = 16u << 20;

// Locate fills exactly one of the two, and callers tell them apart by testing whether path is
// empty.
struct Location {
  std::string path;      // on disk, or
  std::string plainKey;  // in the preference store
};

// The endings keep a file and an entry of the same name apart: "DeviceID.sav" and
// "DeviceID.entry".
std::string_view Extension(TaggedFile::e_Kind kind) { return kind == TaggedFile::e_Kind::File ? ".sav" : ".entry"; }

// With folder "data", the file "BestScores/Arcade_2" becomes "data/BestScores/Arcade_2.sav"; when
// the folder is not available its key is "TaggedFile/BestScores/Arcade_2".
Location Locate(std::string_view name, TaggedFile::e_Kind kind, const StorageSettings& settings) {
  const std::string folder = settings.folder.empty() ? DataFolder::Path() : settings.folder;
  if (DataFolder::IsAvailable(folder)) return {fmt::format("{}/{}{}", folder, name, Extension(kind)), {}};
  return {{}, fmt::format("{}/{}", kind == TaggedFile::e_Kind::File ? "TaggedFile" : "TaggedEntry", name)};
}

// The preference store holds text, so fallback files are kept as base64.
std::string ToBase64(std::string_view bytes) {
  // Four characters for every three bytes begun: 4 bytes give 4 * (6 / 3) = 8. EVP_EncodeBlock
  // also writes a closing NUL, which falls on the string's own terminator and is not counted in n.
  std::string out(4 * ((bytes.size() + 2) / 3), '\0');
  const int n = EVP_EncodeBlock(reinterpret_cast<unsigned char*>(out.data()),
                                reinterpret_cast<const unsigned char*>(bytes.data()), static_cast<int>(bytes.size()));
  out.resize(static_cast<std::size_t>(n));
  return out;
}

std::optional<std::string> FromBase64(std::string_view text) {
  if (text.size() % 4 != 0) return std::nullopt;
  std::string out(3 * text.size() / 4, '\0');
  const int n = EVP_DecodeBlock(reinterpret_cast<unsigned char*>(out.data()),
                                reinterpret_cast<const unsigned char*>(text.data()), static_cast<int>(text.size()));
  if (n < 0) return std::nullopt;
  // Eight characters ending in "==" decode to n = 6, and taking off the two padding bytes leaves
  // the 4 that were stored.
  std::size_t size = static_cast<std::size_t>(n);
  // EVP_DecodeBlock counts the padding as zero bytes.
  for (std::size_t i = text.size(); i > 0 && text[i - 1] == '='; --i) --size;
  out.resize(size);
  return out;
}

}  // namespace

// Accepts only listed ASCII characters, part by part, so backslashes, colons and non-ASCII bytes
// are refused. "BestScores/Arcade_2" passes as two parts; "a//b" fails on its empty part and
// "a/../b" on "..". The limit of 200 counts the whole name, slashes included.
bool TaggedFile::IsValidName(std::string_view name) {
  if (name.empty() || name.size() > 200 || name.front() == '/' || name.back() == '/') return false;
  std::size_t start = 0;
  while (start <= name.size()) {
    std::size_t end = name.find('/', start);
    if (end == std::string_view::npos) end = name.size();
    const std::string_view part = name.substr(start, end - start);
    if (part.empty() || part == "." || part == "..") return false;
    for (char c : part) {
      const bool ok = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_' ||
                      c == '-' || c == '.' || c == ' ';
      if (!ok) return false;
    }
    // The last part ends at name.size(), which puts start one past it and stops the loop: "a/b"
    // has parts at 0 and 2, then start is 4.
    start = end + 1;
  }
  return true;
}

std::string TaggedFile::PathOf(std::string_view name, e_Kind kind, const StorageSettings& settings) {
  if (!IsValidName(name)) return {};
  return Locate(name, kind, settings).path;
}

bool TaggedFile::PrepareKey(std::string_view name, e_Kind kind, const StorageSettings& settings) {
  if (!settings.encrypt) return false;
  std::string error;
  // The file is read here on the calling thread; only the derivation goes to a worker. The error
  // is dropped, since a later real read reports it again.
  const std::optional<std::string> bytes = ReadBytes(name, kind, settings, &error);
  return bytes && TaggedFileCodec::DeriveKeyAhead(*bytes, settings);
}

std::optional<std::string> TaggedFile::ReadBytes(std::string_view name, e_Kind kind, const StorageSettings& settings,
                                                 std::string* error) {
  // Cleared first because nullopt with an empty error means "does not exist"; LoadEntryValue
  // depends on that to choose its message.
  if (error) error->clear();
  if (!IsValidName(name)) {
    if (error) *error = fmt::format("'{}' is not a valid save name", name);
    return std::nullopt;
  }
  const Location where = Locate(name, kind, settings);
  if (!where.path.empty()) {
    if (!AtomicFile::Exists(where.path)) return std::nullopt;
    return AtomicFile::Read(where.path, error, c_MaxFileBytes);
  }
  PlainStore& store = PlainStore::Instance();
  if (!store.Has(where.plainKey)) return std::nullopt;
  auto text = store.GetString(where.plainKey);
  // A key that is present but yields no text is reported as damaged, just like text that is not
  // base64.
  auto bytes = text ? FromBase64(*text) : std::nullopt;
  if (!bytes && error) *error = fmt::format("'{}' in the preference store is damaged", name);
  return bytes;
}

StorageResult TaggedFile::WriteBytes(std::string_view name, e_Kind kind, const StorageSettings& settings,
                                     std::string_view bytes) {
  if (!IsValidName(name)) return StorageResult::Failure(fmt::format("'{}' is not a valid save name", name));
  const Location where = Locate(name, kind, settings);
  if (!where.path.empty()) return AtomicFile::Write(where.path, bytes);
  return PlainStore::Instance().SetString(where.plainKey, ToBase64(bytes));
}

bool TaggedFile::Exists(std::string_view name, const StorageSettings& settings) {
  if (!IsValidName(name)) return false;
  const Location where = Locate(name, e_Kind::File, settings);
  return where.path.empty() ? PlainStore::Instance().Has(where.plainKey) : AtomicFile::Exists(where.path);
}

StorageResult TaggedFile::Delete(std::string_view name, const StorageSettings& settings) {
  if (!IsValidName(name)) return StorageResult::Failure(fmt::format("'{}' is not a valid save name", name));
  const Location where = Locate(name, e_Kind::File, settings);
  return where.path.empty() ? PlainStore::Instance().Delete(where.plainKey) : AtomicFile::Remove(where.path);
}

bool TaggedFile::EntryExists(std::string_view key, const StorageSettings& settings) {
  if (!IsValidName(key)) return false;
  const Location where = Locate(key, e_Kind::Entry, settings);
  return where.path.empty() ? PlainStore::Instance().Has(where.plainKey) : AtomicFile::Exists(where.path);
}

StorageResult TaggedFile::SaveEntry(std::string_view key, TagValue value, const StorageSettings& settings) {
  TagList tags;
  tags.Set(c_EntryTag, std::move(value));
  std::string error;
  // Encoding finishes before anything is written, so a refused value such as a NaN float leaves
  // the old entry as it was. No salt is passed: the codec takes the one kept for this password in
  // this run, or a new random one.
  auto bytes = TaggedFileCodec::Encode(tags, settings, std::nullopt, &error);
  if (!bytes) return StorageResult::Failure(fmt::format("Cannot write '{}': {}", key, error));
  return WriteBytes(key, e_Kind::Entry, settings, *bytes);
}

std::optional<TagValue> TaggedFile::LoadEntryValue(std::string_view key, const StorageSettings& settings,
                                                   std::string* error) {
  // A local string, because the caller's error may be null and the text is needed to tell a
  // missing entry from an unreadable one.
  std::string readError;
  auto bytes = ReadBytes(key, e_Kind::Entry, settings, &readError);
  if (!bytes) {
    if (error) *error = readError.empty() ? fmt::format("'{}' does not exist", key) : readError;
    return std::nullopt;
  }
  auto decoded = TaggedFileCodec::Decode(*bytes, settings, key, error);
  if (!decoded) return std::nullopt;
  const TagValue* value = decoded->tags.Find(c_EntryTag);
  if (!value) {
    if (error) *error = fmt::format("'{}' holds no value", key);
    return std::nullopt;
  }
  // Copied out, as the pointer leads into decoded, which ends with this call.
  return *value;
}

// The entry is never decoded, so a damaged one, or one whose password is lost, can still be
// deleted.
StorageResult TaggedFile::DeleteEntry(std::string_view key, const StorageSettings& settings) {
  if (!IsValidName(key)) return StorageResult::Failure(fmt::format("'{}' is not a valid save name", key));
  const Location where = Locate(key, e_Kind::Entry, settings);
  return where.path.empty() ? PlainStore::Instance().Delete(where.plainKey) : AtomicFile::Remove(where.path);
}

// Types are not converted into one another: an entry saved as int64 and asked for as int gives
// "'key' holds a int64, not a int".
std::string TaggedFile::WrongTypeMessage(std::string_view key, const TagValue& found, std::string_view wanted) {
  return fmt::format("'{}' holds a {}, not a {}", key, TagTypeName(found), wanted);
}

}  // namespace engine
