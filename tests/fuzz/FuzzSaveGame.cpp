// The save-game loader: the input becomes the payload of an encrypted save file (so it passes
// the authentication and reaches the tags), then the game continues from it, as the continue
// button does, and asks it for the next wave and the power-up stock. The first byte picks the
// mode: arcade or campaign (which also reads the stock).
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "FuzzSupport.h"
#include "engine/core/Engine.h"
#include "engine/storage/DataFolder.h"
#include "engine/storage/TaggedFile.h"
#include "engine/storage/TaggedFileCodec.h"
#include "foundation/GameSettings.h"
#include "foundation/GameTypes.h"
#include "foundation/SaveGame.h"

using namespace engine;

namespace {

void SetUpOnce() {
  static const bool ready = [] {
    // Per process (runs may go side by side), removed at exit; never freed, so the exit handler
    // can still use it.
    static const std::string* folder = new std::string(
        (std::filesystem::temp_directory_path() / ("brackwing-fuzz-save-" + std::to_string(::getpid()))).string());
    const std::string& data = *folder;
    std::filesystem::create_directories(data);
    std::atexit([] {
      std::error_code ec;
      std::filesystem::remove_all(*folder, ec);
    });
    EngineOptions options;
    options.headless = true;
    options.assetsDir = BRACKWING_ASSETS;
    options.dataDir = data;
    new Engine(options, std::make_unique<ManualClock>());
    RegisterGameTypes();
    DataFolder::SetOverride(data);
    GameSettings::EncryptedSaveSettings = StorageSettings::Encrypted("0123456789abcdef");
    return true;
  }();
  (void)ready;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  fuzz::QuietLog();
  if (size == 0) return 0;
  SetUpOnce();
  GameSettings::GameMode = data[0] % 2 ? e_GameMode::Campaign : e_GameMode::Arcade;
  static const TaggedFileCodec::Salt c_Salt{};
  std::string error;
  auto bytes = TaggedFileCodec::EncodePayload(fuzz::Text(data + 1, size - 1), GameSettings::EncryptedSaveSettings,
                                              c_Salt, &error);
  if (!bytes) return 0;
  if (!TaggedFile::WriteBytes(SaveGame::Filename(), TaggedFile::e_Kind::File, GameSettings::EncryptedSaveSettings,
                              *bytes)) {
    return 0;
  }
  (void)SaveGame::Load();
  (void)SaveGame::WaveNumber();
  SaveGame::LoadPowerups();
  return 0;
}
