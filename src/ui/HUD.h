// HUD: the in-combat overlay (fire and power-up buttons, shields, heat, score, messages).
// So far only the setting enumerations that the user settings store, and the calls the player's
// plane and guns make, are declared here.
#pragma once

class HUD {
 public:
  // Which on-screen fire buttons show. Count is the number of choices, not a choice.
  enum class e_FireButtons { Both = 0, Left = 1, Right = 2, None = 3, Count = 4 };
  // Where the power-up buttons sit.
  enum class e_PowerupButtonPosition { Bottom = 0, Side = 1, Left = 2, Right = 3 };
  // When the aim assist helps: in the first waves only, always, or never.
  enum class e_AimAssist { FirstWaves = 0, Always = 1, Off = 2 };

  // Shows the wave label.
  static void ShowWave();
  // The wave label's number: an attack wave's number, or a bonus wave's own count.
  static void SetWave(int waveNum, bool bonus);
  // The hit indicator, in its critical or plain form.
  static void ShowHit(bool critical);

  // The heat bar: level 0..1, and whether the guns are overheated.
  static void SetHeatBar(float level, bool overheated);
  // Power-up buttons: all removed; one added for a catalogue index (quiet: no effect or sound);
  // each button's count refreshed from the player's stock.
  static void RemoveAllPowerupButtons();
  static void AddPowerupButton(int powerupIndex, bool quiet);
  static void UpdatePowerupButtonCounts();
  // The overlay for a new game (counters, buttons), shown and hidden as a whole.
  static void Init();
  static void Show();
  // Fades the wave label out (a wave was survived).
  static void HideWave();
  // Hides the overlay's pause button (the game has ended).
  static void HideMenuButton();
};
