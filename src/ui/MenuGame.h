// MenuGame: the pause menu of a game in progress (screen Game). Showing it pauses the game,
// hiding it resumes, so every way out (resume, quit, Escape) ends the pause. The screens it
// opens (settings, help, replays, power-ups, practice settings) keep the game paused and come
// back here through Back.
#pragma once

#include "engine/core/Ref.h"
#include "ui/Menus.h"

class MenuGame : public Menu {
 public:
  // Pauses, hides the HUD and a showing toast, and opens the pause menu.
  static void Show();
  // Resumes, closes the pause menu and brings the HUD and the toast back.
  static void Hide();
  void Init() override;

  void ResumeClicked();
  void ReplayClicked();
  void HelpClicked();
  void PracticeModeClicked();
  void AddPowerupsClicked();
  void SettingsClicked();
  void QuitClicked();
  // Back on the pause menu resumes.
  void Back() override { ResumeClicked(); }
  static void RegisterType();

  engine::Ref<engine::GameObject> m_practiceModeButton;
  engine::Ref<engine::GameObject> m_getMorePowerupsButton;
  engine::Ref<engine::GameObject> m_replayButton;
};
