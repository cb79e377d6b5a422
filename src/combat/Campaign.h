// Campaign: the tuning values of campaign waves, which the per-wave rules read in every game
// mode but arcade, the values the wave-results screen pays war bonds by, and whether a saved
// campaign can be continued.
#pragma once

class Campaign {
 public:
  static inline float waveMaxDifficulty = 50.0f;
  static inline int wavesAddPlaneEveryWave = 6;
  static inline int addDronesPerWave = 3;
  static inline int addBombersPerWave = 2;
  static inline int maxPowerupSlots = 6;
  static inline float healthIncreasePerWave = 0.05f;
  // Only entry 1 (2.0) is read: the cap of the campaign health multiplier.
  static constexpr float maxHealthMultiplier[3] = {1.0f, 2.0f, 3.0f};
  // Waves of difficulty taken off per failed attempt.
  static inline float DifficultyReductionPerFailure = 1.0f;
  // Declared; the war bonds per kill come from the aircraft rows.
  static inline int bondsPerKill = 1;
  static inline float accuracyBonus = 2.0f;
  static inline int bondsWaveWipeBonus = 4;
  static inline int coinsPerSpecial = 5;
  static inline int addPowerupEvery = 4;

  // A campaign save file exists and holds a "WaveNumber"; false on any failure to read it.
  static bool Exists();
};
