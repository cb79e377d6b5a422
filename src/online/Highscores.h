// Highscores: the high-score table screen (screen HighScores).
// So far only what the screens call is declared; the class's own issue fills it in.
#pragma once

class Highscores {
 public:
  // Opens the high-score table.
  static void Show();
};
