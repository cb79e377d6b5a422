// The enemy manager and wave launching: plane lists and templates, the spawn boxes, launch gaps
// on the manual clock, the bonus grid, launch set-up, abort, and the debounced end-of-wave check.
#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <string>
#include <vector>

#include "WavesFixture.h"
#include "engine/core/SpawnPool.h"
#include "engine/physics/BoxCollider.h"

namespace {

using waves_test::WavesTest;

class WaveLaunchTest : public WavesTest {
 protected:
  WaveLaunchTest() {
    Player::Health(100);
    GameState::State(e_GameState::InCombat);
  }

  // A wave of that number as world loading makes it: the pool ready, the number current.
  static std::shared_ptr<Wave> MakeWave(int number) {
    EnemyPlaneMgr::WaveNumber(number);
    EnemyPlaneMgr::Instance()->CreatePool();
    auto wave = std::make_shared<Wave>(number);
    EnemyPlaneMgr::CurrentWave(wave);
    return wave;
  }
  static double Now() { return engine::Time::TimeAsDouble(); }
};

TEST_F(WaveLaunchTest, PlaneListsFollowTheTableThenThePacks) {
  const std::vector<std::string> stockFighters = {"ME109", "FW190",  "BF110", "ME262", "JU88",
                                                  "A6M2b", "Ju87B1", "F1M2",  "A6M2N", "B5N1"};
  EnemyPlaneMgr::s_includeExpansionPlanes = false;
  EXPECT_EQ(EnemyPlaneMgr::FighterPrefabNames(), stockFighters);
  EXPECT_EQ(EnemyPlaneMgr::GetPrefabNames().size(), 15u);
  EXPECT_EQ(EnemyPlaneMgr::SpecialPrefabNames(), std::vector<std::string>{"V2"});
  EnemyPlaneMgr::s_includeExpansionPlanes = true;
  LoadExpansionPacks();
  std::vector<std::string> withPack = stockFighters;
  withPack.insert(withPack.end(), {"MC202", "CR42"});
  EXPECT_EQ(EnemyPlaneMgr::FighterPrefabNames(), withPack);
  EXPECT_EQ(EnemyPlaneMgr::BomberPrefabNames(), (std::vector<std::string>{"HE111", "G4M", "SM79", "BR20"}));
  EXPECT_EQ(EnemyPlaneMgr::GetPrefabNames().size(), 19u);
  // Practice flies the fighters, then the flying bombs.
  std::vector<std::string> practice = withPack;
  practice.push_back("V1");
  EXPECT_EQ(Practice::AvailablePrefabNames(), practice);
}

TEST_F(WaveLaunchTest, MissingTemplateGivesNoneAndAnError) {
  test::LogCapture log(engine::LogType::Error);
  EXPECT_EQ(EnemyPlaneMgr::LoadPrefab("NoSuchPlane"), nullptr);
  EXPECT_TRUE(log.Contains("Failed to load prefab for plane NoSuchPlane"));
  EXPECT_NE(EnemyPlaneMgr::LoadPrefab("ME109"), nullptr);
  // A wave whose template is missing skips its planes with a message, and never crashes.
  auto wave = MakeWave(1);
  wave->m_planePrefab = nullptr;
  wave->LaunchPlane();
  EXPECT_TRUE(wave->m_planes.empty());
  EXPECT_TRUE(log.Contains("no template for plane # 1"));
  // A template whose model has no row in the aircraft table: the plane is skipped and back in
  // the pool, not flown with zero health and zero power.
  std::erase_if(AirplaneSpec::s_specs, [](const AirplaneSpec& spec) { return spec.PrefabName == "ME109"; });
  wave->m_planePrefab = EnemyPlaneMgr::LoadPrefab("ME109");
  wave->LaunchPlane();
  EXPECT_TRUE(wave->m_planes.empty());
  EXPECT_TRUE(log.Contains("no aircraft-table row for ME109"));
  EXPECT_EQ(EnemyPlaneMgr::Pool()->SpawnedCount(), 0u);
}

TEST_F(WaveLaunchTest, ShippedSpawnBoxesHoldEveryKindAndPointsFallInside) {
  LoadSpawnBoxes();
  ASSERT_NE(EnemyPlaneMgr::StartBox(), nullptr);
  EXPECT_GE(EnemyPlaneMgr::AttackBoxes().size(), 2u);
  EXPECT_FALSE(EnemyPlaneMgr::EndBoxes().empty());
  EXPECT_FALSE(EnemyPlaneMgr::BomberEndBoxes().empty());
  EXPECT_FALSE(EnemyPlaneMgr::SpecialSpawnBoxes().empty());
  const engine::Bounds start = EnemyPlaneMgr::StartBox()->GetBounds();
  EXPECT_LE(start.Max().z, 5000.0f);
  EXPECT_GT(start.Min().z, static_cast<float>(EnemyPlane::AttackDistance));
  for (int i = 0; i < 200; ++i) {
    const engine::Vector3 p = EnemyPlaneMgr::GetPointInBox(*EnemyPlaneMgr::StartBox());
    ASSERT_TRUE(p.x >= start.Min().x && p.x <= start.Max().x && p.y >= start.Min().y && p.y <= start.Max().y &&
                p.z >= start.Min().z && p.z <= start.Max().z);
  }
  // The array form reaches every box, the last one included.
  std::set<float> sides;
  for (int i = 0; i < 200; ++i)
    sides.insert(EnemyPlaneMgr::GetPointInBox(EnemyPlaneMgr::AttackBoxes()).x < 0 ? -1.0f : 1.0f);
  EXPECT_EQ(sides.size(), 2u);
  // No boxes at all: a warning and the origin, not an index out of range.
  test::LogCapture log;
  EXPECT_EQ(EnemyPlaneMgr::GetPointInBox(std::vector<engine::Ref<engine::BoxCollider>>{}), engine::Vector3::Zero());
  EXPECT_FALSE(log.Messages().empty());
}

TEST_F(WaveLaunchTest, AttackWaveLaunchesWithSlidingGaps) {
  LoadSpawnBoxes();
  auto wave = MakeWave(1);  // three ME109s, gaps (8, 6)
  ASSERT_EQ(wave->PlaneCount(), 3);
  std::vector<double> launches;
  const auto token = Wave::OnPlaneLaunched.Subscribe([&](EnemyPlane*) { launches.push_back(Now()); });
  engine::RoutineHandle routine = EnemyPlaneMgr::Instance()->StartRoutine(wave->LaunchPlanes());
  StepUntil([&] { return !routine.IsRunning(); }, 2000);
  Wave::OnPlaneLaunched.Unsubscribe(token);
  ASSERT_EQ(launches.size(), 3u);
  // Each gap is followed by one frame (0.02 s).
  EXPECT_NEAR(launches[1] - launches[0], 7.0 + 0.02, 0.03);
  EXPECT_NEAR(launches[2] - launches[1], 6.0 + 0.02, 0.03);
  // The routine still waits the last gap before it ends.
  EXPECT_NEAR(Now() - launches[2], 6.0 + 0.04, 0.05);
  for (const auto& plane : wave->m_planes) {
    ASSERT_TRUE(plane);
    EXPECT_FLOAT_EQ(plane->WeaveSpeed(), Wave::GetWeaveSpeed(1));
    EXPECT_EQ(plane->GetWave(), wave);
  }
  EXPECT_EQ(wave->m_planes[2]->m_index, 3);
}

TEST_F(WaveLaunchTest, LaunchSetsTruncatedHealthAndFacesThePlayer) {
  LoadSpawnBoxes();
  Row("ME109")->HitPoints = 30;
  auto wave = MakeWave(1);
  wave->m_healthMultiplier = 1.25f;
  wave->LaunchPlane();
  ASSERT_EQ(wave->m_planes.size(), 1u);
  EnemyPlane* plane = wave->m_planes[0].Get();
  EXPECT_FLOAT_EQ(plane->m_health, 37.0f);
  EXPECT_NEAR(plane->GetTransform().Forward().z, -1.0f, 1e-5f);
  EXPECT_EQ(plane->State(), EnemyPlane::e_state::approaching);
}

TEST_F(WaveLaunchTest, BonusGridIsUsedUpBeforeAnyPointRepeats) {
  LoadSpawnBoxes();
  auto wave = MakeWave(8);  // drones: spacing 350, rows 100 apart, no points in -50 < y < 50
  ASSERT_EQ(wave->Type(), Wave::e_waveType::Drone);
  wave->CreateBonusStartPoints();
  const std::size_t count = wave->m_bonusStartPoints.size();
  ASSERT_GT(count, 4u);
  ASSERT_LE(count, 101u);
  for (const engine::Vector3& p : wave->m_bonusStartPoints) EXPECT_FALSE(p.y > -50.0f && p.y < 50.0f);
  auto key = [](const engine::Vector3& p) { return std::to_string(p.x) + "," + std::to_string(p.y); };
  std::set<std::string> first;
  for (std::size_t i = 0; i < count; ++i) first.insert(key(wave->GetStartPoint()));
  EXPECT_EQ(first.size(), count) << "every grid point once";
  EXPECT_TRUE(wave->m_bonusStartPoints.empty());
  wave->GetStartPoint();
  EXPECT_EQ(wave->m_usedBonusStartPoints.size(), 1u) << "the used points went back into the free list";
  EXPECT_EQ(wave->m_bonusStartPoints.size(), count - 1);
}

TEST_F(WaveLaunchTest, EmptyGridAndMissingBoxesFallBackOnTheStartPoint) {
  // No world boxes at all: the grid stays empty and planes start at (0, 0, 5000).
  auto wave = MakeWave(8);
  wave->CreateBonusStartPoints();
  EXPECT_TRUE(wave->m_bonusStartPoints.empty());
  EXPECT_EQ(wave->GetStartPoint(), engine::Vector3(0.0f, 0.0f, 5000.0f));
  auto attack = MakeWave(1);
  EXPECT_EQ(attack->GetStartPoint(), engine::Vector3(0.0f, 0.0f, 5000.0f));
  // Bombers without end boxes keep the default steering target and say so.
  test::LogCapture log(engine::LogType::Error);
  auto bombers = MakeWave(4);
  bombers->LaunchPlane();
  ASSERT_EQ(bombers->m_planes.size(), 1u);
  EXPECT_TRUE(log.Contains("BomberEndBoxes is null on wave #4, plane # 1"));
  EXPECT_EQ(bombers->m_planes[0]->m_weaveTargetPos.y, 200.0f);
}

TEST_F(WaveLaunchTest, AbortReturnsEveryPlaneAndNeverCompletesTheWave) {
  LoadSpawnBoxes();
  auto wave = MakeWave(2);
  for (int i = 0; i < 3; ++i) wave->LaunchPlane();
  ASSERT_EQ(wave->m_planes.size(), 3u);
  wave->Abort();
  engine::SpawnPool* pool = EnemyPlaneMgr::Pool();
  for (const auto& plane : wave->m_planes) {
    EXPECT_EQ(plane->State(), EnemyPlane::e_state::despawned);
    EXPECT_FALSE(pool->IsSpawned(plane->GetGameObject()));
  }
  EXPECT_EQ(wave->m_launchedPlanes, wave->PlaneCount());
  Step(100);
  EXPECT_EQ(GameState::State(), e_GameState::InCombat) << "an aborted wave is not a survived one";
}

TEST_F(WaveLaunchTest, AWaveWhosePlanesAreSkippedStillEnds) {
  // Each way a plane can fail to fly, for every plane of the wave and for the last two only
  // (the first flies and is shot down before they are due); either way the wave completes.
  enum class Skip { NoTemplate, NoEnemyPlane, NoTableRow };
  const struct {
    Skip skip;
    bool firstFlies;
  } cases[] = {{Skip::NoTemplate, false},  {Skip::NoTemplate, true},  {Skip::NoEnemyPlane, false},
               {Skip::NoEnemyPlane, true}, {Skip::NoTableRow, false}, {Skip::NoTableRow, true}};
  test::LogCapture errors(engine::LogType::Error);
  for (const auto& c : cases) {
    SCOPED_TRACE("skip " + std::to_string(static_cast<int>(c.skip)) + (c.firstFlies ? ", first flies" : ""));
    Restart();
    GameState::State(e_GameState::InCombat);
    LoadSpawnBoxes();
    auto wave = MakeWave(1);  // three ME109s
    ASSERT_EQ(wave->PlaneCount(), 3);
    auto breakLaunches = [&] {
      switch (c.skip) {
        case Skip::NoTemplate:
          wave->m_planePrefab = nullptr;
          break;
        case Skip::NoEnemyPlane:
          wave->m_planePrefab =
              engine::Template::FromText("Planes/Crate", "Planes/Crate.json", R"({ "root": { "name": "Crate" } })");
          break;
        case Skip::NoTableRow:
          std::erase_if(AirplaneSpec::s_specs, [](const AirplaneSpec& spec) { return spec.PrefabName == "ME109"; });
          break;
      }
    };
    if (!c.firstFlies) breakLaunches();
    std::vector<EnemyPlane*> flown;
    const auto token = Wave::OnPlaneLaunched.Subscribe([&](EnemyPlane* plane) {
      flown.push_back(plane);
      // Shot down at once, and the next launches fail.
      plane->ApplyDamage(10000.0f);
      if (plane->State() == EnemyPlane::e_state::dying) plane->DespawnPlane();
      breakLaunches();
    });
    EnemyPlaneMgr::Instance()->StartRoutine(wave->LaunchPlanes());
    const int frames = StepUntil([] { return GameState::State() == e_GameState::WaveComplete; }, 400, 0.1);
    Wave::OnPlaneLaunched.Unsubscribe(token);
    EXPECT_EQ(GameState::State(), e_GameState::WaveComplete) << "after " << frames * 0.1 << " s";
    EXPECT_EQ(wave->m_launchedPlanes, 3);
    EXPECT_EQ(flown.size(), c.firstFlies ? 1u : 0u);
    AirplaneSpec::s_specs = m_savedSpecs;
  }
  EXPECT_FALSE(errors.Messages().empty()) << "each skip is logged";
}

TEST_F(WaveLaunchTest, FiveChangesMakeOneCheckOneSecondAfterTheLast) {
  auto wave = MakeWave(1);
  wave->m_launchedPlanes = wave->PlaneCount();  // everything launched, nothing flying
  int completions = 0;
  const auto token = GameState::OnStateChanged.Subscribe(
      [&](e_GameState now, e_GameState) { completions += now == e_GameState::WaveComplete ? 1 : 0; });
  for (int i = 0; i < 5; ++i) {
    EnemyPlaneMgr::CheckWaveState();
    Step(5);  // 0.1 s
  }
  // The fifth call was 0.1 s ago; its check is due 0.9 s from now.
  Step(43);
  EXPECT_EQ(GameState::State(), e_GameState::InCombat);
  Step(4);
  EXPECT_EQ(GameState::State(), e_GameState::WaveComplete);
  Step(100);
  EXPECT_EQ(completions, 1);
  GameState::OnStateChanged.Unsubscribe(token);
}

TEST_F(WaveLaunchTest, RocketsAndSpecialsKeepTheWaveActive) {
  auto wave = MakeWave(1);
  wave->m_launchedPlanes = wave->PlaneCount();
  EXPECT_FALSE(wave->Active());
  engine::GameObject* rocket = engine::GameObject::Create("EnemyRocket");
  EnemyPlaneMgr::AddRocket(*rocket);
  EXPECT_TRUE(wave->Active());
  EnemyPlaneMgr::CheckWaveState();
  Step(60);
  EXPECT_EQ(GameState::State(), e_GameState::InCombat) << "the rocket still flies";
  // Its return to the pool restarts the check.
  rocket->SetActive(false);
  EnemyPlaneMgr::CheckWaveState();
  Step(55);
  EXPECT_EQ(GameState::State(), e_GameState::WaveComplete);

  // A flying special target keeps a wave active too; an outdated wave never finishes.
  GameState::State(e_GameState::InCombat);
  LoadSpawnBoxes();
  EnemyPlaneMgr::SpawnSpecial();
  ASSERT_EQ(EnemyPlaneMgr::Instance()->CurrentSpecials().size(), 1u);
  EXPECT_EQ(EnemyPlaneMgr::Instance()->CurrentSpecials()[0]->State(), EnemyPlane::e_state::special);
  EXPECT_TRUE(wave->Active());
  EnemyPlaneMgr::WaveNumber(2);
  EXPECT_TRUE(wave->Active());
}

TEST_F(WaveLaunchTest, PracticeWaveListStaysBoundedOverAnEndlessLaunch) {
  LoadSpawnBoxes();
  GameSettings::GameMode = e_GameMode::Practice;
  ASSERT_NE(GameSettings::Instance(), nullptr);
  auto wave = MakeWave(1);
  ASSERT_EQ(wave->Type(), Wave::e_waveType::Practice);
  EXPECT_TRUE(wave->Bonus()) << "practice planes start on the grid";
  wave->CreateBonusStartPoints();
  for (int i = 0; i < 200; ++i) {
    ASSERT_LT(static_cast<int>(wave->m_planes.size()), wave->PlaneCount()) << "practice launches without end";
    wave->LaunchPlane();
    // Every plane goes back to the pool before the next one comes.
    for (const auto& plane : wave->m_planes) {
      if (plane && plane->State() != EnemyPlane::e_state::despawned) plane->DespawnPlane();
    }
  }
  EXPECT_EQ(wave->m_launchedPlanes, 200);
  EXPECT_LE(wave->m_planes.size(), 2u);
  EXPECT_TRUE(wave->Active()) << "a practice wave never finishes by itself";
}

}  // namespace
