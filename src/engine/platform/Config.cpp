/*
 * Flattens JSON settings files into one process-wide map of text values and answers lookups from
 * it. LoadDefaults calls LoadFile twice, and since a later load overwrites equal names, the data
 * folder's values win over the assets' ones. The readers see whatever has been loaded or set so
 * far, so loading has to come before the first lookup.
 */
#include "engine/platform/Config.h"

#include <fstream>
#include <map>
#include <set>
#include <sstream>

#include "engine/core/JsonValue.h"
#include "engine/core/Log.h"
#include "engine/platform/NumberFormat.h"

namespace engine {
namespace {

struct State {
  // The transparent comparator lets find and contains take a string_view without building a
  // string.
  std::map<std::string, std::string, std::less<>> values;
  // Names that have already been warned about, so a lookup repeated every frame logs once.
  std::set<std::string, std::less<>> reportedMissing;
};

State& Settings() {
  static State state;
  return state;
}

}  // namespace

bool Config::LoadFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return false;
  std::ostringstream text;
  text << in.rdbuf();
  std::string error;
  auto root = JsonValue::Parse(text.str(), &error);
  if (!root || !root->IsObject()) {
    Log::Warningf("The settings file '{}' is malformed and is ignored: {}", path,
                  error.empty() ? "not an object" : error);
    return false;
  }
  for (auto& [name, value] : root->Members()) {
    std::string text;
    if (value.IsString()) {
      text = value.AsString();
    } else if (value.IsBool()) {
      text = value.AsBool() ? "true" : "false";
    } else if (value.IsNumber()) {
      // Numbers are kept as text too, so callers parse them back themselves.
      text = NumberFormat::RoundTrip(value.AsDouble());
    } else {
      Log::Warningf("Setting '{}' in '{}' is not text, a number or a bool, and is ignored", name, path);
      // One unusable value skips just that setting; the load goes on and still returns true.
      continue;
    }
    Settings().values.insert_or_assign(name, std::move(text));
  }
  return true;
}

void Config::LoadDefaults(const std::string& assetsDir, const std::string& dataDir) {
  if (!LoadFile(assetsDir + "/Config/Settings.json")) {
    Log::Warningf("No settings file at '{}/Config/Settings.json'", assetsDir);
  }
  // The result is dropped because this file is optional.
  if (!dataDir.empty()) LoadFile(dataDir + "/Settings.json");
}

bool Config::Has(std::string_view name) { return Settings().values.contains(name); }

const std::string& Config::Get(std::string_view name) {
  // Static, because the function returns a reference that must outlive the call.
  static const std::string s_empty;
  State& state = Settings();
  if (auto it = state.values.find(name); it != state.values.end()) return it->second;
  if (state.reportedMissing.emplace(name).second) Log::Warningf("Setting '{}' is not set", name);
  return s_empty;
}

std::string Config::Get(std::string_view name, std::string_view fallback) {
  State& state = Settings();
  if (auto it = state.values.find(name); it != state.values.end()) return it->second;
  return std::string(fallback);
}

std::vector<std::string> Config::Names() {
  std::vector<std::string> names;
  for (auto& [name, value] : Settings().values) names.push_back(name);
  return names;
}

void Config::Set(std::string_view name, std::string value) {
  Settings().values.insert_or_assign(std::string(name), std::move(value));
}

void Config::Clear() {
  Settings().values.clear();
  Settings().reportedMissing.clear();
}

}  // namespace engine
