/*
 * Pays the bonuses for a leaderboard rank one after another; they add up, so rank 1 gets 10 + 10 +
 * 20 = 40, rank 7 gets 20 and rank 50 gets 10.
 */
#include "combat/BlitzMode.h"

#include <string>

#include "combat/Player.h"
#include "engine/core/Log.h"
#include "ui/MenuBondAward.h"
#include "ui/TermCatalog.h"

namespace {

engine::Routine Award(int amount, const char* term) {
  // Credited before the wait, so the balance doesn't depend on the screen being closed.
  Player::CoinsEarned(Player::CoinsEarned() + amount);
  co_await MenuBondAward::iShow(amount, TermCatalog::Translate(term));
}

}  // namespace

engine::Routine BlitzMode::AwardBonuses(int rank) {
  if (rank < 1) {
    engine::Log::Warning("Blitz: leaderboard rank " + std::to_string(rank) + " is no place; no bonds awarded");
    co_return;
  }
  co_await Award(AwardLeaderboard, "WarBonds/LeaderboardAward");
  if (rank <= 10) co_await Award(AwardTop10, "WarBonds/Top10Award");
  if (rank == 1) co_await Award(AwardFirstPlace, "WarBonds/FirstPlaceAward");
}
