// Device: the installation's random identity, the device id that every score-server request
// carries, and the one-time description of the device sent to the server's "devices" table.
//
// The id is kept encrypted under its own password (the setting DeviceFilePassword, never
// logged); the plain entry "DeviceInfo" remembers for which id the report was answered, so a
// report that failed is sent again at the next launch and one that succeeded never again.
#pragma once

#include <string>
#include <string_view>

#include "engine/core/Routine.h"
#include "engine/storage/StorageSettings.h"

class Device {
 public:
  // The key of the encrypted entry holding the device id.
  static constexpr const char* CachedGUIDname = "DeviceID";
  // The key of the plain entry holding the id whose report the server answered.
  static constexpr const char* c_DeviceInfoKey = "DeviceInfo";
  // Bytes in a device id (two upper-case hex digits each).
  static constexpr int c_GUIDBytes = 16;

  // The device id of this run: read, or made and stored, on first use; never empty.
  static std::string GUID() { return GetUniqueID(); }
  static std::string GetUniqueID();
  // Reads the stored id; one that cannot be read, or is not 32 upper-case hex digits, is
  // replaced by a new one (and the new one stored).
  static void LoadGUID();
  static void SaveGUID();
  static std::string GenerateGUID() { return GenerateGUID(c_GUIDBytes); }
  // `length` bytes from the operating system's secure generator, each as two upper-case hex
  // digits. Not the game's shared generator: that one is seeded, and ids must not repeat.
  static std::string GenerateGUID(int length);
  // 32 upper-case hex digits.
  static bool IsValidGUID(std::string_view id);
  // A new settings object each time: encrypted under the device-file password.
  static engine::StorageSettings DeviceFileSettings();

  // Starts the device report on the Database object and returns at once (once per launch).
  static void SaveToDB();
  static engine::Routine iSaveToDB();

  // Tests: forget the id of this run (the stored one stays).
  static void ClearCachedGUID() { m_GUID.clear(); }

 private:
  static inline std::string m_GUID;
};
