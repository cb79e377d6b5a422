// Campaign: the tuning values of campaign waves, which the per-wave rules read in every game
// mode but arcade. So far only these values are declared; the wave rules fill the class in.
#pragma once

class Campaign {
 public:
  static inline float waveMaxDifficulty = 50.0f;
  static inline int wavesAddPlaneEveryWave = 6;
  static inline int addDronesPerWave = 3;
  static inline int addBombersPerWave = 2;
  static inline int maxPowerupSlots = 6;
  static inline float healthIncreasePerWave = 0.05f;
  static inline int addPowerupEvery = 4;
};
