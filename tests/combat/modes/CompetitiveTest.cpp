// The competitive and blitz rules on the shipped scene "Competitive": the launch gaps of a match
// at the defaults and under the difficulty scaling, the plane queue with its boss, the par time
// and the time bonus, the launch handler, the rule table with damaged and hostile values, and
// the random draws every mode uses.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <set>
#include <string>

#include "../waves/WavesFixture.h"
#include "combat/Competitive.h"
#include "combat/Gun.h"
#include "combat/Scorecard.h"
#include "engine/core/Log.h"
#include "engine/i18n/TextFormat.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneManager.h"

namespace {

using waves_test::WavesTest;
using T = Wave::e_waveType;
using Rules = Competitive::MatchRules;

class CompetitiveTest : public WavesTest {
 protected:
  CompetitiveTest() {
    LoadExpansionPacks();
    GameSettings::GameMode = e_GameMode::Competitive;
    LoadMatchScene();
  }
  ~CompetitiveTest() override { GameSettings::GameMode = e_GameMode::Arcade; }

  // The shipped match scene, fresh: every value as the scene sets it.
  void LoadMatchScene() {
    engine::SceneManager& scenes = engine::SceneManager::Current();
    if (engine::Scene* old = scenes.GetSceneByName(Competitive::c_SceneName)) scenes.UnloadSceneNow(*old);
    ASSERT_NE(scenes.LoadScene(Competitive::c_SceneName, engine::LoadSceneMode::Additive), nullptr);
    match = Competitive::Instance();
    ASSERT_NE(match, nullptr);
  }

  // The launch gap before plane i as the competitive wave waits it.
  static float Gap(int i) {
    return Wave::GetPlaneDelayTime(i, Competitive::PlaneCount(), Wave::GetTimeBetweenPlanes(1, T::Competitive));
  }

  Competitive* match = nullptr;
};

TEST_F(CompetitiveTest, AtTheDefaultsTheGapsShrinkBySixthsAndTheBossFollowsFiveSecondsLater) {
  ASSERT_EQ(Competitive::PlaneCount(), 25);
  EXPECT_FLOAT_EQ(Gap(1), 0.0f);
  EXPECT_NEAR(Gap(2), 6.0f - 4.0f / 24.0f, 1e-4f);  // 5.833 s after plane 1
  for (int i = 3; i <= 24; ++i) EXPECT_NEAR(Gap(i - 1) - Gap(i), 1.0f / 6.0f, 1e-4f) << "plane " << i;
  EXPECT_NEAR(Gap(24), 2.1667f, 1e-4f);
  EXPECT_FLOAT_EQ(Gap(25), 5.0f) << "the boss";
}

TEST_F(CompetitiveTest, DifficultyScalesSpeedGapsQuickLaunchAndPlaneCount) {
  struct Case {
    int difficulty;
    float speed, endGap, startGap, quickLaunch;
    int planes;
  };
  const Case cases[] = {
      {10, 2.0f, 1.0f, 3.0f, 0.0f, 45},                                   // gaps of 0 raised to the floors (1, 3)
      {1, 0.2f, 3.6f, 10.8f, 1.8f, 9},  {5, 1.0f, 2.0f, 6.0f, 1.0f, 25},  // neutral
      {99, 2.0f, 1.0f, 3.0f, 0.0f, 45},                                   // held to 10
      {-7, 0.0f, 4.0f, 12.0f, 2.0f, 5},                                   // held to 0
  };
  for (const Case& c : cases) {
    SCOPED_TRACE("difficulty " + std::to_string(c.difficulty));
    LoadMatchScene();
    ASSERT_TRUE(Competitive::ParseMatchRules({{"vazuva_difficulty", std::to_string(c.difficulty)}}));
    EXPECT_NEAR(match->m_speedMult, c.speed, 1e-5f);
    EXPECT_NEAR(Competitive::TimeBetweenPlanes().x, c.endGap, 1e-5f);
    EXPECT_NEAR(Competitive::TimeBetweenPlanes().y, c.startGap, 1e-5f);
    EXPECT_NEAR(Competitive::QuickLaunchTime(), c.quickLaunch, 1e-5f);
    EXPECT_EQ(Competitive::PlaneCount(), c.planes);
  }
}

TEST_F(CompetitiveTest, TheQueueStartsWithALightFighterEndsWithTheBossAndSetsThePar) {
  const std::set<std::string> light = {match->m_planePrefabs[0].Path(), match->m_planePrefabs[1].Path()};
  for (std::uint32_t seed : {1u, 7u, 1944u}) {
    engine::Random::InitState(seed);
    ASSERT_TRUE(Competitive::Init());
    ASSERT_EQ(Competitive::planeQueue.size(), 25u);
    EXPECT_TRUE(light.count(Competitive::GetPlanePrefab(1)->Path())) << "light share 100 at the first plane";
    // No light fighter is left by the plane before the boss (share 0).
    EXPECT_FALSE(light.count(Competitive::GetPlanePrefab(24)->Path()));
    EXPECT_EQ(Competitive::GetPlanePrefab(25)->Path(), match->m_bossPrefab.Path());
    EXPECT_EQ(Competitive::GetPlanePrefab(0), nullptr);
    EXPECT_EQ(Competitive::GetPlanePrefab(26), nullptr);
  }
  // The speeds are the rows' top speeds, queue order; the par time the latest pass plus 60 s.
  float sum = 0.0f;
  float par = 0.0f;
  for (int i = 1; i <= 25; ++i) {
    EnemyPlane* info = Wave::GetPlaneInfo(Competitive::GetPlanePrefab(i));
    ASSERT_NE(info, nullptr);
    EXPECT_FLOAT_EQ(Competitive::maxSpeeds[static_cast<std::size_t>(i - 1)], info->Spec().MaxSpeed);
    sum += Gap(i);
    par = std::max(par, sum + info->m_passTime);
  }
  EXPECT_NEAR(sum, 97.0f, 1e-3f) << "92 s of shrinking gaps and the boss's 5";
  EXPECT_NEAR(Competitive::parTime, par + 60.0f, 1e-3f);

  // A match of one plane is the boss alone.
  match->m_planeCount = 1;
  ASSERT_TRUE(Competitive::Init());
  ASSERT_EQ(Competitive::planeQueue.size(), 1u);
  EXPECT_EQ(Competitive::GetPlanePrefab(1)->Path(), match->m_bossPrefab.Path());
}

// The tournament edition's debug table: every match plane in launch order with its gap, then
// the par; a one-plane match gives its plane the first gap instead of dividing by nothing.
TEST_F(CompetitiveTest, TheDebugMatchTableListsEveryPlaneWithItsGapAndThePar) {
  ASSERT_TRUE(Competitive::Init());
  const std::string text = Wave::CompetitiveInfoText();
  EXPECT_EQ(text.rfind("Plane #, Plane Type, Time Between planes\n", 0), 0u);
  EXPECT_EQ(std::count(text.begin(), text.end(), '\n'), 1 + 25 + 2);
  const std::string boss = Wave::GetPlaneInfo(Competitive::GetPlanePrefab(25))->Spec().Name;
  const engine::Vector2 gaps = Wave::GetTimeBetweenPlanes(0, T::Competitive);
  EXPECT_NE(text.find("\n25, " + boss + ", " + engine::TextFormat::Format("{0}", {gaps.y}) + "\n"), std::string::npos)
      << text;
  EXPECT_NE(text.find("\nPar Time: " + engine::TextFormat::Format("{0}", {Competitive::parTime}) + "\n"),
            std::string::npos);

  match->m_planeCount = 1;
  ASSERT_TRUE(Competitive::Init());
  const std::string one = Wave::CompetitiveInfoText();
  EXPECT_NE(one.find("\n1, " + boss + ", " + engine::TextFormat::Format("{0}", {gaps.x}) + "\n"), std::string::npos)
      << one;
  EXPECT_EQ(one.find("NaN"), std::string::npos);
}

TEST_F(CompetitiveTest, TheTimeBonusPaysEachSecondUnderParAndRoundsHalvesToEven) {
  struct Case {
    float duration, pointsPerSecond;
    int bonus;
  };
  const Case cases[] = {
      {100.0f, 1.0f, 60}, {100.0f, 250.0f, 15000},  // 60 s under a par of 160
      {170.0f, 1.0f, 0},  {160.0f, 1.0f, 0},        // slower than par, or just on it
      {159.5f, 1.0f, 0},  {158.5f, 1.0f, 2},        // 0.5 to 0, 1.5 to 2
      {0.0f, 1.0f, 0},                              // a wave that never finished
  };
  auto wave = std::make_shared<Wave>(1);
  EnemyPlaneMgr::CurrentWave(wave);
  for (const Case& c : cases) {
    Competitive::parTime = 160.0f;
    wave->m_duration = c.duration;
    match->m_pointsPerSecond = c.pointsPerSecond;
    EXPECT_EQ(Competitive::CalculateTimeBonus(), c.bonus) << c.duration << " s at " << c.pointsPerSecond;
  }
  EnemyPlaneMgr::CurrentWave(nullptr);
}

// The handler is subscribed once however often the scene is asked for, changes the launched plane
// in competitive and blitz games only, and gives the boss its own health.
TEST_F(CompetitiveTest, TheLaunchHandlerIsSubscribedOnceAndActsOnlyInMatches) {
  Player::Health(100);
  GameState::State(e_GameState::InCombat);
  const std::size_t before = Wave::OnPlaneLaunched.SubscriberCount();
  Competitive::Load();
  Competitive::Load();
  Step(3);
  EXPECT_EQ(Wave::OnPlaneLaunched.SubscriberCount(), before + 1);
  Competitive::Load();
  Step(3);
  EXPECT_EQ(Wave::OnPlaneLaunched.SubscriberCount(), before + 1);

  ASSERT_TRUE(Competitive::ParseMatchRules({{"vazuva_difficulty", "10"}}));
  ASSERT_TRUE(Competitive::Init());
  LoadSpawnBoxes();
  EnemyPlaneMgr::WaveNumber(1);
  EnemyPlaneMgr::Instance()->CreatePool();
  auto wave = std::make_shared<Wave>(1);
  EnemyPlaneMgr::CurrentWave(wave);
  struct Case {
    e_GameMode mode;
    bool scaled;
  };
  for (const Case c :
       {Case{e_GameMode::Competitive, true}, Case{e_GameMode::Blitz, true}, Case{e_GameMode::Arcade, false}}) {
    GameSettings::GameMode = c.mode;
    wave->LaunchPlane();
    ASSERT_FALSE(wave->m_planes.empty());
    EnemyPlane* plane = wave->m_planes.back().Get();
    ASSERT_NE(plane, nullptr);
    const float row = AirplaneSpec::Get(plane->m_prefabName)->MaxSpeed;
    EXPECT_FLOAT_EQ(plane->Spec().MaxSpeed, c.scaled ? 2.0f * row : row) << static_cast<int>(c.mode);
  }
  // The last plane of the match is the boss, with the boss's health.
  GameSettings::GameMode = e_GameMode::Competitive;
  match->m_bossHitPoints = 321;
  EnemyPlane* boss = nullptr;
  while (wave->m_launchedPlanes < Competitive::PlaneCount()) {
    wave->LaunchPlane();
    boss = wave->m_planes.back().Get();
  }
  ASSERT_NE(boss, nullptr);
  EXPECT_EQ(boss->m_index, 45);
  EXPECT_EQ(boss->m_prefabName, "JU88");
  EXPECT_FLOAT_EQ(boss->m_health, 321.0f);
  wave->Abort();
  EnemyPlaneMgr::CurrentWave(nullptr);
}

// Outside input: each value that is missing, unreadable or out of range keeps the value in force,
// with a warning; none is taken as 0.
TEST_F(CompetitiveTest, DamagedRuleValuesKeepTheValueInForce) {
  Gun* gun = engine::GameObject::Create("PlayerGun")->AddComponent<Gun>();
  ASSERT_NE(gun, nullptr);
  Gun::HeatRate(6.0f);
  struct Case {
    const char* key;
    const char* value;
  };
  const Case cases[] = {
      {"gun_heat_rate", "0"},
      {"gun_heat_rate", "-2"},
      {"gun_heat_rate", "nan"},
      {"gun_heat_rate", "inf"},
      {"gun_heat_rate", "1e40"},
      {"gun_heat_rate", "fast"},
      {"total_planes", "0"},
      {"total_planes", "-4"},
      {"total_planes", "100000000"},
      {"total_planes", "2.5"},
      {"quick_launch_time", ""},
      {"quick_launch_time", "-1"},
      {"time_between_launches", "2"},
      {"time_between_launches", "2;6"},
      {"time_between_launches", ",6"},
      {"time_between_launches", "2,x"},
      {"time_between_launches", "-1,6"},
      {"light_fighter_amount", "100"},
      {"light_fighter_amount", "50,500"},
      {"hit_bonus", "1e3"},
      {"kill_bonus", "99999999999"},
      {"time_bonus", "NaN"},
      {"location", "99"},
      {"location", "-1"},
      {"vazuva_difficulty", "hard"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.key) + " = \"" + c.value + "\"");
    LoadMatchScene();
    test::LogCapture warnings;
    ASSERT_TRUE(Competitive::ParseMatchRules({{c.key, c.value}}));
    EXPECT_FALSE(warnings.Messages().empty()) << "refused quietly";
    EXPECT_FLOAT_EQ(Gun::HeatRate(), 6.0f);
    EXPECT_EQ(Competitive::PlaneCount(), 25);
    EXPECT_FLOAT_EQ(Competitive::QuickLaunchTime(), 1.0f);
    EXPECT_EQ(Competitive::TimeBetweenPlanes(), engine::Vector2(2.0f, 6.0f));
    EXPECT_EQ(match->m_lightPercent, engine::Vector2(100.0f, 0.0f));
    EXPECT_EQ(Competitive::PointsPerHit(), 1);
    EXPECT_EQ(Competitive::PointsPerKill(), 10000);
    EXPECT_FLOAT_EQ(Competitive::PointsPerSecond(), 1.0f);
    EXPECT_EQ(match->m_location, 0);
    EXPECT_EQ(match->m_difficulty, 5);
  }
  // An empty table changes nothing either, and a value of 0 for a count is never taken.
  LoadMatchScene();
  ASSERT_TRUE(Competitive::ParseMatchRules({}));
  EXPECT_EQ(Competitive::PlaneCount(), 25);
  EXPECT_FLOAT_EQ(Gun::HeatRate(), 6.0f);
  // A long text is refused unread.
  ASSERT_TRUE(Competitive::ParseMatchRules({{"total_planes", std::string(100000, '7')}}));
  EXPECT_EQ(Competitive::PlaneCount(), 25);
  // The plane count stays at least 1 under the lowest difficulty.
  ASSERT_TRUE(Competitive::ParseMatchRules({{"total_planes", "3"}, {"vazuva_difficulty", "0"}}));
  EXPECT_EQ(Competitive::PlaneCount(), 1);
}

TEST_F(CompetitiveTest, AWholeTableIsAppliedAndItsLocationIsTheMatchWorld) {
  Gun* gun = engine::GameObject::Create("PlayerGun")->AddComponent<Gun>();
  ASSERT_NE(gun, nullptr);
  const Rules rules = {
      {"location", "2"},
      {"toggle_aim_assist", "1"},
      {"gun_heat_rate", "4.5"},
      {"total_planes", "12"},
      {"quick_launch_time", "0.5"},
      {"time_between_launches", " 1.5 , 4 "},
      {"light_fighter_amount", "80,20"},
      {"hit_bonus", "3"},
      {"critical_bonus", "250"},
      {"kill_bonus", "5000"},
      {"time_bonus", "2.5"},
  };
  ASSERT_TRUE(Competitive::ParseMatchRules(rules));
  EXPECT_FLOAT_EQ(Gun::HeatRate(), 4.5f);
  EXPECT_EQ(Competitive::PlaneCount(), 12);
  EXPECT_FLOAT_EQ(Competitive::QuickLaunchTime(), 0.5f);
  EXPECT_EQ(Competitive::TimeBetweenPlanes(), engine::Vector2(1.5f, 4.0f));
  EXPECT_EQ(match->m_lightPercent, engine::Vector2(80.0f, 20.0f));
  EXPECT_EQ(Competitive::PointsPerHit(), 3);
  EXPECT_EQ(Competitive::PointsPerCritHit(), 250);
  EXPECT_EQ(Competitive::PointsPerKill(), 5000);
  EXPECT_FLOAT_EQ(Competitive::PointsPerSecond(), 2.5f);
  EXPECT_EQ(match->m_difficulty, 5) << "no difficulty in the table: none applied";
  EXPECT_EQ(Competitive::GetWorldName(), World::IndexToName(2));
  // The table the blitz and development games build reads back as the same match.
  const Rules built = Competitive::DefaultMatchRules();
  EXPECT_EQ(built.at("time_between_launches"), "2,6");
  EXPECT_EQ(built.at("total_planes"), "25");
  EXPECT_EQ(built.at("gun_heat_rate"), "4.5");

  // Location 0 is one of the first four worlds at random.
  match->m_location = 0;
  std::set<std::string> drawn;
  for (int i = 0; i < 200; ++i) drawn.insert(Competitive::GetWorldName());
  EXPECT_EQ(drawn, (std::set<std::string>{World::IndexToName(0), World::IndexToName(1), World::IndexToName(2),
                                          World::IndexToName(3)}));
  // A location the world list no longer holds (set in the scene) flies a random world.
  match->m_location = 40;
  EXPECT_EQ(drawn.count(Competitive::GetWorldName()), 1u);
}

TEST_F(CompetitiveTest, RulesAfterInitRebuildTheQueueAndTooFewTemplatesAreRefused) {
  ASSERT_TRUE(Competitive::Init());
  ASSERT_TRUE(Competitive::ParseMatchRules({{"total_planes", "40"}}));
  ASSERT_EQ(Competitive::planeQueue.size(), 40u);
  ASSERT_EQ(Competitive::maxSpeeds.size(), 40u);
  EXPECT_EQ(Competitive::GetPlanePrefab(40)->Path(), match->m_bossPrefab.Path());
  EXPECT_EQ(Competitive::GetPlanePrefab(41), nullptr);
  ASSERT_TRUE(Competitive::ParseMatchRules({{"total_planes", "6"}}));
  EXPECT_EQ(Competitive::planeQueue.size(), 6u);

  // Two templates: Random(2, 1) would read past them.
  match->m_planePrefabs.resize(2);
  test::LogCapture errors(engine::LogType::Error);
  EXPECT_FALSE(Competitive::Init());
  EXPECT_TRUE(Competitive::planeQueue.empty());
  EXPECT_TRUE(errors.Contains("three plane templates"));
  EXPECT_EQ(Competitive::GetPlanePrefab(1), nullptr);
  // A template that names no file counts as missing.
  LoadMatchScene();
  match->m_planePrefabs[2] = engine::TemplateRef("Planes/NoSuchPlane");
  EXPECT_FALSE(Competitive::Init());
}

TEST_F(CompetitiveTest, ParseVector2NeedsTwoFiniteParts) {
  EXPECT_EQ(Competitive::ParseVector2("2,6"), engine::Vector2(2.0f, 6.0f));
  EXPECT_EQ(Competitive::ParseVector2("  0.5 ,  7 "), engine::Vector2(0.5f, 7.0f));
  for (const char* bad : {"", "2", ",", "2,", ",6", "a,b", "2,6,8", "nan,1", "1,inf"}) {
    EXPECT_FALSE(Competitive::ParseVector2(bad).has_value()) << "\"" << bad << "\"";
  }
}

TEST_F(CompetitiveTest, RandomIncludesBothEndsAndRollsAreCertainAtTheEnds) {
  std::set<int> seen;
  for (int i = 0; i < 2000; ++i) {
    const int value = Competitive::Random(0, 3);
    ASSERT_GE(value, 0);
    ASSERT_LE(value, 3);
    seen.insert(value);
    ASSERT_TRUE(Competitive::Roll(100));
    ASSERT_FALSE(Competitive::Roll(0));
  }
  EXPECT_EQ(seen.size(), 4u);
  EXPECT_EQ(Competitive::Random(5, 5), 5);
  int heads = 0;
  for (int i = 0; i < 4000; ++i) heads += Competitive::CoinFlip() ? 1 : 0;
  EXPECT_NEAR(heads, 2000, 200);
}

}  // namespace
