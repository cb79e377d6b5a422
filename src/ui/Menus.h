// Menus: the screen manager. So far the screen numbers and the screen that is open, which the
// game flows wait on; the interface code fills the class in.
#pragma once

class Menus {
 public:
  // Every screen of the game; 15 and 27 are reserved and carried by no screen.
  enum class e_Menu {
    none = 0,
    Main = 1,
    Settings = 2,
    Controls = 3,
    Difficulty = 4,
    Game = 5,
    AskShowVideo = 6,
    WaveResults = 7,
    About = 8,
    HighScores = 9,
    YesNoDialog = 10,
    InfoDialog = 11,
    TextEntryDialog = 12,
    GameResults = 13,
    Notification = 14,
    PreWave = 16,
    BuyBonds = 17,
    PowerupIntro = 18,
    KelpfallAd = 19,
    BondAward = 20,
    ReplayWave = 21,
    CompetitiveResults = 22,
    GyroCalibration = 23,
    Play = 24,
    Shop = 25,
    SelectPlanes = 26,
    Italy01Ad = 28,
    PracticeMode = 29,
    SelectWorld = 30,
  };

  // The screen that is open; none when no screen is.
  static inline e_Menu CurrentMenu = e_Menu::none;
};
