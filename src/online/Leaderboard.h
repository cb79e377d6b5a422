// Leaderboard: posting a finished arcade or blitz game to the score server's boards, and reading
// the boards back for the high-score table. Static members only; its routines run on whichever
// object awaits them (the end-of-game flow, BuildInfo at launch, the high-score screen).
//
// Boards are keyed by difficulty (0 blitz, 1..4 arcade), leaderboard version, game type (2 blitz,
// 1 arcade), game index and app id. Everything read from the server is treated as hostile: only
// whole numbers count as numbers, and a failed or odd answer ends the step quietly (no posting
// offered, no table, nothing marked).
//
// Contents: limits and state · addresses · answers · names · routines.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "engine/core/Routine.h"
#include "foundation/GameSettings.h"

class Leaderboard {
 public:
  // --- Limits and state -----------------------------------------------------------------------
  static constexpr int c_gameIndex = 1;
  // Scores of this size or more, and games that ended at this wave or later, are never posted.
  static constexpr int c_maxLeaderboardScore = 1000000;
  static constexpr int c_maxLeaderboardWave = 1000;
  static constexpr int c_DBGetCount = 100;  // rows per high-score set
  // Every leaderboard GET gives up after this many seconds of real time.
  static constexpr float c_GetTimeoutSeconds = 5.0f;
  // The longest name posted or stored, in code points.
  static constexpr int c_MaxNameLength = 20;

  // The lowest score on the board being posted to; -1 while none has been read.
  static inline int s_minHighScore = -1;
  // The id the server gave the game-statistics record; -1 while none has been read.
  static inline int s_gameID = -1;
  // The player chose to post and the connection is up: the high-score table opens.
  static inline bool s_newHighScore = false;
  // The rank the last high-score insert answered; -1 when it answered none.
  static inline int s_lastRank = -1;

  // 2 for blitz, else 1.
  static int GameType();
  static int GetGameType(e_GameMode mode);
  // The difficulty a game posts with and its board is keyed by: 0 for blitz, else the arcade
  // difficulty (which blitz leaves as it was).
  static int Difficulty();
  // The leaderboard version kept on BuildInfo.
  static int Version();
  static void Version(int value);

  // --- Addresses (empty when no score server is set) -------------------------------------------
  static std::string MinHighScoreURL(int difficulty, int version, int gameType);
  static std::string HighScoresURL(int difficulty, int version, int gameType, int setIndex);
  static std::string LeaderboardVersionURL(const std::string& appVersion);

  // --- Answers --------------------------------------------------------------------------------
  // The text as a whole number: optional blanks around an optional '-' and 1 to 10 digits,
  // within the int range; nullopt for anything else ("17.5", "1e3", "", "oops").
  static std::optional<int> WholeNumber(std::string_view text);

  // --- Names ----------------------------------------------------------------------------------
  // A name fit to post, store or show on one line: control characters and line breaks removed,
  // blanks trimmed, cut to `maxLength` code points (bad UTF-8 reads as U+FFFD). May be empty.
  static std::string CleanName(std::string_view name, int maxLength = c_MaxNameLength);

  // --- Routines -------------------------------------------------------------------------------
  // Refreshes the version from the server (5 s); a failed or odd answer leaves it.
  static engine::Routine iGetOverrideLeaderboardVersion();
  // Offers and posts the score of the arcade or blitz game that just ended.
  static engine::Routine SaveScoreToNetwork();
  // Inserts the game's statistics; s_gameID takes the answered id.
  static engine::Routine iAddGameStats(std::string playername);
  // Inserts the high score; on a rank: marks the save logged, pays blitz bonuses, opens the table.
  static engine::Routine iAddHighScore(int gameid, std::string playername, int difficulty, int gametype, int gameindex,
                                       int score, float time, int level);
  // s_minHighScore for the current difficulty and game type: 0 for a board that does not exist
  // yet; -1 when the server could not say.
  static engine::Routine GetMinHighScore();
  // Fills one set of rows into the high-score screen's table.
  static engine::Routine GetHighScores(int gameType, int difficulty, int setIndex, int count);
};
