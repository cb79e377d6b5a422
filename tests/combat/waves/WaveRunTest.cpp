// Whole waves, headless, with the game's own content: waves 1 to 12 launched in turn as the game
// flows do (create, launch, fly, complete), and the special targets of a qualifying wave.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "WavesFixture.h"
#include "combat/TargetComponent.h"
#include "engine/core/SpawnPool.h"

namespace {

using waves_test::WavesTest;

class WaveRunTest : public WavesTest {
 protected:
  WaveRunTest() {
    LoadSounds();
    Player::Health(1000);  // every plane gets past: the game must not end on the way
  }

  // World loading's part: a fresh pool and the wave of the current number.
  void CreateWave(int number) {
    EnemyPlaneMgr::WaveNumber(number);
    EnemyPlaneMgr* manager = EnemyPlaneMgr::Instance();
    engine::RoutineHandle create = manager->StartRoutine(manager->iCreateWave());
    StepUntil([&] { return !create.IsRunning(); }, 10);
    ASSERT_NE(EnemyPlaneMgr::CurrentWave(), nullptr);
    ASSERT_EQ(EnemyPlaneMgr::CurrentWave()->m_index, number);
  }
};

TEST_F(WaveRunTest, WavesOneToTwelveEachLaunchFlyAndComplete) {
  LoadExpansionPacks();
  LoadSpawnBoxes();
  test::LogCapture errors(engine::LogType::Error);
  int launched = 0;
  const auto token = Wave::OnPlaneLaunched.Subscribe([&](EnemyPlane*) { ++launched; });
  for (int number = 1; number <= 12; ++number) {
    SCOPED_TRACE("wave " + std::to_string(number));
    CreateWave(number);
    GameState::State(e_GameState::InCombat);
    launched = 0;
    EnemyPlaneMgr::LaunchWave();
    const bool staticTarget = Wave::GetType(number) == Wave::e_waveType::Ju390;
    const int frames = StepUntil(
        [&] {
          // The giant target never flies past and its hull takes nothing: it is shot down part
          // by part once it is in.
          if (staticTarget) {
            for (EnemyPlane* plane : EnemyPlaneMgr::AllEnemyPlanes()) {
              if (!plane->Active() || plane->m_lifetime <= 5.0f) continue;
              plane->ApplyDamage(1000.0f);
              EXPECT_TRUE(plane->Active()) << "the hull took the hit";
              for (const auto& part : plane->m_components) {
                if (part && !part->Destroyed()) part->ApplyDamage(part->m_health);
              }
            }
          }
          return GameState::State() == e_GameState::WaveComplete;
        },
        20000, 0.05);
    ASSERT_EQ(GameState::State(), e_GameState::WaveComplete) << "not complete after " << frames << " frames";
    EXPECT_EQ(launched, Wave::GetPlaneCount(number));
    for (EnemyPlane* plane : EnemyPlaneMgr::AllEnemyPlanes()) EXPECT_FALSE(plane->Active());
    EXPECT_GT(EnemyPlaneMgr::CurrentWave()->m_duration, 0.0f);
    // The wave-survived flow would now show the results and relaunch; the results screen's
    // part (the next number and world) is played here instead.
    GameState::Instance()->StopAllRoutines();
  }
  Wave::OnPlaneLaunched.Unsubscribe(token);
  for (const std::string& message : errors.Messages()) {
    // The game state's launch sequence asks for a main menu that this headless level has not got.
    if (message.find("No obj found for menu Main") != std::string::npos) {
      continue;
    }
    ADD_FAILURE() << message;
  }
}

// A lost game: the planes that get past take the last shields. No routine may be started on a
// plane the game over has put away (the release log showed "A routine cannot start on 'F1M2'").
TEST_F(WaveRunTest, PlanesThatTakeTheLastShieldStartNothingOnAPutAwayPlane) {
  LoadExpansionPacks();
  LoadSpawnBoxes();
  test::LogCapture warnings(engine::LogType::Warning);
  for (int number : {1, 2, 3}) {
    SCOPED_TRACE("wave " + std::to_string(number));
    Player::Health(2);
    CreateWave(number);
    GameState::State(e_GameState::InCombat);
    EnemyPlaneMgr::LaunchWave();
    StepUntil([] { return GameState::State() == e_GameState::GameOver; }, 20000, 0.05);
    ASSERT_EQ(GameState::State(), e_GameState::GameOver);
    Step(400, 0.05);  // the passed planes fly on and are put away
    GameState::Instance()->StopAllRoutines();
  }
  for (const std::string& message : warnings.Messages()) {
    EXPECT_EQ(message.find("A routine cannot start"), std::string::npos) << message;
  }
}

TEST_F(WaveRunTest, ASeededWaveReplaysExactly) {
  auto run = [&] {
    LoadSpawnBoxes();
    CreateWave(2);
    GameState::State(e_GameState::InCombat);
    EnemyPlaneMgr::LaunchWave();
    Step(1500);  // 30 s: four planes out, weaving
    std::vector<float> state;
    for (EnemyPlane* plane : EnemyPlaneMgr::AllEnemyPlanes()) {
      const engine::Vector3 p = plane->GetTransform().Position();
      state.insert(state.end(), {p.x, p.y, p.z, plane->m_weaveTargetPos.x, plane->m_throttle});
    }
    return state;
  };
  const std::vector<float> first = run();
  ASSERT_GE(first.size(), 15u);
  Restart();
  Player::Health(1000);
  LoadSounds();
  EXPECT_EQ(run(), first);
}

TEST_F(WaveRunTest, QualifyingWaveLaunchesAV2Every45SecondsUntilItEnds) {
  EnemyPlaneMgr::s_includeExpansionPlanes = false;  // five stock worlds: wave 6 is over World01
  LoadSpawnBoxes();
  ASSERT_TRUE(Wave::IncludeSpecial(6));
  CreateWave(6);
  GameState::State(e_GameState::InCombat);
  EnemyPlaneMgr::LaunchWave();
  EnemyPlaneMgr* manager = EnemyPlaneMgr::Instance();
  auto specialCount = [&] { return manager->CurrentSpecials().size(); };
  // The banner's 3 s, then 45 s.
  Step(2395);
  EXPECT_EQ(specialCount(), 0u);
  Step(10);
  ASSERT_EQ(specialCount(), 1u);
  EXPECT_EQ(manager->CurrentSpecials()[0]->State(), EnemyPlane::e_state::special);
  // The V2 climbs out of the sky and goes back to the pool: it escapes, it does not pass.
  EnemyPlane* v2 = manager->CurrentSpecials()[0].Get();
  bool passed = false;
  float highest = 0.0f;
  StepUntil(
      [&] {
        passed = passed || v2->State() == EnemyPlane::e_state::passed;
        highest = std::max(highest, v2->GetTransform().Position().y);
        return v2->State() == EnemyPlane::e_state::despawned;
      },
      3000);
  EXPECT_EQ(v2->State(), EnemyPlane::e_state::despawned);
  EXPECT_FALSE(passed);
  EXPECT_GT(highest, 7000.0f);
  // The wave (about 66 s of planes) ends before a second V2 is due at 93 s; the launcher stops.
  StepUntil([] { return GameState::State() == e_GameState::WaveComplete; }, 20000, 0.05);
  ASSERT_EQ(GameState::State(), e_GameState::WaveComplete);
  EXPECT_FALSE(manager->m_specialSpawnRoutine.IsRunning());
  EXPECT_EQ(specialCount(), 1u);
}

}  // namespace
