// TournamentPlatform: the outside tournament platform of the tournament edition. It holds the
// match-rule table of the competitive match to play — string keys to string values, read from
// the JSON file given with --tournament FILE — and starts that match when the game asks for it.
//
// File: one JSON object; strings are taken as they are, numbers as decimal text, bools as
// "1"/"0", arrays of numbers as "x,y":
//   { "location": "2", "gun_heat_rate": 1.5, "time_between_launches": [2, 6], ... }
#pragma once

#include <map>
#include <string>
#include <string_view>

#include "engine/core/Event.h"

namespace engine {

class TournamentPlatform {
 public:
  using MatchRules = std::map<std::string, std::string, std::less<>>;

  static TournamentPlatform& Instance();

  // Replaces the loaded match. False (logged, nothing loaded) for a missing or malformed file.
  bool LoadMatchFile(const std::string& path);
  void SetMatch(MatchRules rules);
  void Clear();

  // A match-rule table is loaded.
  bool HasMatch() const { return m_hasMatch; }
  const MatchRules& Rules() const { return m_rules; }
  // Where the table came from ("" when set in code).
  const std::string& SourceFile() const { return m_sourceFile; }

  // The game is ready to play: the loaded match starts at the next poll (matchStarted is raised
  // with its rules, once per match). False when no match is loaded.
  bool RequestMatchStart();
  bool MatchStarted() const { return m_started; }
  Event<const MatchRules&> matchStarted;

  // Once a frame, main thread (the platform system calls it).
  void Poll();

 private:
  MatchRules m_rules;
  std::string m_sourceFile;
  bool m_hasMatch = false;
  bool m_startRequested = false;
  bool m_started = false;
};

}  // namespace engine
