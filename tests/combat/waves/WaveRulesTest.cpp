// The wave rules: every arcade and campaign wave derived from its number — the arcade table with
// the stock planes and worlds, the same waves with the expansion pack's planes and worlds in the
// cycles, the campaign's reduced difficulty and capped health, the gap and count rules with the
// aircraft rows' multipliers, and the first wave by difficulty.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>

#include "WavesFixture.h"
#include "combat/Campaign.h"
#include "combat/Competitive.h"
#include "combat/Player.h"
#include "engine/storage/TaggedFile.h"
#include "engine/storage/TaggedFileWriter.h"

namespace {

using waves_test::WavesTest;
using T = Wave::e_waveType;

struct ArcadeRow {
  int wave;
  T type;
  int attack, bonus;
  const char* aircraft;
  float difficulty, health;
  int count;
  float firstGap, lastGap, weave;
  int slots;
  bool special;
  int world;
};

// The arcade table with only the stock plane-type table and the five stock worlds (counts
// before CountMultiplier, gaps before TimingMultiplier).
const ArcadeRow c_arcade[] = {
    {1, T::Attack, 1, 0, "ME109", 0.0f, 1, 3, 8, 6, 1.5f, 0, false, 1},
    {2, T::Attack, 2, 0, "F1M2", 0.0417f, 1, 4, 7.875f, 5.917f, 1.646f, 0, false, 2},
    {3, T::Attack, 3, 0, "FW190", 0.0833f, 1, 5, 7.75f, 5.833f, 1.792f, 1, false, 3},
    {4, T::Bomber, 3, 1, "HE111", 0.125f, 1, 5, 3.5f, 4, 1.938f, 1, false, 4},
    {5, T::Attack, 4, 1, "ME109", 0.1667f, 1, 6, 7.5f, 5.667f, 2.083f, 1, false, 5},
    {6, T::Attack, 5, 1, "BF110", 0.2083f, 1, 7, 7.375f, 5.583f, 2.229f, 2, true, 1},
    {8, T::Drone, 6, 2, "V1", 0.2917f, 1, 20, 2, 3, 2.521f, 2, false, 3},
    {10, T::Attack, 8, 2, "JU88", 0.375f, 1, 10, 6.875f, 5.25f, 2.813f, 3, false, 5},
    {11, T::Attack, 9, 2, "FW190", 0.4167f, 1, 11, 6.75f, 5.167f, 2.958f, 3, true, 1},
    {12, T::Ju390, 9, 3, "Ju390", 0.4583f, 1, 1, 0, 0, 3.104f, 4, false, 2},
    {16, T::Bomber, 12, 4, "G4M", 0.625f, 1, 8, 3.5f, 4, 3.688f, 5, false, 1},
    {20, T::Drone, 15, 5, "V1", 0.7917f, 1, 25, 2, 3, 4.271f, 6, false, 5},
    {21, T::Attack, 16, 5, "A6M2N", 0.8333f, 1, 15, 5.5f, 4.333f, 4.417f, 6, true, 1},
    {25, T::Attack, 19, 6, "FW190", 1, 1, 15, 5, 4, 5, 6, false, 5},
    {26, T::Attack, 20, 6, "BF110", 1, 1.25f, 15, 5, 4, 5, 6, true, 1},
    {28, T::Bomber, 21, 7, "HE111", 1, 1, 14, 3.5f, 4, 5, 6, false, 3},
    {30, T::Attack, 23, 7, "A6M2b", 1, 2, 15, 5, 4, 5, 6, false, 5},
};

class WaveRulesTest : public WavesTest {
 protected:
  WaveRulesTest() { NeutralMultipliers(); }
};

TEST_F(WaveRulesTest, ArcadeTableWithTheStockPlanesAndWorlds) {
  EnemyPlaneMgr::s_includeExpansionPlanes = false;
  ASSERT_EQ(World::Count(), 5) << "no pack worlds without the expansion packs in the scene";
  for (const ArcadeRow& row : c_arcade) {
    SCOPED_TRACE("wave " + std::to_string(row.wave));
    EXPECT_EQ(Wave::GetType(row.wave), row.type);
    EXPECT_EQ(Wave::WaveNumToAttackWaveNum(row.wave), row.attack);
    EXPECT_EQ(Wave::WaveNumToBonusWaveNum(row.wave), row.bonus);
    EXPECT_EQ(Wave::GetPlanePrefabName(row.wave), row.aircraft);
    EXPECT_NEAR(Wave::GetDifficulty(row.wave), row.difficulty, 1e-4f);
    EXPECT_NEAR(Wave::GetHealthMultiplier(row.wave), row.health, 1e-5f);
    EXPECT_EQ(Wave::GetPlaneCount(row.wave), row.count);
    const engine::Vector2 gaps = Wave::GetTimeBetweenPlanes(row.wave);
    EXPECT_NEAR(gaps.x, row.firstGap, 1e-3f);
    EXPECT_NEAR(gaps.y, row.lastGap, 1e-3f);
    EXPECT_NEAR(Wave::GetWeaveSpeed(row.wave), row.weave, 1e-3f);
    EXPECT_EQ(Wave::GetPowerupCount(row.wave), row.slots);
    EXPECT_EQ(Wave::IncludeSpecial(row.wave), row.special);
    EXPECT_EQ(Wave::GetWorldIndex(row.wave), row.world);
  }
}

TEST_F(WaveRulesTest, ExpansionPlanesAndWorldsLengthenTheCycles) {
  LoadExpansionPacks();
  ASSERT_EQ(EnemyPlaneMgr::FighterPrefabNames().size(), 12u) << "the ten stock fighters, then MC202 and CR42";
  EXPECT_EQ(EnemyPlaneMgr::FighterPrefabNames()[10], "MC202");
  EXPECT_EQ(EnemyPlaneMgr::FighterPrefabNames()[11], "CR42");
  ASSERT_EQ(World::Count(), 7);
  // The first eight attack waves come from the table and stay; later ones walk the longer list.
  const std::pair<int, const char*> aircraft[] = {
      {1, "ME109"}, {11, "FW190"}, {21, "A6M2N"}, {25, "CR42"}, {26, "ME109"}, {30, "ME262"},
      {4, "HE111"}, {16, "BR20"},  {28, "SM79"},  {20, "V1"},   {12, "Ju390"},
  };
  for (const auto& [wave, name] : aircraft) EXPECT_EQ(Wave::GetPlanePrefabName(wave), name) << "wave " << wave;
  // Seven worlds: wave 8 is flown over World01 and is no special-target wave (it is a drone wave),
  // wave 6 is over World06 and gets no specials, wave 15 (attack 12) is over World01 and does.
  EXPECT_EQ(Wave::GetWorldName(6), "World06");
  EXPECT_FALSE(Wave::IncludeSpecial(6));
  EXPECT_EQ(Wave::GetWorldName(15), "World01");
  EXPECT_TRUE(Wave::IncludeSpecial(15));
}

TEST_F(WaveRulesTest, LowTierDevicesFlyWorld01InPlaceOfWorld05WithoutSpecials) {
  EnemyPlaneMgr::s_includeExpansionPlanes = false;
  engine::PlainStore::Instance().SetInt("Quality", 0);
  EXPECT_EQ(World::Count(), 4);
  EXPECT_EQ(Wave::GetWorldIndex(5), 1) << "the cycle is one world shorter";
  // With the packs' worlds index 5 exists again, and is flown over World01 without specials.
  LoadExpansionPacks();
  ASSERT_EQ(World::Count(), 6);
  EXPECT_EQ(Wave::GetWorldIndex(17), 5);  // attack wave 13
  EXPECT_EQ(Wave::GetWorldName(17), "World01");
  EXPECT_FALSE(Wave::IncludeSpecial(17));
}

TEST_F(WaveRulesTest, AttackWaveCountsBeforeTheRowMultiplier) {
  EnemyPlaneMgr::s_includeExpansionPlanes = false;
  const std::pair<int, int> counts[] = {{8, 10},  {9, 11},  {10, 12}, {11, 12}, {12, 13},
                                        {13, 13}, {14, 14}, {15, 14}, {16, 15}, {40, 15}};
  for (const auto& [attack, count] : counts) {
    // The wave number of that attack wave: three attack waves per four.
    const int wave = attack + (attack - 1) / 3;
    ASSERT_EQ(Wave::WaveNumToAttackWaveNum(wave), attack);
    ASSERT_EQ(Wave::GetType(wave), T::Attack);
    EXPECT_EQ(Wave::GetPlaneCount(wave), count) << "attack wave " << attack;
  }
}

TEST_F(WaveRulesTest, RowMultipliersScaleAttackWavesOnly) {
  EnemyPlaneMgr::s_includeExpansionPlanes = false;
  Row("F1M2")->CountMultiplier = 1.3f;
  Row("F1M2")->TimingMultiplier = 0.9f;
  Row("HE111")->CountMultiplier = 3.0f;
  Row("HE111")->TimingMultiplier = 3.0f;
  // Wave 2 flies F1M2: 4 planes × 1.3, truncated; gaps (7.875, 5.917) × 0.9.
  EXPECT_EQ(Wave::GetPlaneCount(2), 5);
  EXPECT_NEAR(Wave::GetTimeBetweenPlanes(2).x, 7.0875f, 1e-3f);
  EXPECT_NEAR(Wave::GetTimeBetweenPlanes(2).y, 5.325f, 1e-3f);
  // Bonus waves are not multiplied.
  EXPECT_EQ(Wave::GetPlaneCount(4), 5);
  EXPECT_NEAR(Wave::GetTimeBetweenPlanes(4).x, 3.5f, 1e-6f);
}

TEST_F(WaveRulesTest, BonusWavesAfterMaxDifficultyKeepFullHealth) {
  EnemyPlaneMgr::s_includeExpansionPlanes = false;
  EXPECT_FLOAT_EQ(Wave::GetHealthMultiplier(28), 1.0f);
  EXPECT_FLOAT_EQ(Wave::GetHealthMultiplier(32), 1.0f);
  EXPECT_FLOAT_EQ(Wave::GetHealthMultiplier(31), 2.25f);  // attack wave 24
  EXPECT_FLOAT_EQ(Wave::GetThrottleMultiplier(28), 1.0f);
  EXPECT_FLOAT_EQ(Wave::GetThrottleMultiplier(25), 2.0f);
}

TEST_F(WaveRulesTest, CampaignTakesAWaveOffPerFailureAndCapsHealth) {
  EnemyPlaneMgr::s_includeExpansionPlanes = false;
  GameSettings::GameMode = e_GameMode::Campaign;
  Player::FailedAttempts(2);
  EXPECT_NEAR(Wave::GetDifficulty(10), 7.0f / 49.0f, 1e-5f);
  Player::FailedAttempts(12);
  EXPECT_FLOAT_EQ(Wave::GetDifficulty(10), 0.0f) << "reduced to 1 or below";
  Player::FailedAttempts(0);
  EXPECT_NEAR(Wave::GetDifficulty(10), 9.0f / 49.0f, 1e-5f);
  EXPECT_FLOAT_EQ(Wave::GetDifficulty(50), 1.0f);
  // Campaign: 1 + 0.05 per attack wave past A(50) = 38; the cap of 2 is reached at A = 58.
  EXPECT_NEAR(Wave::GetHealthMultiplier(53), 1.1f, 1e-5f);  // attack wave 40
  int wave58 = 0;
  for (int w = 1; w < 200 && !wave58; ++w) {
    if (Wave::GetType(w) == T::Attack && Wave::WaveNumToAttackWaveNum(w) == 58) wave58 = w;
  }
  EXPECT_FLOAT_EQ(Wave::GetHealthMultiplier(wave58), 2.0f);
  EXPECT_FLOAT_EQ(Wave::GetHealthMultiplier(wave58 + 5), 2.0f);
  // Failed attempts do not lower health, and slots come every five waves.
  Player::FailedAttempts(5);
  EXPECT_FLOAT_EQ(Wave::GetHealthMultiplier(wave58), 2.0f);
  EXPECT_EQ(Wave::GetPowerupCount(4), 0);
  EXPECT_EQ(Wave::GetPowerupCount(5), 1);
  EXPECT_TRUE(Wave::AwardPowerup(10));
  EXPECT_FALSE(Wave::AwardPowerup(11));
  EXPECT_EQ(Wave::GetPowerupCount(60), 6);
  // Campaign counts: six waves of one more plane, bombers +2 and drones +3 per step.
  EXPECT_EQ(Wave::GetPlaneCount(7), 8);    // attack wave 6
  EXPECT_EQ(Wave::GetPlaneCount(9), 9);    // attack wave 7: 3 + 6 + 1 div 2
  EXPECT_EQ(Wave::GetPlaneCount(28), 11);  // bomber b = 7: 2 × 3 + 5
  EXPECT_EQ(Wave::GetPlaneCount(32), 29);  // drone b = 8: 3 × 3 + 20
  Player::FailedAttempts(0);
}

TEST_F(WaveRulesTest, LaunchGaps) {
  const engine::Vector2 gaps{8.0f, 6.0f};
  EXPECT_FLOAT_EQ(Wave::GetPlaneDelayTime(1, 3, gaps), 0.0f);
  EXPECT_FLOAT_EQ(Wave::GetPlaneDelayTime(2, 3, gaps), 7.0f);
  EXPECT_FLOAT_EQ(Wave::GetPlaneDelayTime(3, 3, gaps), 6.0f);
  EXPECT_FLOAT_EQ(Wave::GetPlaneDelayTime(4, 3, gaps), 6.0f) << "the gap after the last plane";
  EXPECT_FLOAT_EQ(Wave::GetPlaneDelayTime(2, 1, gaps), 6.0f) << "one plane: the last gap, no division by zero";
  // Competitive: the match pair swapped, and the boss launch time before the last plane.
  GameSettings::GameMode = e_GameMode::Competitive;
  const engine::Vector2 match = Wave::GetTimeBetweenPlanes(1, T::Competitive);
  EXPECT_FLOAT_EQ(match.x, Competitive::TimeBetweenPlanes().y);
  EXPECT_FLOAT_EQ(match.y, Competitive::TimeBetweenPlanes().x);
  EXPECT_FLOAT_EQ(Wave::GetPlaneDelayTime(Competitive::PlaneCount(), Competitive::PlaneCount(), match),
                  Competitive::BossLaunchTime());
  EXPECT_EQ(Wave::GetTimeBetweenPlanes(1, T::Practice).x, 0.0f);
}

TEST_F(WaveRulesTest, StartWavesAndAppearances) {
  EnemyPlaneMgr::s_includeExpansionPlanes = false;
  const std::pair<int, int> starts[] = {{0, 1}, {1, 1}, {2, 6}, {3, 13}, {4, 21}, {7, 1}};
  for (const auto& [difficulty, wave] : starts) EXPECT_EQ(Wave::GetStartWave(difficulty), wave) << difficulty;
  GameSettings::Difficulty(4);
  EXPECT_EQ(Wave::GetStartWave(), 21);
  GameSettings::GameMode = e_GameMode::Campaign;
  EXPECT_EQ(Wave::GetStartWave(), 1);
  GameSettings::GameMode = e_GameMode::Arcade;
  GameSettings::Difficulty(1);

  EXPECT_EQ(Wave::GetPlaneAppearanceCount(1), 1);
  EXPECT_EQ(Wave::GetPlaneAppearanceCount(5), 2) << "ME109 flies waves 1 and 5";
  EXPECT_EQ(Wave::GetPlaneAppearanceCount(12), 1);
  EXPECT_EQ(Wave::GetPlaneAppearanceCount(24), 2) << "the second Ju390";
  EnemyPlaneMgr::WaveNumber(1);
  EXPECT_EQ(Wave::GetNextPlaneAppearance("FW190"), 3);
  EXPECT_EQ(Wave::GetNextPlaneAppearance("ME109"), 5);
  EXPECT_EQ(Wave::GetNextPlaneAppearance("NoSuchPlane"), 0);
}

TEST_F(WaveRulesTest, DebugWaveTableHasOneRowPerWave) {
  EnemyPlaneMgr::s_includeExpansionPlanes = false;
  GameSettings::GameMode = e_GameMode::Arcade;
  const std::string arcade = Wave::WaveInfoText();
  EXPECT_EQ(std::count(arcade.begin(), arcade.end(), '\n'), 100);
  EXPECT_EQ(arcade.rfind("Wave #, Attack Wave #, Start At, World,", 0), 0u);
  EXPECT_NE(arcade.find("\n6, 5, Hard, World01, Attack, Messerschmitt Bf 110 C, "), std::string::npos);
  EXPECT_NE(arcade.find(", 7, 7.38 to 5.58, "), std::string::npos) << "gaps with two decimals";
  EXPECT_NE(arcade.find("\n4, , , World04, Bomber, "), std::string::npos) << "no attack number on bonus waves";
  GameSettings::GameMode = e_GameMode::Campaign;
  const std::string campaign = Wave::WaveInfoText();
  EXPECT_NE(campaign.find("Include Special, Max Coins, Total Coins\n"), std::string::npos);
  // Wave 1: three ME109s at one bond each; wave 2 four F1M2s at one each.
  EXPECT_NE(campaign.find(", 3, 3\n2, "), std::string::npos);
  EXPECT_NE(campaign.find(", 4, 7\n3, "), std::string::npos);
  GameSettings::GameMode = e_GameMode::Arcade;
}

TEST_F(WaveRulesTest, CampaignExistsOnlyWithASavedWaveNumber) {
  ASSERT_NE(GameSettings::Instance(), nullptr);  // builds the save settings
  const engine::StorageSettings& settings = GameSettings::EncryptedSaveSettings;
  engine::TaggedFile::Delete("SaveGameCampaign", settings);
  EXPECT_FALSE(Campaign::Exists());
  {
    engine::TaggedFileWriter writer("SaveGameCampaign", settings);
    writer.Write("Health", 3);
    ASSERT_TRUE(static_cast<bool>(writer.Save(engine::TaggedFileWriter::e_SaveMode::Replace)));
  }
  EXPECT_FALSE(Campaign::Exists()) << "a save without a wave number cannot be continued";
  {
    engine::TaggedFileWriter writer("SaveGameCampaign", settings);
    writer.Write("WaveNumber", 6);
    ASSERT_TRUE(static_cast<bool>(writer.Save()));
  }
  EXPECT_TRUE(Campaign::Exists());
  // A damaged file reads as no campaign.
  ASSERT_TRUE(static_cast<bool>(engine::TaggedFile::WriteBytes("SaveGameCampaign", engine::TaggedFile::e_Kind::File,
                                                               settings, "not a save file")));
  EXPECT_FALSE(Campaign::Exists());
  engine::TaggedFile::Delete("SaveGameCampaign", settings);
}

}  // namespace
