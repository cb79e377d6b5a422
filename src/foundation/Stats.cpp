#include "foundation/Stats.h"

#include <algorithm>

#include "engine/core/Log.h"
#include "engine/platform/Config.h"
#include "engine/platform/Platform.h"
#include "engine/storage/PlainStore.h"
#include "foundation/GUIDebug.h"
#include "online/Database.h"
#include "ui/MenuYesNoDialog.h"
#include "ui/TermCatalog.h"

namespace {

// A counter read back: a damaged or foreign file can hold anything, and the rate rule divides
// by the launches, so a negative count reads as none.
int ReadCount(const char* key) { return std::max(0, engine::PlainStore::Instance().GetInt(key, 0)); }

void WriteCount(const char* key, int value) {
  if (engine::StorageResult stored = engine::PlainStore::Instance().SetInt(key, value); !stored)
    engine::Log::Warning(std::string("Could not store ") + key + ": " + stored.message);
}

}  // namespace

int Stats::GamesLaunches() { return ReadCount(c_LaunchCountKey); }
void Stats::GamesLaunches(int value) { WriteCount(c_LaunchCountKey, value); }
int Stats::GamesPlayed() { return ReadCount(c_PlayCountKey); }
void Stats::GamesPlayed(int value) { WriteCount(c_PlayCountKey, value); }

bool Stats::GameRated() { return engine::PlainStore::Instance().Has(c_GameRatedKey); }

void Stats::GameRated(bool /*value*/) {
  if (engine::StorageResult stored = engine::PlainStore::Instance().SetBool(c_GameRatedKey, true); !stored)
    engine::Log::Warning(std::string("Could not store ") + c_GameRatedKey + ": " + stored.message);
}

void Stats::EndGame() { GamesPlayed(GamesPlayed() + 1); }

bool Stats::RateDue(int gamesPlayed, int gamesLaunches) {
  const int every = std::max(0, gamesLaunches) + c_RateEveryExtraGames;
  return gamesPlayed > 0 && gamesPlayed % every == 0;
}

std::string Stats::StoreLink() { return engine::Config::Get("StoreLink", ""); }

engine::Routine Stats::RateGame() {
  if (GameRated()) co_return;
  if (!RateDue(GamesPlayed(), GamesLaunches())) co_return;

  co_await Database::iCheckNetworkConnection(false, true);
  Database* database = Database::Instance();
  if (!database || !database->m_connected.value_or(false)) co_return;

  co_await MenuYesNoDialog::QueryUser(TermCatalog::Translate("GameResults/RateGame"));
  if (MenuYesNoDialog::Result != Menus::e_DialogResult::Yes) co_return;

  // Marking the game rated without the page having opened would end the prompt for good
  // although the player never reached the store.
  const std::string link = StoreLink();
  if (engine::Platform::OpenUrl(link)) {
    GameRated(true);
  } else {
    engine::Log::Warning("The store page could not be opened; the rate prompt stays on");
  }
  co_await engine::NextFrame();
}
