// MenuDifficulty: the difficulty screen of a new arcade game (screen Difficulty): four buttons,
// "Button_1" to "Button_4".
#pragma once

#include "ui/Menus.h"

class MenuDifficulty : public Menu {
 public:
  // Fills the four buttons and opens the screen.
  static void Show();
  void Difficulty1_Clicked();
  void Difficulty2_Clicked();
  void Difficulty3_Clicked();
  void Difficulty4_Clicked();
  // Sets the difficulty and starts the game.
  void Play(int difficulty);
  void LanguageChanged() override { SetButtonTexts(); }
  static void RegisterType();

 private:
  // "New game - Easy" and so on, in the current language.
  static void SetButtonTexts();
};
