// Scorecard: the counters of the current wave and of the whole game (points, shots, hits,
// critical hits, kills, special kills, power-ups used, game time), and the player's best score
// per game mode and difficulty in small encrypted files.
//
// Everything is static and acts on the single instance. Wave counters run from one wave launch
// (ResetLevelTotals) to the next; game counters from one Reset to the next.
//
// Contents: BestScore · instance · wave counters · game counters · operations · best scores ·
// component.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/storage/StorageResult.h"
#include "foundation/GameSettings.h"

class Scorecard : public engine::Component {
 public:
  static constexpr const char* c_ObjectName = "Scorecard";
  static constexpr int c_PowerupSlots = 8;  // one per Powerup::e_Type

  // The best game of a mode and difficulty.
  struct BestScore {
    int score = 0;
    int wave = 0;         // the wave number at saving, minus 1
    std::string version;  // the build that played it
  };

  // --- Instance -------------------------------------------------------------------------------
  // The cached instance; else the one on the scene object "Scorecard"; else a new object
  // "Scorecard" with one.
  static Scorecard* Instance();

  // --- Wave counters --------------------------------------------------------------------------
  static int LevelScore();
  static void LevelScore(int value);
  static int LevelRoundsFired();
  static void LevelRoundsFired(int value);
  static int LevelHits();
  static void LevelHits(int value);
  static int LevelCritHits();  // engine hits while the engine lives, static-target part hits
  static void LevelCritHits(int value);
  static int LevelKills();  // planes and static targets
  static void LevelKills(int value);
  static int LevelSpecialKills();  // UFOs and V2s
  static void LevelSpecialKills(int value);

  // --- Game counters --------------------------------------------------------------------------
  static int TotalScore();
  static void TotalScore(int value);
  static int TotalHits();
  static void TotalHits(int value);
  static int TotalCritHits();
  static void TotalCritHits(int value);
  static int TotalKills();
  static void TotalKills(int value);
  static int TotalSpecialKills();
  static void TotalSpecialKills(int value);
  // Activations per Powerup::e_Type. A missing or short array (an old save) reads as a fresh
  // one of eight zeros.
  static std::vector<int>& PowerupsUsed();
  static void PowerupsUsed(std::vector<int> value);
  // Seconds of game time in this game (the game state advances it while a game runs).
  static float GameTime();
  static void GameTime(float seconds);

  // --- Operations -----------------------------------------------------------------------------
  // Adds to the wave's and the game's points. A negative total is first made positive.
  static void AddPoints(int points);
  // The six wave counters to 0 (at each wave launch).
  static void ResetLevelTotals();
  // The wave counters and the game's score, hits, critical hits, kills, special kills and
  // power-up uses to 0. Game time is left alone: the flows set it where a new game starts.
  static void Reset();

  // --- Best scores ----------------------------------------------------------------------------
  // "BestScores/" + mode name + "_" + difficulty, e.g. "BestScores/Arcade_2".
  static std::string GetBestScoreFilename(e_GameMode mode, int difficulty);
  // The stored record, or nothing when there is no file. A file that exists but cannot be read
  // also answers nothing; `error`, when given, then holds the reason.
  static std::optional<BestScore> LoadScore(e_GameMode mode, int difficulty, engine::StorageResult* error = nullptr);
  // The stored score, or 0.
  static int GetBestScore(e_GameMode mode, int difficulty);
  // Writes the game's total as the best of the current mode and difficulty when it beats the
  // stored one strictly. False when it does not (nothing written), and when the stored file
  // cannot be read or the new one cannot be written (`error`, when given, then holds why).
  static bool SaveScore(engine::StorageResult* error = nullptr);

  // --- Component ------------------------------------------------------------------------------
  void Awake() override;
  static void RegisterType();

  // Fields in the order the save file knows them.
  int m_totalScore = 0;
  int m_levelScore = 0;
  int m_levelRoundsFired = 0;
  int m_levelHits = 0;
  int m_levelCritHits = 0;
  int m_levelKills = 0;
  int m_levelSpecialKills = 0;
  int m_totalHits = 0;
  int m_totalCritHits = 0;
  int m_totalKills = 0;
  int m_totalSpecialKills = 0;
  std::vector<int> m_powerupsUsed;
  float m_time = 0.0f;

 private:
  static inline engine::Ref<Scorecard> instance;
};
