// Scorecard: points onto a negative total, what Reset leaves alone, old short power-up arrays,
// and the best scores — one encrypted file per mode and difficulty, written only for a total
// strictly above the stored one, and a damaged file that is reported, not overwritten.
#include <gtest/gtest.h>

#include <fstream>
#include <string>

#include "PlayerFixture.h"
#include "combat/EnemyPlaneMgr.h"
#include "combat/Scorecard.h"
#include "engine/storage/TaggedFile.h"
#include "foundation/BuildInfo.h"

namespace {

using namespace engine;

// Sets the class-wide score counters, calls Scorecard to add, reset, save or load, and checks the
// counters and the files that result. PlayGame stands for a finished game: it sets the mode,
// difficulty and total that SaveScore reads when it picks the file and compares the record. Files
// go to the fixture's own scratch folder, so each test starts with no record, while within a test
// the order of saves matters, since each is measured against the one stored before.
class ScorecardTest : public test::PlayerWorldTest {
 protected:
  static void PlayGame(e_GameMode mode, int difficulty, int total) {
    GameSettings::GameMode = mode;
    GameSettings::Difficulty(difficulty);
    Scorecard::TotalScore(total);
  }
};

TEST_F(ScorecardTest, AddPointsCountsTowardWaveAndGameAndFirstMakesANegativeTotalPositive) {
  Scorecard::TotalScore(-40);
  Scorecard::LevelScore(3);
  Scorecard::AddPoints(10);
  // The total drops its sign before the points are added: -40 becomes 40, and 10 more make 50. The
  // wave's score is a plain sum, 3 + 10 = 13.
  EXPECT_EQ(Scorecard::TotalScore(), 50);
  EXPECT_EQ(Scorecard::LevelScore(), 13);
}

TEST_F(ScorecardTest, ResetClearsWaveAndGameCountsButKeepsTheGameTime) {
  // An odd value that no reset could produce, so finding it again after Reset proves it was left
  // alone.
  Scorecard::GameTime(42.5f);
  Scorecard::TotalScore(7);
  Scorecard::TotalHits(7);
  Scorecard::TotalCritHits(7);
  Scorecard::TotalKills(7);
  Scorecard::TotalSpecialKills(7);
  Scorecard::LevelScore(7);
  Scorecard::LevelRoundsFired(7);
  Scorecard::LevelHits(7);
  Scorecard::LevelCritHits(7);
  Scorecard::LevelKills(7);
  Scorecard::LevelSpecialKills(7);
  Scorecard::PowerupsUsed()[3] = 2;

  // The narrower reset runs first; after Reset there would be no game counts left to show that it
  // spares them.
  Scorecard::ResetLevelTotals();
  EXPECT_EQ(Scorecard::LevelRoundsFired(), 0);
  EXPECT_EQ(Scorecard::LevelSpecialKills(), 0);
  EXPECT_EQ(Scorecard::TotalHits(), 7) << "a new wave keeps the game's counts";

  Scorecard::Reset();
  for (int value :
       {Scorecard::TotalScore(), Scorecard::TotalHits(), Scorecard::TotalCritHits(), Scorecard::TotalKills(),
        Scorecard::TotalSpecialKills(), Scorecard::LevelScore(), Scorecard::LevelHits()}) {
    EXPECT_EQ(value, 0);
  }
  EXPECT_EQ(Scorecard::PowerupsUsed(), std::vector<int>(8, 0));
  EXPECT_FLOAT_EQ(Scorecard::GameTime(), 42.5f);
}

// An array of the wrong length is replaced as a whole, not padded: the six stored numbers are lost
// and all eight read 0. An array of eight comes back as it was set.
TEST_F(ScorecardTest, PowerupsUsedReadsAShortArrayFromAnOldSaveAsEightZeros) {
  Scorecard::PowerupsUsed({1, 2, 3, 4, 5, 6});
  EXPECT_EQ(Scorecard::PowerupsUsed(), std::vector<int>(8, 0));
  Scorecard::PowerupsUsed({1, 2, 3, 4, 5, 6, 7, 8});
  EXPECT_EQ(Scorecard::PowerupsUsed()[7], 8);
}

TEST_F(ScorecardTest, BestScoreFilesAreNamedByModeAndDifficulty) {
  const struct {
    e_GameMode mode;
    int difficulty;
    const char* name;
  } cases[] = {
      {e_GameMode::Arcade, 1, "BestScores/Arcade_1"},       {e_GameMode::Arcade, 2, "BestScores/Arcade_2"},
      {e_GameMode::Campaign, 4, "BestScores/Campaign_4"},   {e_GameMode::Competitive, 1, "BestScores/Competitive_1"},
      {e_GameMode::Tutorial, 0, "BestScores/Tutorial_0"},   {e_GameMode::Blitz, 3, "BestScores/Blitz_3"},
      {e_GameMode::Practice, 12, "BestScores/Practice_12"},
  };
  // The name is the mode's name, an underscore and the difficulty in decimal, so 12 gives two
  // digits. These names locate records already on disk, and changing the scheme would leave those
  // unfound.
  for (const auto& c : cases) EXPECT_EQ(Scorecard::GetBestScoreFilename(c.mode, c.difficulty), c.name);
}

// The games run in order against one file, and each row relies on the record left by those above
// it. A missing record counts as 0, so a total of 0 does not beat it, while 120 does; after that
// 120 and 119 are refused and 121 replaces it.
TEST_F(ScorecardTest, ABestScoreIsWrittenOnlyForATotalStrictlyAboveTheStoredOne) {
  EnemyPlaneMgr::WaveNumber(7);
  const struct {
    int total;
    bool saved;
    int best;  // stored afterwards; 0 for no file
  } games[] = {
      {0, false, 0},      // nothing stored and nothing scored: no file at all
      {120, true, 120},   //
      {120, false, 120},  // equal is not better
      {119, false, 120},  //
      {121, true, 121},
  };
  for (const auto& game : games) {
    SCOPED_TRACE(game.total);
    PlayGame(e_GameMode::Arcade, 2, game.total);
    EXPECT_EQ(Scorecard::SaveScore(), game.saved);
    EXPECT_EQ(Scorecard::GetBestScore(e_GameMode::Arcade, 2), game.best);
    // Ties the file's existence to the stored score: the first game must not leave behind a file
    // holding 0.
    EXPECT_EQ(TaggedFile::Exists("BestScores/Arcade_2", GameSettings::EncryptedSaveSettings), game.best > 0);
  }
  std::optional<Scorecard::BestScore> best = Scorecard::LoadScore(e_GameMode::Arcade, 2);
  ASSERT_TRUE(best.has_value());
  EXPECT_EQ(best->score, 121);
  // Wave 7 was set at the top of the test, so 6 is stored.
  EXPECT_EQ(best->wave, 6) << "the wave at saving, less one";
  EXPECT_EQ(best->version, BuildInfo::Version());
}

TEST_F(ScorecardTest, EachModeAndDifficultyKeepsItsOwnBest) {
  PlayGame(e_GameMode::Arcade, 1, 50);
  ASSERT_TRUE(Scorecard::SaveScore());
  EXPECT_EQ(Scorecard::GetBestScore(e_GameMode::Arcade, 2), 0);
  EXPECT_EQ(Scorecard::GetBestScore(e_GameMode::Campaign, 1), 0);
  // A missing record reads as 0 through GetBestScore but as no value through LoadScore, so only
  // the latter can tell it from a stored score.
  EXPECT_FALSE(Scorecard::LoadScore(e_GameMode::Campaign, 1).has_value());

  PlayGame(e_GameMode::Arcade, 2, 30);
  EXPECT_TRUE(Scorecard::SaveScore()) << "30 beats no record at difficulty 2, though not the 50 at 1";
  PlayGame(e_GameMode::Campaign, 1, 10);
  EXPECT_TRUE(Scorecard::SaveScore());
  // Read again after all three saves, to show that the later ones did not touch this record.
  EXPECT_EQ(Scorecard::GetBestScore(e_GameMode::Arcade, 1), 50);
  EXPECT_EQ(Scorecard::GetBestScore(e_GameMode::Arcade, 2), 30);
  EXPECT_EQ(Scorecard::GetBestScore(e_GameMode::Campaign, 1), 10);
}

TEST_F(ScorecardTest, ADamagedBestScoreFileIsReportedAndNotOverwritten) {
  const std::string name = "BestScores/Arcade_1";
  const std::string path = TaggedFile::PathOf(name, TaggedFile::e_Kind::File, GameSettings::EncryptedSaveSettings);
  PlayGame(e_GameMode::Arcade, 1, 80);
  ASSERT_TRUE(Scorecard::SaveScore());
  {
    // The inner scope closes the stream, so the text is on disk before the file is read back.
    // Opening with trunc removes the valid record completely.
    std::ofstream damage(path, std::ios::binary | std::ios::trunc);
    damage << "not a best score";
  }
  test::LogCapture log(LogType::Warning);
  StorageResult error;
  EXPECT_FALSE(Scorecard::LoadScore(e_GameMode::Arcade, 1, &error).has_value());
  EXPECT_FALSE(error.ok);
  // The message has to name the record, so that a reader of the log knows which file is damaged.
  EXPECT_NE(error.message.find(name), std::string::npos) << error.message;
  // GetBestScore gives 0 for an unreadable file just as for a missing one. SaveScore therefore
  // cannot rely on that number alone: the total of 5 below would beat it and replace the file.
  EXPECT_EQ(Scorecard::GetBestScore(e_GameMode::Arcade, 1), 0);

  // A record that cannot be read is not beaten by a game that scored less than it: the save
  // fails with the reason instead of replacing the file.
  PlayGame(e_GameMode::Arcade, 1, 5);
  StorageResult saveError;
  EXPECT_FALSE(Scorecard::SaveScore(&saveError));
  EXPECT_FALSE(saveError.ok);
  std::ifstream kept(path, std::ios::binary);
  std::string contents((std::istreambuf_iterator<char>(kept)), std::istreambuf_iterator<char>());
  // The bytes are compared directly, since loading the record would fail whether or not the file
  // had been rewritten with other damage.
  EXPECT_EQ(contents, "not a best score");
  EXPECT_FALSE(log.Messages().empty());
}

}  // namespace
