/*
 * Works out the player's rank from a wave number and looks it up in a table built on first use.
 * RankAtWave replays the promotions from wave 0 on each call and keeps no progress between calls,
 * so the same wave gives the same rank as long as the table is unchanged. PromotionAtWave compares
 * two such results, and the insignia functions turn a rank index into a picture resource.
 */
#include "combat/Ranks.h"

#include <algorithm>
#include <optional>

#include "engine/core/Resources.h"
#include "engine/render/Sprite.h"

// The order matters: a name's position becomes its rank index, and that index also numbers its
// insignia picture.
const std::array<const char*, 22> Ranks::RankNames = {"Private",
                                                      "Private First Class",
                                                      "Corporal",
                                                      "Sergeant",
                                                      "Staff Sergeant",
                                                      "Technical Sergeant",
                                                      "First Sergeant",
                                                      "Master Sergeant",
                                                      "Flight Officer",
                                                      "Warrant Officer",
                                                      "Chief Warrant Officer",
                                                      "2nd Lieutenant",
                                                      "1st Lieutenant",
                                                      "Captain",
                                                      "Major",
                                                      "Lt. Colonel",
                                                      "Colonel",
                                                      "Brigadier General",
                                                      "Major General",
                                                      "Lt. General",
                                                      "General",
                                                      "General of the Army"};

// Keys must rise, because RankAtWave lets the last matching entry win, and the list must not be
// empty, because its first entry sets the opening countdown.
const std::vector<std::pair<int, int>> Ranks::campaignRankSteps = {{0, 2}, {10, 3}, {20, 4}, {40, 5}};

namespace {
// Empty until the first read builds it from RankNames (or a caller replaces it).
std::optional<std::vector<Ranks::Rank>> s_allRanks;
}  // namespace

std::vector<Ranks::Rank>& Ranks::Table() {
  if (!s_allRanks) {
    // The table has to exist before the loop, so that AddRank appends to it.
    s_allRanks.emplace();
    for (const char* name : RankNames) AddRank(name);
  }
  return *s_allRanks;
}

std::vector<Ranks::Rank>& Ranks::AllRanks() { return Table(); }
// An empty vector still counts as a held table, so RankNames is not read again after one is set.
void Ranks::AllRanks(std::vector<Rank> ranks) { s_allRanks = std::move(ranks); }

void Ranks::AddRank(const std::string& name) {
  if (!s_allRanks) s_allRanks.emplace();
  Rank rank;
  rank.Index = static_cast<int>(s_allRanks->size());
  rank.Name = name;
  s_allRanks->push_back(std::move(rank));
}

Ranks::Rank Ranks::RankAtWave(int waveNum) {
  int rank = 0;
  int countdown = campaignRankSteps.front().second;
  int step = 0;
  // Walks the waves one by one: each counts a promotion down, and the step in force when the
  // count runs out sets how long the next one takes.
  for (int j = 0; waveNum >= 0 && j <= waveNum; ++j) {
    for (const auto& [key, value] : campaignRankSteps) {
      // The comparison is strict: wave 10 still uses step 2, and wave 11 is the first to use step
      // 3.
      if (key < j) step = value;
    }
    // Promotions fall on waves 1, 3, 5, 7 and 9, then 11. The countdown set at wave 9 was still 2,
    // while the one set at wave 11 is 3, so the next promotion comes at wave 14.
    if (--countdown < 1) {
      ++rank;
      countdown = step;
    }
  }
  std::vector<Rank>& all = Table();
  if (all.empty()) return {};
  // With the built-in names, wave 73 reaches index 21, the last one; later waves stay there.
  rank = std::min(rank, static_cast<int>(all.size()) - 1);
  return all[static_cast<std::size_t>(rank)];
}

// Wave 11 gives index 6 against 5 for wave 10, so it promotes. At the top of the table both
// indexes are equal and the answer is false.
bool Ranks::PromotionAtWave(int waveNum) { return RankAtWave(waveNum).Index > RankAtWave(waveNum - 1).Index; }

std::string Ranks::InsigniaPath(int rank) {
  std::string digits = std::to_string(rank);
  // Pads 7 to "07" and leaves 21 as it is.
  if (digits.size() < 2) digits.insert(0, 2 - digits.size(), '0');
  return "Ranks/Ranks_" + digits;
}

std::shared_ptr<engine::Sprite> Ranks::GetInsignia(int rank) {
  return engine::Resources::Load<engine::Sprite>(InsigniaPath(rank));
}
