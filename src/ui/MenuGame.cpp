/*
 * Pairs the pause state with the open screen: Show and Hide make the same four changes in opposite
 * directions, to GameState, the HUD, the toasts and the menu. Resume and quit both go through
 * Hide, while the other handlers open a further screen without calling it, so the pause stays in
 * force beneath them. Init picks the visible buttons from GameSettings::GameMode, and RegisterType
 * publishes the button fields and handlers by name.
 */
#include "ui/MenuGame.h"

#include "combat/EnemyPlaneMgr.h"
#include "engine/core/GameObject.h"
#include "engine/core/Reflection.h"
#include "foundation/GameSettings.h"
#include "foundation/GameState.h"
#include "foundation/World.h"
#include "ui/HUD.h"
#include "ui/MenuPreWave.h"
#include "ui/MenuReplayWave.h"
#include "ui/MenuSettings.h"
#include "ui/Notifications.h"
#include "ui/ToastMessage.h"

using e_Menu = Menus::e_Menu;

void MenuGame::Show() {
  GameState::Pause();
  HUD::Hide();
  ToastMessage::Enable(false);
  Menus::ShowMenu(e_Menu::Game);
}

void MenuGame::Hide() {
  GameState::Unpause();
  Menus::HideMenu(e_Menu::Game);
  HUD::Show();
  ToastMessage::Enable(true);
}

// In Practice the first two buttons show and replay is hidden, in Campaign it is the other way
// round, and in other modes all three are hidden. An empty reference is skipped.
void MenuGame::Init() {
  const bool practice = GameSettings::GameMode == e_GameMode::Practice;
  if (engine::GameObject* button = m_practiceModeButton.Get()) button->SetActive(practice);
  if (engine::GameObject* button = m_getMorePowerupsButton.Get()) button->SetActive(practice);
  if (engine::GameObject* button = m_replayButton.Get()) button->SetActive(GameSettings::GameMode == e_GameMode::Campaign);
}

void MenuGame::ResumeClicked() { Hide(); }
void MenuGame::ReplayClicked() { MenuReplayWave::Show(false); }
void MenuGame::HelpClicked() { Notifications::ShowHelp(true); }
void MenuGame::PracticeModeClicked() { Menus::ShowMenu(e_Menu::PracticeMode); }
void MenuGame::AddPowerupsClicked() { MenuPreWave::Show(false); }
void MenuGame::SettingsClicked() { MenuSettings::Show(); }

// Hide runs first, so the game does not end with the pause still set and toasts still disabled.
// Without a World only the stopping of its routines is skipped.
void MenuGame::QuitClicked() {
  Hide();
  EnemyPlaneMgr::EndGame();
  GameState::QuitGame();
  if (World* world = World::Instance()) world->StopAllRoutines();
}

void MenuGame::RegisterType() {
  engine::TypeRegistry::Register<MenuGame>("MenuGame")
      .Base<Menu>()
      .Field("m_practiceModeButton", &MenuGame::m_practiceModeButton)
      .Field("m_getMorePowerupsButton", &MenuGame::m_getMorePowerupsButton)
      .Field("m_replayButton", &MenuGame::m_replayButton)
      .Method("ResumeClicked", &MenuGame::ResumeClicked)
      .Method("ReplayClicked", &MenuGame::ReplayClicked)
      .Method("HelpClicked", &MenuGame::HelpClicked)
      .Method("PracticeModeClicked", &MenuGame::PracticeModeClicked)
      .Method("AddPowerupsClicked", &MenuGame::AddPowerupsClicked)
      .Method("SettingsClicked", &MenuGame::SettingsClicked)
      .Method("QuitClicked", &MenuGame::QuitClicked);
}
