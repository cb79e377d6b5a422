/*
 * Keeps typed preferences in a sorted map and mirrors them in a JSON file. The constructor fills
 * the map through Load, and lookups are then answered from memory. Set, Delete, DeleteAll and
 * Batch each build a complete new map and hand it to the private Commit, which compares,
 * validates, writes and only then replaces the entries. Instance ties one shared store to the
 * current data folder.
 */
#include "engine/storage/PlainStore.h"

#include <fmt/format.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <limits>

#include "engine/core/JsonValue.h"
#include "engine/core/Log.h"
#include "engine/storage/AtomicFile.h"
#include "engine/storage/DataFolder.h"

namespace engine {
namespace {

constexpr int c_FormatVersion = 1;
constexpr std::string_view c_FileName = "Preferences.json";

// Indexed by e_Type, so the order must match the enum and Value. These words are also written to
// the file as type tags: changing one makes entries saved under the old word load as damaged.
constexpr std::string_view c_TypeNames[] = {"int", "float", "bool", "string", "strings"};
// A preference file is a few kilobytes; one much larger is damaged (or not ours).
constexpr std::size_t c_MaxFileBytes = 16u << 20;

}  // namespace

std::string_view PlainStore::TypeName(e_Type type) { return c_TypeNames[static_cast<int>(type)]; }

PlainStore::PlainStore(std::string filePath) : m_filePath(std::move(filePath)) { Load(); }

// The folder is looked up again on each call. If the path differs, the old store is destroyed, so
// references and batches taken from it must not be used afterwards. Entries held by a memory-only
// store are not carried over when a folder appears later.
PlainStore& PlainStore::Instance() {
  static std::unique_ptr<PlainStore> s_store;
  const std::string folder = DataFolder::Path();
  const std::string path = DataFolder::IsAvailable(folder) ? folder + "/" + std::string(c_FileName) : std::string();
  if (!s_store || s_store->m_filePath != path) s_store = std::make_unique<PlainStore>(path);
  return *s_store;
}

bool PlainStore::Has(std::string_view key) const { return m_entries.find(key) != m_entries.end(); }

std::optional<PlainStore::e_Type> PlainStore::TypeOf(std::string_view key) const {
  auto it = m_entries.find(key);
  if (it == m_entries.end()) return std::nullopt;
  // The variant's index doubles as the type, which holds only while Value lists its alternatives
  // in the order of e_Type.
  return static_cast<e_Type>(it->second.index());
}

template <typename T>
std::optional<T> PlainStore::Get(std::string_view key, e_Type wanted) const {
  auto it = m_entries.find(key);
  if (it == m_entries.end()) return std::nullopt;
  // get_if matches the exact alternative: an entry stored as int 1 is not readable as float or
  // bool. T and wanted must name the same type, since wanted serves only the warning.
  if (const T* value = std::get_if<T>(&it->second)) return *value;
  Log::Warningf("Preference '{}' holds a {}, not a {}", key, TypeName(static_cast<e_Type>(it->second.index())),
                TypeName(wanted));
  return std::nullopt;
}

std::optional<int> PlainStore::GetInt(std::string_view key) const { return Get<int>(key, e_Type::Int); }
std::optional<float> PlainStore::GetFloat(std::string_view key) const { return Get<float>(key, e_Type::Float); }
std::optional<bool> PlainStore::GetBool(std::string_view key) const { return Get<bool>(key, e_Type::Bool); }
std::optional<std::string> PlainStore::GetString(std::string_view key) const {
  return Get<std::string>(key, e_Type::String);
}
std::optional<PlainStore::StringList> PlainStore::GetStringList(std::string_view key) const {
  return Get<StringList>(key, e_Type::StringList);
}

StorageResult PlainStore::Set(std::string_view key, Value value) {
  // Works on a copy so that a refused or failed write leaves m_entries as it was.
  auto next = m_entries;
  next.insert_or_assign(std::string(key), std::move(value));
  return Commit(std::move(next));
}

StorageResult PlainStore::Delete(std::string_view key) {
  auto it = m_entries.find(key);
  // An absent key succeeds here without copying the map.
  if (it == m_entries.end()) return StorageResult::Success();
  auto next = m_entries;
  next.erase(std::string(key));
  return Commit(std::move(next));
}

StorageResult PlainStore::DeleteAll() { return Commit({}); }

PlainStore::Batch& PlainStore::Batch::Stage(std::string_view key, Value value) {
  m_changes.emplace_back(std::string(key), std::move(value));
  return *this;
}

PlainStore::Batch& PlainStore::Batch::Delete(std::string_view key) {
  m_changes.emplace_back(std::string(key), std::nullopt);
  return *this;
}

StorageResult PlainStore::Batch::Commit() {
  // A moved-from vector has no promised contents, so clear makes the batch surely empty. This
  // happens before the write, so a failed batch has to be staged anew.
  auto changes = std::move(m_changes);
  m_changes.clear();
  if (changes.empty()) return StorageResult::Success();
  // Starts from the entries at commit time, so a direct Set made after staging began survives
  // unless the batch touches the same key. Staging SetInt("a", 1) and then Delete("a") leaves "a"
  // absent.
  auto next = m_store->m_entries;
  for (auto& [key, value] : changes) {
    if (value) {
      next.insert_or_assign(key, std::move(*value));
    } else {
      next.erase(key);
    }
  }
  return m_store->Commit(std::move(next));
}

std::vector<std::string> PlainStore::Keys() const {
  std::vector<std::string> keys;
  keys.reserve(m_entries.size());
  for (auto& [key, value] : m_entries) keys.push_back(key);
  return keys;
}

StorageResult PlainStore::Commit(std::map<std::string, Value, std::less<>> next) {
  // Saving settings that did not change is common (every visit to a settings screen); it costs
  // nothing.
  if (next == m_entries) return StorageResult::Success();
  // JSON has no infinity or NaN: the file would hold null, and the entry would be lost at the
  // next start while this write reported success. Refused whole, like any failed write.
  for (auto& [key, value] : next) {
    if (const float* number = std::get_if<float>(&value); number && !std::isfinite(*number)) {
      return StorageResult::Failure(
          fmt::format("Preference '{}' is not stored: {} is not a finite number", key, *number));
    }
  }
  if (m_filePath.empty()) {
    // Without a data folder the change is kept for this run, so the game goes on as the player
    // set it, but it is not saved and the caller must not say it is. Removals lose nothing.
    bool adds = false;
    // Looks for a new or altered entry. Going from {a:1, b:2} to {a:1} finds none and succeeds;
    // going from {a:1} to {a:2} finds one, so the change is kept in memory yet answered with a
    // failure.
    for (auto& [key, value] : next) {
      auto old = m_entries.find(key);
      adds = adds || old == m_entries.end() || old->second != value;
    }
    m_entries = std::move(next);
    if (!adds) return StorageResult::Success();
    return StorageResult::Failure("Not saved: there is no data folder, so the change is kept only until the game ends");
  }
  // The file is written first and memory follows only on success, so the two agree after a failed
  // step before the rename.
  StorageResult written = AtomicFile::Write(m_filePath, Serialise(next));
  if (!written) return written;
  ++m_fileWrites;
  m_entries = std::move(next);
  return StorageResult::Success();
}

// Wraps each value in an object whose single member names its type, such as "volume": {"float":
// 0.5}. Load relies on that tag to tell an int from a float, which a bare JSON number would leave
// open.
std::string PlainStore::Serialise(const std::map<std::string, Value, std::less<>>& entries) const {
  JsonValue members = JsonValue::MakeObject();
  for (auto& [key, entry] : entries) {
    // Named apart from the loop's binding: clang 14 (the fuzz build) cannot capture a binding.
    const Value& value = entry;
    JsonValue typed;
    std::visit(
        [&](auto& v) {
          using T = std::decay_t<decltype(v)>;
          // A list is built item by item as a JSON array; the other alternatives convert directly
          // and take their tag from the variant's index.
          if constexpr (std::is_same_v<T, StringList>) {
            JsonValue list = JsonValue::MakeArray();
            for (auto& item : v) list.Append(item);
            typed.Set(TypeName(e_Type::StringList), std::move(list));
          } else {
            typed.Set(TypeName(static_cast<e_Type>(value.index())), JsonValue(v));
          }
        },
        value);
    members.AddMember(key, std::move(typed));
  }
  JsonValue root = JsonValue::MakeObject();
  root.Set("format", c_FormatVersion);
  root.Set("entries", std::move(members));
  return root.Dump(2) + "\n";
}

void PlainStore::Load() {
  // A missing file is the normal first start, so the store begins empty without a warning.
  if (m_filePath.empty() || !AtomicFile::Exists(m_filePath)) return;
  std::string error;
  auto text = AtomicFile::Read(m_filePath, &error, c_MaxFileBytes);
  // A file that cannot be read stays where it is; only text that was read but has the wrong shape
  // goes to SetAside.
  if (!text) {
    Log::Warningf("The preference file cannot be read and the defaults are used: {}", error);
    return;
  }
  std::optional<JsonValue> root = JsonValue::Parse(*text, &error);
  // The order matters: root must hold a value before it is dereferenced, and be an object before
  // "entries" is looked up.
  if (!root || !root->IsObject() || !(*root)["entries"].IsObject()) {
    SetAside(error.empty() ? std::string("no entries") : error);
    return;
  }
  for (auto& [key, typed] : (*root)["entries"].Members()) {
    // Exactly one member is required, which also makes the front() below valid. An entry with two
    // type tags would be ambiguous.
    if (!typed.IsObject() || typed.Size() != 1) {
      Log::Warningf("Preference '{}' in '{}' is damaged and is skipped", key, m_filePath);
      continue;
    }
    auto& [type, v] = typed.Members().front();
    // The range is checked as a double, which holds every 32-bit int exactly, before AsInt narrows
    // the number. A stored 3000000000 is whole but above 2147483647, so it falls through to the
    // warning and is skipped.
    if (type == TypeName(e_Type::Int) && v.IsInteger() && v.AsDouble() >= std::numeric_limits<int>::min() &&
        v.AsDouble() <= std::numeric_limits<int>::max()) {
      m_entries.insert_or_assign(key, v.AsInt());
    } else if (type == TypeName(e_Type::Float) && v.FitsFloat()) {
      m_entries.insert_or_assign(key, v.AsFloat());
    } else if (type == TypeName(e_Type::Bool) && v.IsBool()) {
      m_entries.insert_or_assign(key, v.AsBool());
    } else if (type == TypeName(e_Type::String) && v.IsString()) {
      m_entries.insert_or_assign(key, v.AsString());
    } else if (type == TypeName(e_Type::StringList) && v.IsArray() &&
               std::all_of(v.Items().begin(), v.Items().end(), [](const JsonValue& item) { return item.IsString(); })) {
      // Reached only when all items are strings; a single item of another kind rejects the whole
      // list instead of shortening it. An empty array passes and gives an empty list.
      StringList list;
      for (auto& item : v.Items()) list.push_back(item.AsString());
      m_entries.insert_or_assign(key, std::move(list));
    } else {
      Log::Warningf("Preference '{}' in '{}' is damaged and is skipped", key, m_filePath);
    }
  }
}

void PlainStore::SetAside(const std::string& why) {
  // Kept for whoever wants to look at it; the next write starts a fresh file, and a start-up
  // never again trips over this one.
  const std::string damaged = m_filePath + ".damaged";
  std::error_code ec;
  // An earlier ".damaged" file is replaced, so only the latest one is kept. The error code form
  // keeps a failed rename from throwing out of the constructor.
  std::filesystem::rename(m_filePath, damaged, ec);
  if (ec) {
    Log::Warningf("The preference file '{}' is damaged ({}); the defaults are used", m_filePath, why);
  } else {
    Log::Warningf("The preference file '{}' is damaged ({}); it is set aside as '{}' and the defaults are used",
                  m_filePath, why, damaged);
  }
}

}  // namespace engine
