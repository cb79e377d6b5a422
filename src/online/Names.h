// Names: made-up pilot names (given name, sometimes a middle initial, family name) for the
// leaderboard's test scores and the high-score screen's test rows.
//
// The two tables are text assets, one name a line, in alphabetical order: Data/FirstNames
// (common given names) and Data/LastNames (common family names). They are read once, on first
// use; a missing or damaged table is logged and reads as empty (the names come out blank).
#pragma once

#include <string>
#include <vector>

class Names {
 public:
  // In 24 of 100 given names a middle initial follows.
  static constexpr int c_InitialChancePercent = 24;
  // Longest line a table may hold, and most lines it is read to.
  static constexpr std::size_t c_MaxNameLength = 64;
  static constexpr std::size_t c_MaxNames = 10000;

  static const std::vector<std::string>& FirstNames();
  static const std::vector<std::string>& LastNames();

  // "First Last", or with lastNameFirst "Last, First" (the given name with its initial, if any).
  static std::string GetFullName(bool LastNameFirst = false);
  // A random given name; sometimes followed by a blank, the first letter of another given name
  // (never the same entry) and ".". A table of one name has no other to take an initial from.
  static std::string GetFirstName();
  static std::string GetLastName();

  // Tests: tables of their own (empty vectors: read the assets again at next use).
  static void SetTablesForTests(std::vector<std::string> firstNames, std::vector<std::string> lastNames);

 private:
  static void EnsureLoaded();
};
