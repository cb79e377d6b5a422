// MenuMain: the main menu (screen Main), the hub every game starts from and returns to. Each
// time it opens it looks for a due daily award and moves the tutorial button down the list once
// the player knows the game.
#pragma once

#include "ui/Menus.h"

class MenuMain : public Menu {
 public:
  // Opens the main menu.
  static void Show();
  static void Hide();
  void Init() override;

  // Button handlers (bound in data).
  void PlayClicked();
  void TutorialClicked();
  void HighScoresClicked();
  void PlaneIDClicked();
  void ShopClicked();
  void SettingsClicked();
  void HelpClicked(bool modeSpecific);
  void AboutClicked();
  void ExitClicked();

  static void RegisterType();

  // Whether the tutorial button belongs below the gallery button: the tutorial was completed or
  // a best score has been stored.
  static bool PlayerKnowsTheGame();
};
