/*
 * Turns the state of the running game into one tagged, encrypted file per game mode and back
 * again. Saving pulls values from the static accessors of Player, Scorecard, Adverts and
 * GameSettings; loading first fills a SavedGame completely and only then pushes it into those same
 * classes. GameSettings::GameMode picks the file, except for the power-up stock, which lives in
 * the campaign file whatever mode is played. That file can therefore exist with a stock but no
 * game in it. Every write first goes through RequireEncryption, so GameSettings must be awake by
 * then.
 */
#include "foundation/SaveGame.h"

#include <array>
#include <limits>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "combat/Player.h"
#include "combat/Scorecard.h"
#include "engine/core/Log.h"
#include "engine/storage/TaggedFile.h"
#include "engine/storage/TaggedFileReader.h"
#include "engine/storage/TaggedFileWriter.h"
#include "foundation/GUIDebug.h"
#include "foundation/GameModeName.h"
#include "online/Adverts.h"

namespace {

// Tied to Player, so a change there alters the length of the arrays written; Slots fits arrays
// from existing files to the new length.
constexpr int c_PowerupSlots = Player::c_PowerupSlots;

// These strings are the file format. Renaming one makes files already on disk fail in
// ReadRequired, or lose the value quietly where the tag is optional.
constexpr const char* c_WaveNumber = "WaveNumber";
constexpr const char* c_GameTime = "GameTime";
constexpr const char* c_PowerupLevels = "PowerupLevels";
constexpr const char* c_Health = "Health";
constexpr const char* c_AdsWatched = "AdsWatched";
constexpr const char* c_TotalScore = "TotalScore";
constexpr const char* c_TotalHits = "TotalHits";
constexpr const char* c_TotalCritHits = "TotalCritHits";
constexpr const char* c_TotalKills = "TotalKills";
constexpr const char* c_TotalSpecialKills = "TotalSpecialKills";
constexpr const char* c_PowerupsUsed = "PowerupsUsed";
constexpr const char* c_Difficulty = "Difficulty";
constexpr const char* c_FailedAttempts = "FailedAttempts";
constexpr const char* c_Powerups = "Powerups";
constexpr const char* c_HighScore = "HighScore";

// Tags that other parts keep in a save file (the war-bond store, in the campaign file); deleting
// the saved game leaves them.
constexpr std::array<const char*, 2> c_KeptTags = {"CoinsEarned", "CoinsPurchased"};

// The encrypting settings exist only while a GameSettings is awake: before it wakes and after
// quitting they are a plain default. A game written with those would reach the disk as plain
// text and later fail to load as "not encrypted", so every write refuses them instead.
engine::StorageResult RequireEncryption(const std::string& filename) {
  if (GameSettings::EncryptedSaveSettings.encrypt) return engine::StorageResult::Success();
  return engine::StorageResult::Failure("not writing " + filename +
                                        ": the save files' encryption is not set up (GameSettings is not awake)");
}

// A last completed wave a game can have reached: the next wave (one more) must still be a
// number. Anything else is a damaged or tampered file.
bool IsPlayableWave(int lastCompletedWave) {
  // A stored 0 is valid and leads to wave 1, and 2147483646 still leads to 2147483647. A stored
  // 2147483647 is refused because adding one would overflow, and -1 because no game has completed
  // such a wave.
  return lastCompletedWave >= 0 && lastCompletedWave < std::numeric_limits<int>::max();
}

// The result becomes part of the file name, so it must stay the same for a mode from run to run. A
// mode without a file name falls back to its number: value 7 would give "SaveGame7".
std::string ModeName(e_GameMode mode) {
  const std::string_view name = GameModeFileName(mode);
  return name.empty() ? std::to_string(static_cast<int>(mode)) : std::string(name);
}

// An array of power-up slots as the game holds it: eight elements, whatever length a file had.
std::vector<int> Slots(std::vector<int> values) {
  // With eight slots, {3, 1} becomes 3, 1 and six zeros, while an array of ten loses its last two.
  values.resize(c_PowerupSlots, 0);
  return values;
}

// A saved game read whole, before any of it reaches the game.
struct SavedGame {
  // The wave last finished, not the one to play next; WaveNumber adds the one.
  int lastCompletedWave = 0;
  float gameTime = 0.0f;
  int health = 0;
  int totalScore = 0;
  int totalHits = 0;
  int totalCritHits = 0;
  int totalKills = 0;
  int totalSpecialKills = 0;
  std::vector<int> powerupsUsed;
  int difficulty = 0;
  int failedAttempts = 0;
  // Left without a value for other modes, which tells Load to leave the player's current stock
  // alone.
  std::optional<std::vector<int>> powerups;  // campaign games only
  std::vector<int> powerupLevels;
};

// Reads one required tag; a missing one (or one of another type) fails the whole load.
template <typename T>
bool ReadRequired(engine::TaggedFileReader& reader, const char* tag, T& out, std::string& error) {
  // T is deduced from the variable passed as out, so the type of the SavedGame field decides which
  // type the tag must have.
  std::optional<T> value = reader.Read<T>(tag);
  if (!value) {
    // An error from the reader itself takes precedence; only when it reports none is the tag named
    // as missing.
    error = reader.Error().empty() ? std::string("missing tag ") + tag : reader.Error();
    return false;
  }
  out = std::move(*value);
  return true;
}

// Reads a slot array that older builds did not write: eight zeros when it is missing.
bool ReadOptionalSlots(engine::TaggedFileReader& reader, const char* tag, std::vector<int>& out, std::string& error) {
  // Asking for the tag first separates an absent array, which is fine, from one that is present
  // but unreadable, which still fails the load.
  if (!reader.HasTag(tag)) {
    out.assign(c_PowerupSlots, 0);
    return true;
  }
  std::vector<int> values;
  if (!ReadRequired(reader, tag, values, error)) return false;
  out = Slots(std::move(values));
  return true;
}

// On false, game may be partly filled and must not be used; error then says why.
bool ReadSavedGame(const std::string& filename, bool campaign, SavedGame& game, std::string& error) {
  engine::TaggedFileReader reader(filename, GameSettings::EncryptedSaveSettings);
  if (!reader.IsOpen()) {
    error = reader.Error();
    return false;
  }
  // A plain vector, because passing the optional field to ReadRequired would make it ask the
  // reader for an optional type.
  std::vector<int> powerups;
  // The chain stops at the first tag that fails, so error describes that one and is not
  // overwritten by later reads. The stock is required in campaign games and skipped in others,
  // matching the condition under which Save writes it.
  const bool read = ReadRequired(reader, c_WaveNumber, game.lastCompletedWave, error) &&
                    ReadRequired(reader, c_GameTime, game.gameTime, error) &&
                    ReadRequired(reader, c_Health, game.health, error) &&
                    ReadRequired(reader, c_TotalScore, game.totalScore, error) &&
                    ReadRequired(reader, c_TotalHits, game.totalHits, error) &&
                    ReadRequired(reader, c_TotalCritHits, game.totalCritHits, error) &&
                    ReadRequired(reader, c_TotalKills, game.totalKills, error) &&
                    ReadRequired(reader, c_TotalSpecialKills, game.totalSpecialKills, error) &&
                    ReadOptionalSlots(reader, c_PowerupsUsed, game.powerupsUsed, error) &&
                    ReadRequired(reader, c_Difficulty, game.difficulty, error) &&
                    ReadRequired(reader, c_FailedAttempts, game.failedAttempts, error) &&
                    (!campaign || ReadRequired(reader, c_Powerups, powerups, error)) &&
                    ReadOptionalSlots(reader, c_PowerupLevels, game.powerupLevels, error);
  if (!read) return false;
  if (!IsPlayableWave(game.lastCompletedWave)) {
    error =
        "the stored " + std::string(c_WaveNumber) + " " + std::to_string(game.lastCompletedWave) + " is out of range";
    return false;
  }
  if (campaign) game.powerups = Slots(std::move(powerups));
  return true;
}

}  // namespace

// --- File names ---------------------------------------------------------------------------------

std::string SaveGame::GetFilename(e_GameMode gameMode) { return "SaveGame" + ModeName(gameMode); }

// Worked out afresh on each call, so changing the game mode redirects saving, loading and deleting
// to another file.
std::string SaveGame::Filename() { return GetFilename(GameSettings::GameMode); }

// Tells only that the file is there. A campaign file holding just the stock or the war bonds
// counts too, yet Load would fail on it for its missing tags.
bool SaveGame::Exists(e_GameMode gameMode) {
  return engine::TaggedFile::Exists(GetFilename(gameMode), GameSettings::EncryptedSaveSettings);
}

bool SaveGame::Exists() { return Exists(GameSettings::GameMode); }

// --- Saving -------------------------------------------------------------------------------------

engine::StorageResult SaveGame::Save() {
  const std::string modeName = ModeName(GameSettings::GameMode);
  if (engine::StorageResult ready = RequireEncryption(Filename()); !ready) {
    engine::Log::Error("Failed to save " + modeName + " game: " + ready.message);
    return ready;
  }
  engine::TaggedFileWriter writer(Filename(), GameSettings::EncryptedSaveSettings);
  // After wave 4 is finished the file holds 4, and WaveNumber answers 5.
  writer.Write(c_WaveNumber, Player::LastCompletedWave());
  writer.Write(c_GameTime, Scorecard::GameTime());
  writer.Write(c_PowerupLevels, Slots(Player::PowerupLevels()));
  writer.Write(c_Health, Player::Health());
  writer.Write(c_AdsWatched, Adverts::AdsWatched());
  writer.Write(c_TotalScore, Scorecard::TotalScore());
  writer.Write(c_TotalHits, Scorecard::TotalHits());
  writer.Write(c_TotalCritHits, Scorecard::TotalCritHits());
  writer.Write(c_TotalKills, Scorecard::TotalKills());
  writer.Write(c_TotalSpecialKills, Scorecard::TotalSpecialKills());
  writer.Write(c_PowerupsUsed, Slots(Scorecard::PowerupsUsed()));
  writer.Write(c_Difficulty, GameSettings::Difficulty());
  writer.Write(c_FailedAttempts, Player::FailedAttempts());
  // Must keep the same condition as the campaign flag in Load, which demands this tag.
  if (GameSettings::CampaignMode()) writer.Write(c_Powerups, Slots(Player::PowerupCounts()));
  engine::StorageResult saved = writer.Save();
  if (saved)
    GUIDebug::Log("{0} Game Saved. Last Wave: {1}", {modeName, std::to_string(Player::LastCompletedWave())});
  else
    engine::Log::Error("Failed to save " + modeName + " game: " + saved.message);
  return saved;
}

// --- Loading ------------------------------------------------------------------------------------

bool SaveGame::Load() {
  const std::string filename = Filename();
  const std::string modeName = ModeName(GameSettings::GameMode);
  // Having no file is an ordinary case and gets just a debug message, while a file that can't be
  // read is logged as an error. Both return false with the game untouched.
  if (!Exists()) {
    GUIDebug::Log("No save game file: {0}", {filename});
    return false;
  }
  const bool campaign = GameSettings::CampaignMode();
  SavedGame game;
  std::string error;
  if (!ReadSavedGame(filename, campaign, game, error)) {
    engine::Log::Error("Failed to load saved " + modeName + " game: " + error);
    return false;
  }

  // Every tag has been read and the wave checked by now, so a bad file can't leave the game with a
  // mix of old and loaded values.
  Player::LastCompletedWave(game.lastCompletedWave);
  Scorecard::GameTime(game.gameTime);
  Player::Health(game.health);
  // The count of ads starts from zero after a load, whatever Save stored.
  Adverts::AdsWatched(0);
  Scorecard::TotalScore(game.totalScore);
  Scorecard::TotalHits(game.totalHits);
  Scorecard::TotalCritHits(game.totalCritHits);
  Scorecard::TotalKills(game.totalKills);
  Scorecard::TotalSpecialKills(game.totalSpecialKills);
  Scorecard::PowerupsUsed(std::move(game.powerupsUsed));
  GameSettings::Difficulty(game.difficulty);
  Player::FailedAttempts(game.failedAttempts);
  if (game.powerups) {
    Player::PowerupCounts(std::move(*game.powerups));
    GUIDebug::Log("Campaign Loaded. Last Wave: {0}", {std::to_string(game.lastCompletedWave)});
  }
  Player::PowerupLevels(std::move(game.powerupLevels));
  return true;
}

// Reads the one tag and changes nothing in the game. A file that can't be opened or lacks the tag
// means a fresh start at wave 1.
int SaveGame::WaveNumber() {
  engine::TaggedFileReader reader(Filename(), GameSettings::EncryptedSaveSettings);
  if (!reader.IsOpen()) return 1;
  const std::optional<int> lastWave = reader.Read<int>(c_WaveNumber);
  if (!lastWave) return 1;
  if (!IsPlayableWave(*lastWave)) {
    engine::Log::Warning("SaveGame: " + Filename() + " holds the out-of-range " + c_WaveNumber + " " +
                         std::to_string(*lastWave) + "; playing from wave 1");
    return 1;
  }
  // Can't overflow, since IsPlayableWave has ruled out the largest int.
  return *lastWave + 1;
}

// --- The power-up stock -------------------------------------------------------------------------

void SaveGame::LoadPowerups() {
  // Names the campaign mode outright, so the stock is found while another mode is selected. With
  // no file, no tag or an unreadable array, the player's present stock stays.
  const std::string filename = GetFilename(e_GameMode::Campaign);
  if (!engine::TaggedFile::Exists(filename, GameSettings::EncryptedSaveSettings)) return;
  engine::TaggedFileReader reader(filename, GameSettings::EncryptedSaveSettings);
  if (!reader.HasTag(c_Powerups)) return;
  if (std::optional<std::vector<int>> stock = reader.ReadIntArray(c_Powerups))
    Player::PowerupCounts(Slots(std::move(*stock)));
}

// Puts only the stock in the writer, so it can be stored without a game being saved. On a campaign
// file with nothing else in it, WaveNumber gives 1.
engine::StorageResult SaveGame::SavePowerups() {
  const std::string filename = GetFilename(e_GameMode::Campaign);
  if (engine::StorageResult ready = RequireEncryption(filename); !ready) {
    engine::Log::Error("Failed to save the power-up stock: " + ready.message);
    return ready;
  }
  engine::TaggedFileWriter writer(filename, GameSettings::EncryptedSaveSettings);
  writer.Write(c_Powerups, Slots(Player::PowerupCounts()));
  engine::StorageResult saved = writer.Save();
  if (!saved) engine::Log::Error("Failed to save the power-up stock: " + saved.message);
  return saved;
}

// --- The high-score mark ------------------------------------------------------------------------

engine::StorageResult SaveGame::MarkHighScoreLogged() {
  // Without a saved game there is nothing to mark, and that counts as success. Writing anyway
  // would create a file with just the mark, which Exists would then take for a saved game.
  if (!Exists()) return engine::StorageResult::Success();
  if (engine::StorageResult ready = RequireEncryption(Filename()); !ready) {
    engine::Log::Error("Failed to mark the high score: " + ready.message);
    return ready;
  }
  engine::TaggedFileWriter writer(Filename(), GameSettings::EncryptedSaveSettings);
  writer.Write(c_HighScore, true);
  return writer.Save();
}

// --- Deleting -----------------------------------------------------------------------------------

engine::StorageResult SaveGame::Delete() {
  const std::string filename = Filename();
  const engine::StorageSettings& settings = GameSettings::EncryptedSaveSettings;
  engine::StorageResult result = engine::StorageResult::Success();

  // The campaign file also holds the war bonds, which deleting a game must not take away:
  // such a file is written again with the bonds alone.
  bool kept = false;
  // Existence is tested before encryption, so deleting a game that was never saved succeeds even
  // when encryption is not set up.
  if (!engine::TaggedFile::Exists(filename, settings)) {
    // Nothing on disk to delete.
  } else if (engine::StorageResult ready = RequireEncryption(filename); !ready) {
    // The kept tags could only be written back in plain text; the file stays as it is.
    result = std::move(ready);
  } else {
    // Reader and writer share one file, so the kept values have to be read before Save replaces
    // it.
    engine::TaggedFileReader reader(filename, settings);
    engine::TaggedFileWriter writer(filename, settings);
    for (const char* tag : c_KeptTags) {
      if (!reader.HasTag(tag)) continue;
      if (std::optional<int> value = reader.Read<int>(tag)) {
        writer.Write(tag, *value);
        // Set only once a value is in the writer. A file with neither tag is therefore removed
        // rather than rewritten empty.
        kept = true;
      }
    }
    // Replace is asked for so that the old game's tags, the stock among them, don't outlive the
    // rewrite.
    result = kept ? writer.Save(engine::TaggedFileWriter::e_SaveMode::Replace)
                  : engine::TaggedFile::Delete(filename, settings);
  }
  if (!result)
    engine::Log::Error("Failed to delete saved " + ModeName(GameSettings::GameMode) + " game: " + result.message);

  // Runs whatever became of the file, so the player's wave and stock are cleared even when the
  // result is a failure. Scores, health and power-up levels are not reset here.
  Player::LastCompletedWave(0);
  Player::PowerupCounts(std::vector<int>(c_PowerupSlots, 0));
  return result;
}
