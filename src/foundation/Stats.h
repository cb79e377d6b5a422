// Stats: the launch and play counters of this installation, the flag that the player was sent to
// the store page, and the rate prompt that now and then asks at the end of a game whether to rate
// the game. The counters also gate the start-up promotion panel, the starting war bonds, the daily
// award and the tip toasts. Everything lives in plain preference-store entries; nothing here has
// state of its own.
#pragma once

#include <string>

#include "engine/core/Routine.h"

class Stats {
 public:
  static constexpr const char* c_LaunchCountKey = "LaunchCount";
  static constexpr const char* c_PlayCountKey = "PlayCount";
  static constexpr const char* c_GameRatedKey = "GameRated";
  // The prompt comes when the games played are a whole multiple of launches + this.
  static constexpr int c_RateEveryExtraGames = 4;

  // Launches so far ("LaunchCount"; 0 when absent, damaged or negative); writing stores the value.
  static int GamesLaunches();
  static void GamesLaunches(int value);
  // Games ended so far ("PlayCount"; 0 when absent, damaged or negative); writing stores it.
  static int GamesPlayed();
  static void GamesPlayed(int value);
  // Whether the player was sent to the store page ("GameRated" exists). Setting stores the entry
  // as true whatever the value.
  static bool GameRated();
  static void GameRated(bool value);
  // A game ended: games played + 1.
  static void EndGame();

  // Whether the rule asks at this many games played after this many launches (the games are a
  // whole multiple of launches + 4; never at 0 games).
  static bool RateDue(int gamesPlayed, int gamesLaunches);
  // The store page of the game (the setting StoreLink).
  static std::string StoreLink();
  // The rate prompt at the end of a game (a routine to wait on): when the rule says so, with the
  // score server reachable, asks the yes/no question; Yes opens the store page and marks the game
  // rated, but only when the link could be opened.
  static engine::Routine RateGame();
};
