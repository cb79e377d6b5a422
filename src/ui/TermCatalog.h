// TermCatalog: the named texts of the game, one accessor per term, each answering the term in
// the current language (TermCatalog::MainMenu::QuitConfirm(), TermCatalog::Difficulty::_1()).
#pragma once

#include <string>
#include <string_view>
#include <vector>

// The catalogue, category by category in catalogue order: CATEGORY(name), then TERM(category,
// accessor, term name) for each of its terms, then END_CATEGORY. A term key is the category,
// "/" and the term name. The accessors and the key list are both made from this one table, so
// a term is either here with its key or missing from both.
// clang-format off
#define BRACKWING_TERM_CATALOG(CATEGORY, TERM, END_CATEGORY) \
  CATEGORY(About) \
  TERM(About, Version, "Version") \
  END_CATEGORY \
  CATEGORY(AskShowVideo) \
  TERM(AskShowVideo, Always, "Always") \
  TERM(AskShowVideo, Change, "Change") \
  TERM(AskShowVideo, Description, "Description") \
  TERM(AskShowVideo, No, "No") \
  TERM(AskShowVideo, Yes, "Yes") \
  END_CATEGORY \
  CATEGORY(Common) \
  TERM(Common, Cancel, "Cancel") \
  TERM(Common, Done, "Done") \
  TERM(Common, Exit, "Exit") \
  TERM(Common, No, "No") \
  TERM(Common, OK, "OK") \
  TERM(Common, Off, "Off") \
  TERM(Common, On, "On") \
  TERM(Common, Yes, "Yes") \
  TERM(Common, Both, "Both") \
  TERM(Common, Bottom, "Bottom") \
  TERM(Common, Left, "Left") \
  TERM(Common, Right, "Right") \
  TERM(Common, Side, "Side") \
  TERM(Common, None, "None") \
  END_CATEGORY \
  CATEGORY(Competitive) \
  TERM(Competitive, NoMouse, "NoMouse") \
  END_CATEGORY \
  CATEGORY(Difficulty) \
  TERM(Difficulty, _1, "1") \
  TERM(Difficulty, _2, "2") \
  TERM(Difficulty, _3, "3") \
  TERM(Difficulty, _4, "4") \
  TERM(Difficulty, Continue, "Continue") \
  TERM(Difficulty, NewGame, "NewGame") \
  END_CATEGORY \
  CATEGORY(Error) \
  TERM(Error, AdServer, "AdServer") \
  TERM(Error, Blaster, "Blaster") \
  TERM(Error, Failed, "Failed") \
  TERM(Error, Gyro, "Gyro") \
  TERM(Error, Network, "Network") \
  TERM(Error, Retry, "Retry") \
  END_CATEGORY \
  CATEGORY(Expansions) \
  TERM(Expansions, Italy01_Ad, "Italy01_Ad") \
  TERM(Expansions, Italy01_Title, "Italy01_Title") \
  END_CATEGORY \
  CATEGORY(GameMenu) \
  TERM(GameMenu, CenterCamera, "CenterCamera") \
  TERM(GameMenu, Quit, "Quit") \
  TERM(GameMenu, Replay, "Replay") \
  TERM(GameMenu, Resume, "Resume") \
  END_CATEGORY \
  CATEGORY(GameMode) \
  TERM(GameMode, Arcade, "Arcade") \
  TERM(GameMode, Blitz, "Blitz") \
  TERM(GameMode, Campaign, "Campaign") \
  TERM(GameMode, Competitive, "Competitive") \
  TERM(GameMode, Practice, "Practice") \
  TERM(GameMode, Mode, "Mode") \
  END_CATEGORY \
  CATEGORY(GameResults) \
  TERM(GameResults, KelpfallAd1, "KelpfallAd1") \
  TERM(GameResults, KelpfallAd2, "KelpfallAd2") \
  TERM(GameResults, FinalScore, "FinalScore") \
  TERM(GameResults, PersonalBest, "PersonalBest") \
  TERM(GameResults, PlanesDestroyed, "PlanesDestroyed") \
  TERM(GameResults, RateGame, "RateGame") \
  TERM(GameResults, TotalCritHits, "TotalCritHits") \
  TERM(GameResults, TotalHits, "TotalHits") \
  TERM(GameResults, WavesSurvived, "WavesSurvived") \
  TERM(GameResults, TimeBonus, "TimeBonus") \
  TERM(GameResults, GameComplete, "GameComplete") \
  END_CATEGORY \
  CATEGORY(GameSelect) \
  TERM(GameSelect, Blitz, "Blitz") \
  TERM(GameSelect, Competitive, "Competitive") \
  TERM(GameSelect, Continue, "Continue") \
  TERM(GameSelect, New, "New") \
  END_CATEGORY \
  CATEGORY(Help) \
  TERM(Help, Feedback, "Feedback") \
  TERM(Help, GyroCalibration, "GyroCalibration") \
  TERM(Help, InstructionsArcade, "InstructionsArcade") \
  TERM(Help, InstructionsCampaign, "InstructionsCampaign") \
  TERM(Help, InstructionsGlobal, "InstructionsGlobal") \
  TERM(Help, PatchNotes, "PatchNotes") \
  TERM(Help, Title, "Title") \
  TERM(Help, Blitz, "Blitz") \
  TERM(Help, InstructionsBlitz, "InstructionsBlitz") \
  TERM(Help, Campaign, "Campaign") \
  TERM(Help, Arcade, "Arcade") \
  TERM(Help, PermissionsReason, "PermissionsReason") \
  TERM(Help, Practice, "Practice") \
  END_CATEGORY \
  CATEGORY(HighScores) \
  TERM(HighScores, EnterText, "EnterText") \
  TERM(HighScores, Name, "Name") \
  TERM(HighScores, Name0, "Name0") \
  TERM(HighScores, PostScore, "PostScore") \
  TERM(HighScores, Score, "Score") \
  TERM(HighScores, highScores, "highScores") \
  TERM(HighScores, YourHighScore, "YourHighScore") \
  TERM(HighScores, YourHighScores, "YourHighScores") \
  END_CATEGORY \
  CATEGORY(HUD) \
  TERM(HUD, BonusWave, "BonusWave") \
  TERM(HUD, Complete, "Complete") \
  TERM(HUD, GameOver, "GameOver") \
  TERM(HUD, GetReady, "GetReady") \
  TERM(HUD, Wave, "Wave") \
  END_CATEGORY \
  CATEGORY(Loading) \
  TERM(Loading, loading, "loading") \
  END_CATEGORY \
  CATEGORY(MainMenu) \
  TERM(MainMenu, About, "About") \
  TERM(MainMenu, Exit, "Exit") \
  TERM(MainMenu, Help, "Help") \
  TERM(MainMenu, HighScores, "HighScores") \
  TERM(MainMenu, LoadError, "LoadError") \
  TERM(MainMenu, PlayArcade, "PlayArcade") \
  TERM(MainMenu, PlayCampaign, "PlayCampaign") \
  TERM(MainMenu, QuitConfirm, "QuitConfirm") \
  TERM(MainMenu, Settings, "Settings") \
  TERM(MainMenu, Tutorial, "Tutorial") \
  TERM(MainMenu, Shop, "Shop") \
  END_CATEGORY \
  CATEGORY(Message) \
  TERM(Message, Ju390, "Ju390") \
  END_CATEGORY \
  CATEGORY(Plane) \
  TERM(Plane, Bomber, "Bomber") \
  TERM(Plane, Drone, "Drone") \
  TERM(Plane, Fighter, "Fighter") \
  END_CATEGORY \
  CATEGORY(PlaneID) \
  TERM(PlaneID, Expansion, "Expansion") \
  END_CATEGORY \
  CATEGORY(Powerups) \
  TERM(Powerups, ExplosiveShells_Desc, "ExplosiveShells_Desc") \
  TERM(Powerups, ExplosiveShells_Title, "ExplosiveShells_Title") \
  TERM(Powerups, FighterSupport_Desc, "FighterSupport_Desc") \
  TERM(Powerups, FighterSupport_Title, "FighterSupport_Title") \
  TERM(Powerups, FlakAttack_Desc, "FlakAttack_Desc") \
  TERM(Powerups, FlakAttack_Title, "FlakAttack_Title") \
  TERM(Powerups, RapidFire_Desc, "RapidFire_Desc") \
  TERM(Powerups, RapidFire_Title, "RapidFire_Title") \
  TERM(Powerups, Rockets_Desc, "Rockets_Desc") \
  TERM(Powerups, Rockets_Title, "Rockets_Title") \
  TERM(Powerups, ShieldBoost_Desc, "ShieldBoost_Desc") \
  TERM(Powerups, ShieldBoost_Title, "ShieldBoost_Title") \
  TERM(Powerups, Unlocked, "Unlocked") \
  TERM(Powerups, WaterCooling_Desc, "WaterCooling_Desc") \
  TERM(Powerups, WaterCooling_Title, "WaterCooling_Title") \
  END_CATEGORY \
  CATEGORY(PreWave) \
  TERM(PreWave, Add, "Add") \
  TERM(PreWave, Buy, "Buy") \
  TERM(PreWave, Coins, "Coins") \
  TERM(PreWave, Description, "Description") \
  TERM(PreWave, Ready, "Ready") \
  TERM(PreWave, Title, "Title") \
  TERM(PreWave, WatchVideo, "WatchVideo") \
  TERM(PreWave, YouHave, "YouHave") \
  END_CATEGORY \
  CATEGORY(SettingsMenu) \
  TERM(SettingsMenu, AimAssist1, "AimAssist1") \
  TERM(SettingsMenu, AimAssist2, "AimAssist2") \
  TERM(SettingsMenu, Back, "Back") \
  TERM(SettingsMenu, CalibrateGyro, "CalibrateGyro") \
  TERM(SettingsMenu, ConfirmReset, "ConfirmReset") \
  TERM(SettingsMenu, Controls, "Controls") \
  TERM(SettingsMenu, DeleteSaves, "DeleteSaves") \
  TERM(SettingsMenu, FireButtons, "FireButtons") \
  TERM(SettingsMenu, HideDebug, "HideDebug") \
  TERM(SettingsMenu, InputBlaster, "InputBlaster") \
  TERM(SettingsMenu, InputGyro, "InputGyro") \
  TERM(SettingsMenu, InputMouse, "InputMouse") \
  TERM(SettingsMenu, InputTouch, "InputTouch") \
  TERM(SettingsMenu, InvertHor, "InvertHor") \
  TERM(SettingsMenu, InvertVer, "InvertVer") \
  TERM(SettingsMenu, MouseButton1, "MouseButton1") \
  TERM(SettingsMenu, MouseButton2, "MouseButton2") \
  TERM(SettingsMenu, Sensitivity, "Sensitivity") \
  TERM(SettingsMenu, ShowDebug, "ShowDebug") \
  TERM(SettingsMenu, Volume, "Volume") \
  TERM(SettingsMenu, PowerupButtons, "PowerupButtons") \
  TERM(SettingsMenu, QualityHigh, "QualityHigh") \
  TERM(SettingsMenu, QualityLow, "QualityLow") \
  TERM(SettingsMenu, QualityMedium, "QualityMedium") \
  TERM(SettingsMenu, AimAssist3, "AimAssist3") \
  TERM(SettingsMenu, SamsungFireButton, "SamsungFireButton") \
  END_CATEGORY \
  CATEGORY(Shop) \
  TERM(Shop, WarBonds, "WarBonds") \
  END_CATEGORY \
  CATEGORY(WarBonds) \
  TERM(WarBonds, Cost, "Cost") \
  TERM(WarBonds, DailyBondAward, "DailyBondAward") \
  TERM(WarBonds, DailyBondAwardInfo, "DailyBondAwardInfo") \
  TERM(WarBonds, FirstPlaceAward, "FirstPlaceAward") \
  TERM(WarBonds, LeaderboardAward, "LeaderboardAward") \
  TERM(WarBonds, Top10Award, "Top10Award") \
  TERM(WarBonds, YourWarBonds, "YourWarBonds") \
  TERM(WarBonds, BondAward, "BondAward") \
  END_CATEGORY \
  CATEGORY(WaveResults) \
  TERM(WaveResults, CritHits, "CritHits") \
  TERM(WaveResults, Ended, "Ended") \
  TERM(WaveResults, FieldPromotion, "FieldPromotion") \
  TERM(WaveResults, Hits, "Hits") \
  TERM(WaveResults, Kills, "Kills") \
  TERM(WaveResults, NewRank, "NewRank") \
  TERM(WaveResults, Rank, "Rank") \
  TERM(WaveResults, Rank0, "Rank0") \
  TERM(WaveResults, Rank1, "Rank1") \
  TERM(WaveResults, Rank10, "Rank10") \
  TERM(WaveResults, Rank11, "Rank11") \
  TERM(WaveResults, Rank12, "Rank12") \
  TERM(WaveResults, Rank13, "Rank13") \
  TERM(WaveResults, Rank14, "Rank14") \
  TERM(WaveResults, Rank15, "Rank15") \
  TERM(WaveResults, Rank16, "Rank16") \
  TERM(WaveResults, Rank17, "Rank17") \
  TERM(WaveResults, Rank18, "Rank18") \
  TERM(WaveResults, Rank19, "Rank19") \
  TERM(WaveResults, Rank2, "Rank2") \
  TERM(WaveResults, Rank20, "Rank20") \
  TERM(WaveResults, Rank21, "Rank21") \
  TERM(WaveResults, Rank3, "Rank3") \
  TERM(WaveResults, Rank4, "Rank4") \
  TERM(WaveResults, Rank5, "Rank5") \
  TERM(WaveResults, Rank6, "Rank6") \
  TERM(WaveResults, Rank7, "Rank7") \
  TERM(WaveResults, Rank8, "Rank8") \
  TERM(WaveResults, Rank9, "Rank9") \
  TERM(WaveResults, Results, "Results") \
  TERM(WaveResults, Retry, "Retry") \
  TERM(WaveResults, V2Bonus, "V2Bonus") \
  TERM(WaveResults, WaveBonus, "WaveBonus") \
  TERM(WaveResults, WaveComplete, "WaveComplete") \
  TERM(WaveResults, WaveTotal, "WaveTotal") \
  TERM(WaveResults, WipeBonus, "WipeBonus") \
  END_CATEGORY
// clang-format on

class TermCatalog {
 public:
  // The text of a key in the current language, ready to draw (right-to-left languages
  // reordered, digits kept, no parameters filled in). A key no language holds answers itself.
  static std::string Translate(std::string_view key);

  // Every catalogue key, in catalogue order.
  static const std::vector<std::string_view>& Keys();
  // The category names, in catalogue order.
  static const std::vector<std::string_view>& Categories();

  // clang-format off
#define BRACKWING_TERM_CATEGORY(category) struct category {
// Turns one table row into a key constant and a function. TERM(Difficulty, _1, "1") yields _1_Key,
// which is "Difficulty/1", and _1(), which translates that key. The key is joined at compile time
// from adjacent literals, so the name has to be a string literal. The accessor may differ from the
// name, as here, where an identifier cannot start with a digit. It may not equal its category,
// since a member named like its struct would be read as a constructor; HighScores::highScores and
// Loading::loading differ in case. The text is looked up at each call, so a language change shows
// at the next one.
#define BRACKWING_TERM_ACCESSOR(category, accessor, name)                \
  static constexpr std::string_view accessor##_Key = #category "/" name; \
  static std::string accessor() { return TermCatalog::Translate(accessor##_Key); }
// Closes the struct that the category macro opened, so a category without its END_CATEGORY would
// swallow the next one as a nested struct. It takes no parameters because the table writes
// END_CATEGORY without parentheses; a function-like macro would stay unexpanded there. These three
// helpers are undefined again right after the expansion, while the table macro stays defined, so
// other code can expand the same rows with its own three macros. Such a set has to accept the same
// arguments: one for a category, three for a term and none for the end.
#define BRACKWING_TERM_END };
  // clang-format on
  BRACKWING_TERM_CATALOG(BRACKWING_TERM_CATEGORY, BRACKWING_TERM_ACCESSOR, BRACKWING_TERM_END)
#undef BRACKWING_TERM_CATEGORY
#undef BRACKWING_TERM_ACCESSOR
#undef BRACKWING_TERM_END
};
