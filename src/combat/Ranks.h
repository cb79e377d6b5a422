// Ranks: the 22 military ranks the player is promoted through as the waves of an arcade or
// campaign game advance, and the rule that gives the rank reached after a wave.
//
// Everything is static; no instance is ever used. The insignia are picture resources
// ("Ranks/Ranks_00" … "Ranks/Ranks_21"), drawn by RankInsignia when no picture file is there.
#pragma once

#include <array>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/Component.h"

namespace engine {
class Sprite;
}

class Ranks : public engine::Component {
 public:
  struct Rank {
    int Index = 0;     // position in the rank table
    std::string Name;  // shown as it stands, untranslated
    int Points = 0;    // always 0
  };

  // Shown to the player as they stand, without translation.
  static const std::array<const char*, 22> RankNames;
  // The promotion steps in order: past wave `first`, a promotion takes `second` waves.
  static const std::vector<std::pair<int, int>> campaignRankSteps;

  // The rank table, built from RankNames on first use.
  static std::vector<Rank>& AllRanks();
  static void AllRanks(std::vector<Rank> ranks);
  // Appends a rank whose index is the number of ranks before it.
  static void AddRank(const std::string& name);
  static int MaxRank() { return 21; }

  // The rank a player holds after surviving wave `waveNum` (0 and below: the first rank).
  static Rank RankAtWave(int waveNum);
  // Whether surviving wave `waveNum` promotes the player.
  static bool PromotionAtWave(int waveNum);
  // The insignia picture "Ranks/Ranks_NN" of a rank index; nullptr (logged) when none loads.
  static std::shared_ptr<engine::Sprite> GetInsignia(int rank);
  // "Ranks/Ranks_" + the index in at least two digits.
  static std::string InsigniaPath(int rank);

 private:
  static std::vector<Rank>& Table();
};
