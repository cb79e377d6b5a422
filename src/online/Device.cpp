#include "online/Device.h"

#include <memory>
#include <utility>
#include <vector>

#include "engine/core/Log.h"
#include "engine/platform/Config.h"
#include "engine/platform/Crypto.h"
#include "engine/platform/DeviceInfo.h"
#include "engine/storage/TaggedFile.h"
#include "foundation/GUIDebug.h"
#include "online/Database.h"

using engine::TaggedFile;

std::string Device::GetUniqueID() {
  if (!m_GUID.empty()) return m_GUID;
  if (TaggedFile::EntryExists(CachedGUIDname, DeviceFileSettings())) {
    LoadGUID();
  } else {
    m_GUID = GenerateGUID();
    SaveGUID();
  }
  return m_GUID;
}

void Device::LoadGUID() {
  std::string error;
  std::optional<std::string> stored = TaggedFile::LoadEntry<std::string>(CachedGUIDname, DeviceFileSettings(), &error);
  if (stored && IsValidGUID(*stored)) {
    m_GUID = std::move(*stored);
    return;
  }
  // Damaged, written under another password, or not an id at all (it would go into every
  // request address): this installation starts over with a new identity.
  engine::Log::Warning(stored ? "The stored device id is malformed; a new one is made"
                              : "The stored device id cannot be read (" + error + "); a new one is made");
  m_GUID = GenerateGUID();
  SaveGUID();
}

void Device::SaveGUID() {
  if (engine::StorageResult saved = TaggedFile::SaveEntry(CachedGUIDname, m_GUID, DeviceFileSettings()); !saved) {
    engine::Log::Warning("The device id could not be stored: " + saved.message);
  }
}

std::string Device::GenerateGUID(int length) {
  static constexpr char c_Hex[] = "0123456789ABCDEF";
  const std::vector<std::uint8_t> bytes =
      engine::Crypto::RandomBytes(length > 0 ? static_cast<std::size_t>(length) : 0);
  std::string id;
  id.reserve(bytes.size() * 2);
  for (std::uint8_t byte : bytes) {
    id += c_Hex[byte >> 4];
    id += c_Hex[byte & 0xF];
  }
  return id;
}

bool Device::IsValidGUID(std::string_view id) {
  if (id.size() != static_cast<std::size_t>(c_GUIDBytes) * 2) return false;
  for (char c : id) {
    if (!((c >= '0' && c <= '9') || (c >= 'A' && c <= 'F'))) return false;
  }
  return true;
}

engine::StorageSettings Device::DeviceFileSettings() {
  return engine::StorageSettings::Encrypted(engine::Config::Get("DeviceFilePassword", ""));
}

void Device::SaveToDB() {
  if (Database::BaseURL().empty()) return;  // no score server: no Database object either
  if (Database* database = Database::Instance()) database->StartRoutine(iSaveToDB());
}

engine::Routine Device::iSaveToDB() {
  // No score server set (development runs and tests): nothing to report to, and no id to make.
  if (Database::BaseURL().empty()) co_return;
  const std::string id = GUID();
  if (TaggedFile::LoadEntry<std::string>(c_DeviceInfoKey) == id) co_return;  // reported before

  using engine::DeviceInfo;
  Database::dbInsertItem item(
      "devices",
      {{"id", id},
       {"model", DeviceInfo::Model()},
       {"platform", DeviceInfo::PlatformName()},
       {"graphics_hardware",
        DeviceInfo::GraphicsVendor() + " " + DeviceInfo::GraphicsDeviceName() + " " + DeviceInfo::GraphicsVersion()},
       {"graphics_ram", DeviceInfo::GraphicsMemoryMB()},
       {"system_ram", DeviceInfo::SystemMemoryMB()},
       {"resolution", std::to_string(DeviceInfo::ScreenWidth()) + "x" + std::to_string(DeviceInfo::ScreenHeight())},
       {"language", DeviceInfo::SystemLanguageName()}});
  // This report's own answer, not the shared one: another insert ending in the meantime must
  // not mark the device as reported.
  auto answer = std::make_shared<Database::InsertAnswer>();
  co_await Database::iAddToDB(std::move(item), answer);
  if (!answer->body) co_return;
  if (engine::StorageResult saved = TaggedFile::SaveEntry(c_DeviceInfoKey, id); !saved) {
    engine::Log::Warning("The device report's mark could not be stored: " + saved.message);
    co_return;
  }
  GUIDebug::Log("Device Info saved");
}
