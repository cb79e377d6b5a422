// HUD: the in-combat overlay (fire and power-up buttons, shields, heat, score, messages).
// So far only the setting enumerations that the user settings store are declared here.
#pragma once

class HUD {
 public:
  // Which on-screen fire buttons show. Count is the number of choices, not a choice.
  enum class e_FireButtons { Both = 0, Left = 1, Right = 2, None = 3, Count = 4 };
  // Where the power-up buttons sit.
  enum class e_PowerupButtonPosition { Bottom = 0, Side = 1, Left = 2, Right = 3 };
  // When the aim assist helps: in the first waves only, always, or never.
  enum class e_AimAssist { FirstWaves = 0, Always = 1, Off = 2 };
};
