/*
 * Lets the player pick a game mode and decides how it begins. Arcade and campaign continue a
 * stored game through ContinueGame or start a new one; competitive and blitz go through
 * Competitive::LaunchGame, and training starts directly. The handlers set GameSettings::GameMode
 * before anything else happens with the game, because ContinueGame and the question about an
 * unreadable save branch on it.
 */
#include "ui/MenuPlay.h"

#include "combat/Campaign.h"
#include "combat/Competitive.h"
#include "combat/EnemyPlaneMgr.h"
#include "combat/Player.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "engine/core/Reflection.h"
#include "foundation/BuildInfo.h"
#include "foundation/Extensions.h"
#include "foundation/GUIDebug.h"
#include "foundation/GameSettings.h"
#include "foundation/GameState.h"
#include "foundation/SaveGame.h"
#include "ui/MenuBuyBonds.h"
#include "ui/MenuDifficulty.h"
#include "ui/MenuMain.h"
#include "ui/MenuPreWave.h"
#include "ui/MenuYesNoDialog.h"
#include "ui/Notifications.h"
#include "ui/TermCatalog.h"

using e_Menu = Menus::e_Menu;

namespace {

// With a save and "GameMode/Arcade" this joins the translations of "GameSelect/Continue" and
// "GameMode/Arcade" with a space; without one, "GameSelect/New" comes first.
std::string NewOrContinue(bool saved, const char* modeKey) {
  return TermCatalog::Translate(saved ? "GameSelect/Continue" : "GameSelect/New") + " " + TermCatalog::Translate(modeKey);
}

}  // namespace

void MenuPlay::Show() { Menus::ShowMenu(e_Menu::Play); }

void MenuPlay::Hide() { Menus::HideMenu(e_Menu::Play); }

void MenuPlay::Init() {
  if (!BuildInfo::VazuvaSKU()) {
    if (engine::Transform* competitive = Extensions::FindRecursive(GetTransform(), "Competitive")) {
      competitive->GetGameObject().SetActive(false);
    }
  }
  // The labels use the same existence checks as PlayArcade and PlayCampaign, so a button reading
  // "continue" leads to ContinueGame. Change a check in both places.
  Menus::SetButtonText(e_Menu::Play, "Button_Arcade", NewOrContinue(SaveGame::Exists(e_GameMode::Arcade), "GameMode/Arcade"));
  Menus::SetButtonText(e_Menu::Play, "Button_Campaign", NewOrContinue(Campaign::Exists(), "GameMode/Campaign"));
  Menus::SetText(e_Menu::Play, std::to_string(c_BlitzCost), "text_BlitzCost");
}

void MenuPlay::PlayArcadeClicked() { PlayArcade(); }

void MenuPlay::PlayArcade() {
  GameSettings::GameMode = e_GameMode::Arcade;
  if (SaveGame::Exists(e_GameMode::Arcade)) {
    ContinueGame();
  } else {
    // A new arcade game starts from the difficulty screen, which sets GameStarting itself; a new
    // campaign starts without asking.
    MenuDifficulty::Show();
  }
}

void MenuPlay::PlayCampaignClicked() { PlayCampaign(); }

void MenuPlay::PlayCampaign() {
  GameSettings::GameMode = e_GameMode::Campaign;
  if (Campaign::Exists()) {
    ContinueGame();
  } else {
    GameState::State(e_GameState::GameStarting);
    Hide();
  }
}

void MenuPlay::PlayCompetitiveClicked() {
  GameSettings::GameMode = e_GameMode::Competitive;
  Competitive::LaunchGame();
}

void MenuPlay::PlayBlitzClicked() {
  // Holding exactly c_BlitzCost is enough to play. With less, the purchase screen opens and the
  // game mode stays as it was.
  if (Player::Coins() < c_BlitzCost) {
    MenuBuyBonds::Show(e_Menu::Play);
    return;
  }
  // The bonds are spent when the match really starts (Competitive), so a launch that fails
  // costs nothing.
  GameSettings::GameMode = e_GameMode::Blitz;
  GameSettings::Difficulty(0);
  Competitive::LaunchGame();
}

void MenuPlay::PlayTrainingClicked() {
  GameSettings::GameMode = e_GameMode::Practice;
  GameState::State(e_GameState::GameStarting);
  Hide();
}

void MenuPlay::HelpArcadeClicked() { Notifications::ShowGameModeHelp(e_GameMode::Arcade); }
void MenuPlay::HelpCampaignClicked() { Notifications::ShowGameModeHelp(e_GameMode::Campaign); }
void MenuPlay::HelpCompetitiveClicked() { Notifications::ShowGameModeHelp(e_GameMode::Competitive); }
void MenuPlay::HelpBlitzClicked() { Notifications::ShowGameModeHelp(e_GameMode::Blitz); }
void MenuPlay::HelpTrainingClicked() { Notifications::ShowGameModeHelp(e_GameMode::Practice); }

void MenuPlay::ContinueGame() {
  // Nothing of the wave or the game state is touched until the save has loaded. On failure the
  // question runs as a routine on the screen manager, and this call returns without waiting for
  // the answer.
  if (!SaveGame::Load()) {
    if (Menus* menus = Menus::Instance()) menus->StartRoutine(iAskDeleteCorruptSave());
    return;
  }
  // Play resumes at the wave after the last completed one: 4 completed gives wave 5. A positive
  // forced number replaces that, and it also counts in the check below.
  int wave = Player::LastCompletedWave() + 1;
  if (GUIDebug::ForceWaveNum() > 0) wave = GUIDebug::ForceWaveNum();
  EnemyPlaneMgr::WaveNumber(wave);
  // If AddPowerupEvery() gives 5, waves up to 6 continue directly and wave 7 is the first to open
  // the pre-wave screen. Arcade never takes this path. The state is not set to GameContinuing here
  // when the pre-wave screen opens.
  if (GameSettings::GameMode != e_GameMode::Arcade && GameSettings::AddPowerupEvery() + 1 < wave) {
    MenuPreWave::Show(true);
    return;
  }
  GameState::State(e_GameState::GameContinuing);
  Hide();
}

engine::Routine MenuPlay::iAskDeleteCorruptSave() {
  co_await MenuYesNoDialog::QueryUserFocusNo(TermCatalog::Translate("MainMenu/LoadError"));
  // Anything but Yes keeps the save and returns to the main menu, so the same question comes up
  // again the next time this mode is chosen.
  if (MenuYesNoDialog::Result != Menus::e_DialogResult::Yes) {
    MenuMain::Show();
    co_return;
  }
  const engine::StorageResult deleted = SaveGame::Delete();
  if (!deleted) {
    // The file stays: starting "new" would only find it again and ask again.
    engine::Log::Error("MenuPlay: the unreadable save could not be deleted: " + deleted.message);
    MenuMain::Show();
    co_return;
  }
  // With the save deleted, the mode's entry method is run again and should now find nothing to
  // continue, which leads to a new game. Only arcade and campaign reach this point, as only they
  // call ContinueGame here.
  if (GameSettings::GameMode == e_GameMode::Arcade) {
    PlayArcade();
  } else {
    PlayCampaign();
  }
}

void MenuPlay::RegisterType() {
  engine::TypeRegistry::Register<MenuPlay>("MenuPlay")
      .Base<Menu>()
      .Method("PlayArcadeClicked", &MenuPlay::PlayArcadeClicked)
      .Method("PlayCampaignClicked", &MenuPlay::PlayCampaignClicked)
      .Method("PlayCompetitiveClicked", &MenuPlay::PlayCompetitiveClicked)
      .Method("PlayBlitzClicked", &MenuPlay::PlayBlitzClicked)
      .Method("PlayTrainingClicked", &MenuPlay::PlayTrainingClicked)
      .Method("HelpArcadeClicked", &MenuPlay::HelpArcadeClicked)
      .Method("HelpCampaignClicked", &MenuPlay::HelpCampaignClicked)
      .Method("HelpCompetitiveClicked", &MenuPlay::HelpCompetitiveClicked)
      .Method("HelpBlitzClicked", &MenuPlay::HelpBlitzClicked)
      .Method("HelpTrainingClicked", &MenuPlay::HelpTrainingClicked);
}
