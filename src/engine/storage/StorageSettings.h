// StorageSettings: how a tagged file is written and read — plain, or encrypted with AES-128
// under a password — and in which folder. The game keeps one encrypting and one plain set.
#pragma once

#include <string>

namespace engine {

struct StorageSettings {
  // AES-128-GCM under a key derived from `password` (PBKDF2; the salt is stored in each file,
  // and the files a run writes share one, so that a start derives the key once).
  bool encrypt = false;
  // Never logged. Comes from the game's configuration file, not from code.
  std::string password;
  // Empty: the data folder. When the folder cannot be made, files go to the preference store.
  std::string folder;

  static StorageSettings Plain() { return {}; }
  static StorageSettings Encrypted(std::string password) { return {true, std::move(password), {}}; }
};

}  // namespace engine
