// WarBonds: the store of the player's war bonds (earned and purchased) and the daily award.
// So far only what the player's bond counts call is declared here.
#pragma once

#include "engine/core/Routine.h"

class WarBonds {
 public:
  // Fills Player's two bond counts from the bond file, without raising the change event.
  static void Load();
  // Adds bonds that older builds kept in the campaign save file.
  static void CollectLegacyBonds();
  // Writes Player's two bond counts.
  static void Save();
  // The starting grant of a fresh install.
  static void GrantStartingBonds();
  // Whether a daily award is due (testing: always); the main menu asks each time it opens.
  static bool CheckDailyLoginBonds(bool testing);
  // Shows the daily award, then opens the main menu again (runs on the screen manager).
  static engine::Routine ShowDailyLoginBondsAward();
};
