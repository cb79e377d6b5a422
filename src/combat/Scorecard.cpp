/*
 * Keeps the score counters of the game in progress and the best-score record on disk. The static
 * accessors all work on one shared component reached through Card, with level counters that can be
 * cleared separately from the game totals. AddPoints feeds both scores, and SaveScore later
 * compares the total with the record for the current mode and difficulty. LoadScore is the single
 * reader of that record, and it tells a missing file from an unreadable one so that SaveScore does
 * not overwrite a record it could not read.
 */
#include "combat/Scorecard.h"

#include <cstdlib>

#include "combat/EnemyPlaneMgr.h"
#include "engine/core/Log.h"
#include "engine/core/Reflection.h"
#include "engine/storage/TaggedFile.h"
#include "engine/storage/TaggedFileReader.h"
#include "engine/storage/TaggedFileWriter.h"
#include "foundation/BuildInfo.h"
#include "foundation/GameModeName.h"
#include "foundation/GUIDebug.h"
#include "foundation/SingleInstance.h"

using namespace engine;

namespace {

// The tags of the three values of a best-score file, in the order they are written.
constexpr const char* c_ScoreTag = "score";
constexpr const char* c_WaveTag = "wave";
constexpr const char* c_VersionTag = "version";

// The mode's name in the file names; an unknown mode keeps to Arcade's file.
std::string ModeName(e_GameMode mode) {
  // An empty name is how an unknown mode shows itself here, and file names are built from the
  // result, so it must not stay empty.
  const std::string_view name = GameModeFileName(mode);
  return std::string(name.empty() ? GameModeFileName(e_GameMode::Arcade) : name);
}

// The accessors below go through this on each call and keep no pointer of their own, so they
// follow the instance if it is replaced.
Scorecard& Card() { return *Scorecard::Instance(); }

}  // namespace

Scorecard* Scorecard::Instance() { return SingleInstance::FindOrCreate(instance, c_ObjectName, true); }

void Scorecard::Awake() {
  // The first live scorecard keeps its place; one that wakes later takes over only when the held
  // instance is gone or no longer live.
  if (!instance.Get() || !SingleInstance::IsLive(instance.Get())) instance.Reset(this);
  // A short array is replaced by zeros, not padded, while one that is long enough keeps its
  // counts.
  if (m_powerupsUsed.size() < c_PowerupSlots) m_powerupsUsed.assign(c_PowerupSlots, 0);
}

// --- Counters ---------------------------------------------------------------------------------

int Scorecard::LevelScore() { return Card().m_levelScore; }
// Plain store: setting a level counter does not touch the matching total. Only AddPoints changes
// both scores together.
void Scorecard::LevelScore(int value) { Card().m_levelScore = value; }
int Scorecard::LevelRoundsFired() { return Card().m_levelRoundsFired; }
void Scorecard::LevelRoundsFired(int value) { Card().m_levelRoundsFired = value; }
int Scorecard::LevelHits() { return Card().m_levelHits; }
void Scorecard::LevelHits(int value) { Card().m_levelHits = value; }
int Scorecard::LevelCritHits() { return Card().m_levelCritHits; }
void Scorecard::LevelCritHits(int value) { Card().m_levelCritHits = value; }
int Scorecard::LevelKills() { return Card().m_levelKills; }
void Scorecard::LevelKills(int value) { Card().m_levelKills = value; }
int Scorecard::LevelSpecialKills() { return Card().m_levelSpecialKills; }
void Scorecard::LevelSpecialKills(int value) { Card().m_levelSpecialKills = value; }

int Scorecard::TotalScore() { return Card().m_totalScore; }
void Scorecard::TotalScore(int value) { Card().m_totalScore = value; }
int Scorecard::TotalHits() { return Card().m_totalHits; }
void Scorecard::TotalHits(int value) { Card().m_totalHits = value; }
int Scorecard::TotalCritHits() { return Card().m_totalCritHits; }
void Scorecard::TotalCritHits(int value) { Card().m_totalCritHits = value; }
int Scorecard::TotalKills() { return Card().m_totalKills; }
void Scorecard::TotalKills(int value) { Card().m_totalKills = value; }
int Scorecard::TotalSpecialKills() { return Card().m_totalSpecialKills; }
void Scorecard::TotalSpecialKills(int value) { Card().m_totalSpecialKills = value; }

std::vector<int>& Scorecard::PowerupsUsed() {
  Scorecard& card = Card();
  // Checked again on each read because the setter below takes a vector of any length; after this
  // line every power-up kind is a valid index.
  if (card.m_powerupsUsed.size() < c_PowerupSlots) card.m_powerupsUsed.assign(c_PowerupSlots, 0);
  return card.m_powerupsUsed;
}
void Scorecard::PowerupsUsed(std::vector<int> value) { Card().m_powerupsUsed = std::move(value); }

float Scorecard::GameTime() { return Card().m_time; }
void Scorecard::GameTime(float seconds) { Card().m_time = seconds; }

// --- Operations -------------------------------------------------------------------------------

void Scorecard::AddPoints(int points) {
  Scorecard& card = Card();
  // A negative total can only come from a damaged save; it is read as its size, not lost.
  if (card.m_totalScore < 0) card.m_totalScore = std::abs(card.m_totalScore);
  // Both scores take the same points, so clearing the level score later leaves the total intact. A
  // total of -120 with 50 points added ends at 170, and the level score rises by 50.
  card.m_levelScore += points;
  card.m_totalScore += points;
}

void Scorecard::ResetLevelTotals() {
  // The game totals and the power-up counts are left alone, so this can run between levels without
  // losing the game's progress.
  Scorecard& card = Card();
  card.m_levelRoundsFired = 0;
  card.m_levelScore = 0;
  card.m_levelHits = 0;
  card.m_levelCritHits = 0;
  card.m_levelKills = 0;
  card.m_levelSpecialKills = 0;
}

void Scorecard::Reset() {
  // Level counters are cleared by the shared routine, so a new level counter needs adding only
  // there, while a new total belongs in the list below.
  ResetLevelTotals();
  Scorecard& card = Card();
  card.m_totalScore = 0;
  card.m_totalHits = 0;
  card.m_totalCritHits = 0;
  card.m_totalKills = 0;
  card.m_totalSpecialKills = 0;
  card.m_powerupsUsed.assign(c_PowerupSlots, 0);
}

// --- Best scores ------------------------------------------------------------------------------

std::string Scorecard::GetBestScoreFilename(e_GameMode mode, int difficulty) {
  // Reading and saving both build the name here, so they agree on the file. Changing the pattern
  // would leave existing records unfound.
  return std::string("BestScores/") + ModeName(mode) + "_" + std::to_string(difficulty);
}

std::optional<Scorecard::BestScore> Scorecard::LoadScore(e_GameMode mode, int difficulty, StorageResult* error) {
  const std::string name = GetBestScoreFilename(mode, difficulty);
  const StorageSettings& settings = GameSettings::EncryptedSaveSettings;
  // A missing file returns without writing to error, so the caller still sees the value it put
  // there. That is how no record yet differs from a failed read, since both return nullopt.
  if (!TaggedFile::Exists(name, settings)) return std::nullopt;
  TaggedFileReader reader(name, settings);
  std::optional<int> score = reader.IsOpen() ? reader.Read<int>(c_ScoreTag) : std::nullopt;
  std::optional<int> wave = reader.IsOpen() ? reader.Read<int>(c_WaveTag) : std::nullopt;
  std::optional<std::string> version = reader.IsOpen() ? reader.Read<std::string>(c_VersionTag) : std::nullopt;
  // A record counts only when all three values are present; a readable score with no wave or
  // version is refused as a whole.
  if (!score || !wave || !version) {
    const std::string reason = reader.IsOpen() ? "a value is missing or of the wrong type" : reader.Error();
    // The reader has logged a file it could not open; a value missing from an open one is ours.
    if (reader.IsOpen()) Log::Warningf("Best score {} could not be read: {}", name, reason);
    if (error) *error = StorageResult::Failure(name + ": " + reason);
    return std::nullopt;
  }
  if (error) *error = StorageResult::Success();
  return BestScore{*score, *wave, *version};
}

int Scorecard::GetBestScore(e_GameMode mode, int difficulty) {
  // No error is asked for, so a missing record and an unreadable one both give 0. Use LoadScore
  // where the difference matters.
  std::optional<BestScore> best = LoadScore(mode, difficulty);
  return best ? best->score : 0;
}

bool Scorecard::SaveScore(StorageResult* error) {
  // Success is set first because false has two meanings: a failure, which fills error, or simply
  // no new best, which leaves it at success.
  if (error) *error = StorageResult::Success();
  const e_GameMode mode = GameSettings::GameMode;
  const int difficulty = GameSettings::Difficulty();
  StorageResult loaded;
  std::optional<BestScore> stored = LoadScore(mode, difficulty, &loaded);
  // This test must come before the comparison: an unreadable record has no stored score, so it
  // would count as 0 below and be replaced by almost any total.
  if (!loaded) {
    // A record that cannot be read is not replaced: the caller hears why instead.
    if (error) *error = loaded;
    return false;
  }
  const int previous = stored ? stored->score : 0;
  const int total = TotalScore();
  GUIDebug::Log("Total: {0} previous best: {1}", {total, previous});
  // The total has to be above the record, so a tie keeps the old one. With no record the bar is 0,
  // and a game that ends on 0 points writes no file.
  if (!(static_cast<float>(total) > static_cast<float>(previous))) return false;

  const std::string name = GetBestScoreFilename(mode, difficulty);
  TaggedFileWriter writer(name, GameSettings::EncryptedSaveSettings);
  writer.Write(c_ScoreTag, total);
  // Stores one less than the current wave number, so a game that ends while that number is 13 is
  // recorded with wave 12.
  writer.Write(c_WaveTag, EnemyPlaneMgr::WaveNumber() - 1);
  writer.Write(c_VersionTag, BuildInfo::Version());
  StorageResult saved = writer.Save(TaggedFileWriter::e_SaveMode::Replace);
  // The new best is reported only after the save succeeds; on failure the reason is both logged
  // and handed to the caller.
  if (!saved) {
    Log::Errorf("Best score {} could not be saved: {}", name, saved.message);
    if (error) *error = saved;
    return false;
  }
  GUIDebug::Log("Saved new personal best score: {0} to {1}", {total, name});
  return true;
}

void Scorecard::RegisterType() {
  // Each field is registered under a string that does not follow the member's name, so renaming a
  // member should leave its string as it is for lookups by name to go on working. The static
  // instance is not registered, as it belongs to no single object.
  TypeRegistry::Register<Scorecard>("Scorecard")
      .Base<Component>()
      .Field("m_totalScore", &Scorecard::m_totalScore)
      .Field("m_levelScore", &Scorecard::m_levelScore)
      .Field("m_levelRoundsFired", &Scorecard::m_levelRoundsFired)
      .Field("m_levelHits", &Scorecard::m_levelHits)
      .Field("m_levelCritHits", &Scorecard::m_levelCritHits)
      .Field("m_levelKills", &Scorecard::m_levelKills)
      .Field("m_levelSpecialKills", &Scorecard::m_levelSpecialKills)
      .Field("m_totalHits", &Scorecard::m_totalHits)
      .Field("m_totalCritHits", &Scorecard::m_totalCritHits)
      .Field("m_totalKills", &Scorecard::m_totalKills)
      .Field("m_totalSpecialKills", &Scorecard::m_totalSpecialKills)
      .Field("m_powerupsUsed", &Scorecard::m_powerupsUsed)
      .Field("m_time", &Scorecard::m_time);
}
