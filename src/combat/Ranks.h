// Ranks: the 22 military ranks the player is promoted through as the waves advance.
// So far only the rank record, which the player holds, is declared here.
#pragma once

#include <string>

class Ranks {
 public:
  struct Rank {
    int Index = 0;     // position in the rank table
    std::string Name;  // shown as it stands, untranslated
    int Points = 0;    // always 0
  };
  // The rank a player holds after surviving wave `waveNum` (0 and below: the first rank).
  static Rank RankAtWave(int waveNum);
};
