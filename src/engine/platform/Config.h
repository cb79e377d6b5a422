// Config: the game's configuration settings — the score server's host and key, the device-file
// password, the advert service id, store and web links — read from assets/Config/Settings.json
// (development values) and then, when present, from Settings.json in the data folder (a
// deployment's own values). Values are text and are never logged; only missing names are.
//
//   const std::string& key = Config::Get("ScoreServerKey");
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace engine {

class Config {
 public:
  // Reads a settings file over the values already held (a missing file is not an error; a
  // malformed one is logged and changes nothing). Values may be text, numbers or bools.
  static bool LoadFile(const std::string& path);
  // Assets' Config/Settings.json, then the data folder's Settings.json.
  static void LoadDefaults(const std::string& assetsDir, const std::string& dataDir);

  static bool Has(std::string_view name);
  // The value, or "" (and one warning naming the setting) when it is not set.
  static const std::string& Get(std::string_view name);
  static std::string Get(std::string_view name, std::string_view fallback);
  static std::vector<std::string> Names();

  // Tests and tools.
  static void Set(std::string_view name, std::string value);
  static void Clear();
};

}  // namespace engine
