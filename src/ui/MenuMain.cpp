/*
 * Opens the main menu, prepares its buttons in Init and sends each click on to the screen or mode
 * behind it. Init handles a due daily award first and adjusts the buttons only when there is none.
 * The handlers that launch a mode directly set GameSettings::GameMode before the launch; otherwise
 * PlayClicked leaves the choice of mode to MenuPlay.
 */
#include "ui/MenuMain.h"

#include <filesystem>
#include <system_error>

#include "combat/Competitive.h"
#include "engine/core/Application.h"
#include "engine/core/GameObject.h"
#include "engine/core/Reflection.h"
#include "engine/core/Transform.h"
#include "engine/storage/TaggedFile.h"
#include "foundation/BuildInfo.h"
#include "foundation/Extensions.h"
#include "foundation/GUIDebug.h"
#include "foundation/GameSettings.h"
#include "input/Tutorial.h"
#include "online/Highscores.h"
#include "online/WarBonds.h"
#include "ui/MenuAbout.h"
#include "ui/MenuSettings.h"
#include "ui/MenuShop.h"
#include "ui/Notifications.h"
#include "ui/PlaneID.h"
#include "ui/MenuPlay.h"
#include "ui/HUD.h"

using e_Menu = Menus::e_Menu;

// The main menu opens only outside a game: the overlay of the game just played would stay live
// behind it (its power-up and pause buttons interactable, in the keyboard's reach and the
// controls a window report lists as pressable), so it goes, as it does under the pause menu.
void MenuMain::Show() {
  HUD::Hide();
  Menus::ShowMenu(e_Menu::Main);
}

void MenuMain::Hide() { Menus::HideMenu(e_Menu::Main); }

// A completed tutorial answers at once; otherwise a single regular file in the best-scores folder
// is enough. Subfolders do not count, and a folder that is missing or cannot be read gives false.
bool MenuMain::PlayerKnowsTheGame() {
  if (Tutorial::Completed()) return true;
  // The name "probe" only serves to build a path in the right place for the current save settings;
  // the parent folder is what gets looked at, and the file need not exist.
  const std::string probe =
      engine::TaggedFile::PathOf("BestScores/probe", engine::TaggedFile::e_Kind::File, GameSettings::EncryptedSaveSettings);
  const std::filesystem::path folder = std::filesystem::path(probe).parent_path();
  std::error_code error;
  if (!std::filesystem::is_directory(folder, error)) return false;
  for (const auto& entry : std::filesystem::directory_iterator(folder, error)) {
    if (entry.is_regular_file(error)) return true;
  }
  return false;
}

void MenuMain::Init() {
  if (WarBonds::CheckDailyLoginBonds(GUIDebug::TestStartupNotes())) {
    if (Menus* menus = Menus::Instance()) menus->StartRoutine(WarBonds::ShowDailyLoginBondsAward());
    // Clearing the test flag keeps a forced award from coming up again at the next opening. The
    // return then skips the button changes below for this opening.
    GUIDebug::TestStartupNotes(false);
    return;
  }
  if (!BuildInfo::VazuvaSKU()) {
    if (engine::GameObject* competitive = engine::GameObject::Find("Button_playCompetitive")) competitive->SetActive(false);
  }
  if (PlayerKnowsTheGame()) {
    engine::Transform* planeID = Extensions::FindRecursive(GetTransform(), "Button_PlaneID");
    engine::Transform* tutorial = Extensions::FindRecursive(GetTransform(), "Button_tutorial");
    // Sibling indices can be compared only under the same parent, so the tutorial button stays put
    // when the two buttons lie in different groups.
    if (planeID && tutorial && tutorial->Parent() == planeID->Parent()) {
      const int target = planeID->GetSiblingIndex();
      // Moving down past the gallery button: the gallery's index shifts up once the tutorial leaves.
      tutorial->SetSiblingIndex(tutorial->GetSiblingIndex() < target ? target : target + 1);
    }
  }
}

void MenuMain::PlayClicked() {
  // Builds with this flag skip the game-selection screen and go straight into a competitive game.
  if (BuildInfo::VazuvaSKU()) {
    GameSettings::GameMode = e_GameMode::Competitive;
    Competitive::LaunchGame();
    return;
  }
  MenuPlay::Show();
}

void MenuMain::TutorialClicked() {
  GameSettings::GameMode = e_GameMode::Tutorial;
  Tutorial::Play();
}

void MenuMain::HighScoresClicked() { Highscores::Show(); }
void MenuMain::PlaneIDClicked() { PlaneID::Show(); }
void MenuMain::ShopClicked() { MenuShop::Show(); }
void MenuMain::SettingsClicked() { MenuSettings::Show(); }
void MenuMain::HelpClicked(bool modeSpecific) { Notifications::ShowHelp(modeSpecific); }
void MenuMain::AboutClicked() { MenuAbout::Show(); }
void MenuMain::ExitClicked() { engine::Application::Quit(); }

void MenuMain::RegisterType() {
  engine::TypeRegistry::Register<MenuMain>("MenuMain")
      .Base<Menu>()
      .Method("PlayClicked", &MenuMain::PlayClicked)
      .Method("TutorialClicked", &MenuMain::TutorialClicked)
      .Method("HighScoresClicked", &MenuMain::HighScoresClicked)
      .Method("PlaneIDClicked", &MenuMain::PlaneIDClicked)
      .Method("ShopClicked", &MenuMain::ShopClicked)
      .Method("SettingsClicked", &MenuMain::SettingsClicked)
      .Method("HelpClicked", &MenuMain::HelpClicked)
      .Method("AboutClicked", &MenuMain::AboutClicked)
      .Method("ExitClicked", &MenuMain::ExitClicked);
}
