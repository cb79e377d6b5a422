/*
 * Labels the four difficulty buttons and turns a click into a started game. Each click handler
 * passes its number to Play, which stores the difficulty, moves the game state to GameStarting and
 * closes the screen. The game mode is not touched here: MenuPlay::PlayArcade sets it before
 * opening this screen.
 */
#include "ui/MenuDifficulty.h"

#include "engine/core/Reflection.h"
#include "foundation/GameSettings.h"
#include "foundation/GameState.h"
#include "ui/TermCatalog.h"

using e_Menu = Menus::e_Menu;

void MenuDifficulty::Show() {
  SetButtonTexts();
  Menus::ShowMenu(e_Menu::Difficulty);
}

void MenuDifficulty::SetButtonTexts() {
  for (int i = 1; i <= 4; ++i) {
    const std::string number = std::to_string(i);
    // For i = 2 this labels "Button_2" with the terms "Difficulty/NewGame" and "Difficulty/2",
    // joined by " - ".
    Menus::SetButtonText(
        e_Menu::Difficulty, "Button_" + number,
        TermCatalog::Translate("Difficulty/NewGame") + " - " + TermCatalog::Translate("Difficulty/" + number));
  }
}

void MenuDifficulty::Difficulty1_Clicked() { Play(1); }
void MenuDifficulty::Difficulty2_Clicked() { Play(2); }
void MenuDifficulty::Difficulty3_Clicked() { Play(3); }
void MenuDifficulty::Difficulty4_Clicked() { Play(4); }

void MenuDifficulty::Play(int difficulty) {
  // Stored before the state change, so the chosen difficulty is already in place when GameStarting
  // is entered.
  GameSettings::Difficulty(difficulty);
  GameState::State(e_GameState::GameStarting);
  Close();
}

void MenuDifficulty::RegisterType() {
  engine::TypeRegistry::Register<MenuDifficulty>("MenuDifficulty")
      .Base<Menu>()
      .Method("Difficulty1_Clicked", &MenuDifficulty::Difficulty1_Clicked)
      .Method("Difficulty2_Clicked", &MenuDifficulty::Difficulty2_Clicked)
      .Method("Difficulty3_Clicked", &MenuDifficulty::Difficulty3_Clicked)
      .Method("Difficulty4_Clicked", &MenuDifficulty::Difficulty4_Clicked)
      .Method("Play", &MenuDifficulty::Play);
}
