// SaveGame: the save file of a game in progress, one encrypted file of tagged values per game
// mode ("SaveGame" + mode name). It holds the last completed wave, the shields, the power-up
// stock and levels, the score card's running totals, the difficulty and the failed attempts.
//
// Writes merge with the tags already in the file, so tags that others keep there (the war
// bonds "CoinsEarned" and "CoinsPurchased" in the campaign file) survive every save and delete.
// A load reads the whole file before it changes anything: a damaged file leaves the game as it
// was. Every write is refused, with a reason, while GameSettings' encrypting settings are not
// set up (before it wakes, after quitting): a save is never written in plain text.
//
// Contents: file names · saving · loading · the power-up stock · the high-score mark · deleting.
#pragma once

#include <string>

#include "engine/storage/StorageResult.h"
#include "foundation/GameSettings.h"

class SaveGame {
 public:
  // --- File names ---------------------------------------------------------------------------
  // "SaveGame" + the mode's name ("SaveGameCampaign").
  static std::string GetFilename(e_GameMode gameMode);
  // For the current GameSettings::GameMode.
  static std::string Filename();
  // The mode's file exists (whatever it holds).
  static bool Exists(e_GameMode gameMode);
  static bool Exists();

  // --- Saving -------------------------------------------------------------------------------
  // Writes the game in progress into the current mode's file ("Powerups" in campaign games
  // only), and logs the outcome once the write is done. A failure is logged and answered; the
  // old file is then intact.
  static engine::StorageResult Save();

  // --- Loading ------------------------------------------------------------------------------
  // Restores the current mode's game into Player, Scorecard and GameSettings. False (logged)
  // when there is no file, it cannot be read whole or its wave is out of range (negative, or
  // with no next wave); nothing is changed then.
  static bool Load();
  // The next wave to play from the current mode's file: the stored "WaveNumber" + 1; 1 when the
  // file or the tag is missing, the file cannot be read or the stored wave is out of range.
  static int WaveNumber();

  // --- The power-up stock (kept in the campaign file, shared with practice games) ----------
  // Player's PowerupCounts from the campaign file's "Powerups", when there is one. Quiet: any
  // failure leaves the stock as it was.
  static void LoadPowerups();
  // Writes Player's PowerupCounts as "Powerups" into the campaign file, whatever the mode.
  static engine::StorageResult SavePowerups();

  // --- The high-score mark ------------------------------------------------------------------
  // "HighScore" = true into the current mode's file, when it exists.
  static engine::StorageResult MarkHighScoreLogged();

  // --- Deleting -----------------------------------------------------------------------------
  // Removes the current mode's saved game: the file goes, unless it holds war bonds
  // ("CoinsEarned", "CoinsPurchased"), which stay in it alone. Then Player's LastCompletedWave
  // = 0 and its PowerupCounts eight zeros.
  static engine::StorageResult Delete();
};
