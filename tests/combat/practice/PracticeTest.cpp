// The practice rules on the shipped aircraft table and plane templates: the launch adjustment
// by the speed and armour settings, the choice of planes, the handlers subscribed once however
// many practice games a run starts, and the tip timer's growing gaps on the manual clock.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <set>
#include <string>
#include <vector>

#include "combat/waves/WavesFixture.h"

namespace {

using waves_test::WavesTest;

class PracticeTest : public WavesTest {
 protected:
  PracticeTest() {
    Player::Health(100);
    GameSettings::GameMode = e_GameMode::Practice;
    GameState::State(e_GameState::InCombat);
    settings = GameSettings::Instance();
    settings->m_practicePlaneSpeedMult = 1.0f;
    settings->m_practicePlaneArmorMult = 1.0f;
    settings->m_practiceSkipPlanes.clear();
    LoadSpawnBoxes();
    m_launchToken = Wave::OnPlaneLaunched.Subscribe([this](EnemyPlane* plane) { launched.push_back(plane); });
  }
  ~PracticeTest() override { Wave::OnPlaneLaunched.Unsubscribe(m_launchToken); }

  // The practice wave as a practice game starts it: set-up, then the endless wave.
  std::shared_ptr<Wave> StartPractice() {
    Practice::Init();
    EnemyPlaneMgr::WaveNumber(1);
    EnemyPlaneMgr::Instance()->CreatePool();
    auto wave = std::make_shared<Wave>(1);
    EnemyPlaneMgr::CurrentWave(wave);
    wave->CreateBonusStartPoints();
    return wave;
  }
  // Launches one plane and sends it back to the pool, as a plane shot down before the next.
  EnemyPlane* LaunchOne(Wave& wave) {
    const std::size_t before = launched.size();
    wave.LaunchPlane();
    if (launched.size() == before) return nullptr;
    EnemyPlane* plane = launched.back();
    m_launchedModels.push_back(plane->m_prefabName);
    return plane;
  }
  static void Despawn(EnemyPlane* plane) {
    if (plane && plane->State() != EnemyPlane::e_state::despawned) plane->DespawnPlane();
  }
  // The seconds of game time at which each "Waiting n seconds" tip line was logged.
  static std::vector<std::string> TipWaits(const test::LogCapture& log) {
    std::vector<std::string> waits;
    for (const std::string& m : log.Messages()) {
      if (m.find("before showing tip") != std::string::npos) waits.push_back(m);
    }
    return waits;
  }

  GameSettings* settings = nullptr;
  std::vector<EnemyPlane*> launched;
  std::vector<std::string> m_launchedModels;
  engine::EventToken m_launchToken = 0;
};

TEST_F(PracticeTest, TheArmourSettingGivesWholeHitPointsAndNeverLessThanOne) {
  struct Case {
    float armour;
    int hitPoints;
    float health;
  };
  const Case cases[] = {{0.1f, 5, 1.0f}, {0.5f, 3, 1.0f}, {1.0f, 5, 5.0f}, {2.5f, 3, 7.0f}, {0.3f, 10, 3.0f}};
  const std::string first = Practice::AvailablePrefabNames().front();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.armour);
    Row(first)->HitPoints = c.hitPoints;
    settings->m_practicePlaneArmorMult = c.armour;
    // With nothing switched off the first plane of a practice wave is always the first template.
    auto wave = StartPractice();
    EnemyPlane* plane = LaunchOne(*wave);
    ASSERT_NE(plane, nullptr);
    ASSERT_EQ(plane->m_prefabName, first);
    EXPECT_EQ(plane->m_health, c.health);
    Despawn(plane);
  }
}

// Each pooled plane is launched again and again: the setting must not compound.
TEST_F(PracticeTest, TheSpeedSettingScalesEnginePowerButNotTopSpeedAtEveryLaunchOfAPooledPlane) {
  auto wave = StartPractice();
  settings->m_practicePlaneSpeedMult = 2.0f;
  for (int i = 0; i < 20; ++i) {
    EnemyPlane* plane = LaunchOne(*wave);
    ASSERT_NE(plane, nullptr);
    const AirplaneSpec* row = Row(plane->m_prefabName);
    ASSERT_NE(row, nullptr);
    EXPECT_FLOAT_EQ(plane->Spec().EnginePower, 2.0f * row->EnginePower) << plane->m_prefabName;
    EXPECT_FLOAT_EQ(plane->Spec().MaxSpeed, row->MaxSpeed) << plane->m_prefabName;
    EXPECT_FLOAT_EQ(row->EnginePower, m_savedSpecs[static_cast<std::size_t>(row - AirplaneSpec::s_specs.data())].EnginePower)
        << "the table row is not changed";
    Despawn(plane);
  }
}

TEST_F(PracticeTest, TheFirstPlaneIsTheFirstTemplateAndEveryTemplateCanComeFromThe14thOn) {
  const std::vector<std::string> available = Practice::AvailablePrefabNames();
  ASSERT_LE(available.size(), 14u) << "k reaches the whole list only at plane 14";
  for (int game = 0; game < 5; ++game) {
    auto wave = StartPractice();
    EnemyPlane* plane = LaunchOne(*wave);
    ASSERT_NE(plane, nullptr);
    EXPECT_EQ(plane->m_prefabName, available.front());
    Despawn(plane);
  }
  std::set<std::string> late;
  for (int i = 0; i < 400; ++i) {
    auto prefab = Practice::GetPlanePrefab(14 + i % 20);
    ASSERT_NE(prefab, nullptr);
    late.insert(prefab->Path());
  }
  EXPECT_EQ(late.size(), available.size()) << "from plane 14 on every template can come";
}

TEST_F(PracticeTest, TwoPlanesLeftOnAlternateInListOrderAndTheSecondGameStartsFromTheFirst) {
  const std::vector<std::string> available = Practice::AvailablePrefabNames();
  ASSERT_GE(available.size(), 4u);
  const std::string a = available[1];
  const std::string b = available[3];
  for (const std::string& name : available) {
    if (name != a && name != b) settings->m_practiceSkipPlanes.push_back(name);
  }
  for (int game = 0; game < 2; ++game) {
    SCOPED_TRACE(game);
    m_launchedModels.clear();
    auto wave = StartPractice();
    // The first game stops after an odd number of planes, so the second must start over.
    for (int i = 0; i < 5; ++i) Despawn(LaunchOne(*wave));
    EXPECT_EQ(m_launchedModels, (std::vector<std::string>{a, b, a, b, a}));
  }
}

TEST_F(PracticeTest, HandlersAreSubscribedOnceAndTheGameEndRemovesTheLaunchAdjustment) {
  settings->m_practicePlaneSpeedMult = 2.0f;
  test::LogCapture log(engine::LogType::Log);
  Practice::Init();
  Practice::Init();
  auto wave = StartPractice();  // a third set-up
  EnemyPlane* plane = LaunchOne(*wave);
  ASSERT_NE(plane, nullptr);
  EXPECT_FLOAT_EQ(plane->Spec().EnginePower, 2.0f * Row(plane->m_prefabName)->EnginePower)
      << "engine power doubled once, not once per set-up";
  Despawn(plane);

  GameState::OnGameEnded.Raise();
  int ends = 0;
  for (const std::string& m : log.Messages()) ends += m == "Practice Mode.GameEndHandler()" ? 1 : 0;
  EXPECT_EQ(ends, 1) << "one end handler, however many set-ups";
  EXPECT_FALSE(Practice::LaunchHandlerSubscribed());
  EXPECT_FALSE(Practice::TipTimerRunning());
  settings->m_practicePlaneSpeedMult = 3.0f;
  const int counted = Practice::s_planeCount;
  plane = LaunchOne(*wave);
  ASSERT_NE(plane, nullptr);
  EXPECT_NE(plane->Spec().EnginePower, 3.0f * Row(plane->m_prefabName)->EnginePower) << "no adjustment after the end";
  EXPECT_EQ(Practice::s_planeCount, counted);
  Despawn(plane);

  // The end handler stays: a later game of another mode logs its end too.
  GameSettings::GameMode = e_GameMode::Arcade;
  GameState::OnGameEnded.Raise();
  ends = 0;
  for (const std::string& m : log.Messages()) ends += m == "Practice Mode.GameEndHandler()" ? 1 : 0;
  EXPECT_EQ(ends, 2);
}

TEST_F(PracticeTest, TipsCome30ThenEachGap10SecondsLongerAndASecondGameStartsAgainAt30) {
  test::LogCapture log(engine::LogType::Log);
  // From the first tip: the stored number is shared with whatever ran before, and near the end of
  // the list it would wrap round during the test.
  Player::TipNum(1);
  const int tip = Player::TipNum();
  GameSettings::s_showTips = true;
  Practice::Init();
  Step(1);
  ASSERT_TRUE(Practice::TipTimerRunning());
  // Gaps 30, 40, 50: tips at 30, 70 and 120 s.
  const struct {
    double at;
    float next;
  } marks[] = {{29.9, 30.0f}, {30.1, 40.0f}, {69.9, 40.0f}, {70.1, 50.0f}, {119.9, 50.0f}, {120.1, 60.0f}};
  double now = 0.0;
  for (const auto& mark : marks) {
    Step(static_cast<int>(std::lround((mark.at - now) / 0.02)));
    now = mark.at;
    EXPECT_FLOAT_EQ(Practice::s_timeBetweenTips, mark.next) << "at " << mark.at << " s";
  }
  EXPECT_EQ(TipWaits(log), (std::vector<std::string>{"Waiting 30 seconds before showing tip",
                                                     "Waiting 40 seconds before showing tip",
                                                     "Waiting 50 seconds before showing tip",
                                                     "Waiting 60 seconds before showing tip"}));
  EXPECT_GE(Player::TipNum(), tip) << "the tip number never goes back";

  // A pause freezes the timer: tips wait in game time.
  engine::Time::SetTimeScale(0.0f);
  Step(5000);
  engine::Time::SetTimeScale(1.0f);
  EXPECT_FLOAT_EQ(Practice::s_timeBetweenTips, 60.0f);

  // The second practice game of the run starts over at 30 s.
  GameState::OnGameEnded.Raise();
  Practice::Init();
  Step(static_cast<int>(29.9 / 0.02));
  EXPECT_FLOAT_EQ(Practice::s_timeBetweenTips, 30.0f);
  Step(10);
  EXPECT_FLOAT_EQ(Practice::s_timeBetweenTips, 40.0f);
}

TEST_F(PracticeTest, LoadingTheTemplateListDuringAGameKeepsTheTipTimerAndTheHandlers) {
  Practice::Init();
  Step(static_cast<int>(20.0 / 0.02));
  // A set-up screen opened with the list forgotten loads it again, and only that.
  Practice::ClearPlanePrefabs();
  ASSERT_FALSE(Practice::PrefabsLoaded());
  Practice::LoadPlanePrefabs();
  EXPECT_TRUE(Practice::PrefabsLoaded());
  EXPECT_EQ(Practice::PlanePrefabs().size(), Practice::AvailablePrefabNames().size());
  Step(static_cast<int>(10.2 / 0.02));
  EXPECT_FLOAT_EQ(Practice::s_timeBetweenTips, 40.0f) << "the first tip still came 30 s after the set-up";
  EXPECT_TRUE(Practice::LaunchHandlerSubscribed());
}

TEST_F(PracticeTest, PlaneListsHoldEveryFighterAndFlyingBombRowInTableOrder) {
  const std::vector<AirplaneSpec> specs = Practice::AllPlaneSpecs();
  const std::vector<std::string> names = Practice::AllPrefabNames();
  ASSERT_EQ(specs.size(), names.size());
  std::vector<std::string> expected;
  for (const AirplaneSpec& spec : AirplaneSpec::Specs()) {
    if (spec.Class == EnemyPlane::e_Class::Fighter || spec.Class == EnemyPlane::e_Class::Drone) {
      expected.push_back(spec.PrefabName);
    }
  }
  EXPECT_EQ(names, expected);
  for (const std::string& name : Practice::AvailablePrefabNames()) {
    EXPECT_NE(std::find(names.begin(), names.end(), name), names.end()) << name << " is launchable but not listed";
  }
}

}  // namespace
