#include "combat/Campaign.h"

#include <exception>

#include "engine/storage/TaggedFile.h"
#include "engine/storage/TaggedFileReader.h"
#include "foundation/GameSettings.h"

bool Campaign::Exists() {
  // The save file of a game in progress is "SaveGame" + the mode's name.
  try {
    constexpr const char* c_fileName = "SaveGameCampaign";
    if (!engine::TaggedFile::Exists(c_fileName, GameSettings::EncryptedSaveSettings)) return false;
    engine::TaggedFileReader reader(c_fileName, GameSettings::EncryptedSaveSettings);
    return reader.IsOpen() && reader.HasTag("WaveNumber");
  } catch (const std::exception&) {
    return false;
  }
}
