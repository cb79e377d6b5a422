// WarBonds: the store of the player's war bonds (earned and purchased) and the daily award.
// So far only what the player's bond counts call is declared here.
#pragma once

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
};
