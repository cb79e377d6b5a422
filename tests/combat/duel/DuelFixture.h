// The duel's world: a headless engine on a manual clock over the game's own assets, set up the
// way the main level holds its combat objects (pools, settings, score card, enemy manager, effect
// manager, sound manager, the player's aircraft with the aim gimbal and the guns, the aiming
// objects, the game state), the first world loaded by the world loader, physics as the program
// installs it, and a seeded generator. Nothing here aims or fires: the tests do.
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "foundation/GameTypes.h"
#include "combat/EnemyPlaneMgr.h"
#include "combat/Player.h"
#include "combat/Scorecard.h"
#include "combat/Wave.h"
#include "engine/anim/AnimationModule.h"
#include "engine/audio/AudioSystem.h"
#include "engine/core/Engine.h"
#include "engine/core/Random.h"
#include "engine/core/Routine.h"
#include "engine/core/Time.h"
#include "engine/input/InputSystem.h"
#include "engine/input/scripted/ScriptedInput.h"
#include "engine/physics/PhysicsSystem.h"
#include "engine/render/RenderSystem.h"
#include "foundation/BuildInfo.h"
#include "foundation/GameSettings.h"
#include "foundation/GameState.h"
#include "foundation/SceneText.h"
#include "foundation/ScratchDataFolder.h"
#include "foundation/StandIns.h"
#include "foundation/World.h"
#include "scenery/IslandGroup.h"
#include "support/HeadlessEngine.h"

namespace duel_test {

class DuelWorldTest : public ::testing::Test {
 protected:
  static constexpr double c_Dt = 0.02;  // one physics step a frame, as at 50 frames a second

  // `strayPlayerFirst`: an object called "Player" with a Player on it is made before the level,
  // in a scene of its own, as the real start-up may leave one (it has no gimbal and no guns).
  explicit DuelWorldTest(bool strayPlayerFirst = false) {
    engine::EngineOptions options;
    options.headless = true;
    options.assetsDir = std::string(BRACKWING_TEST_ASSETS) + "/../../assets";
    options.dataDir = m_data.Path();
    m_engine = std::make_unique<engine::Engine>(options, std::make_unique<engine::ManualClock>());
    m_input = &engine::InstallScriptedInput(*m_engine);
    engine::InstallPhysics(*m_engine);
    engine::InstallAnimation(*m_engine);
    engine::RenderOptions render;
    render.headless = true;
    engine::RenderSystem::Install(*m_engine, render);
    engine::AudioOptions audio;
    audio.output = engine::AudioOptions::e_Output::Silent;
    m_engine->AddSystem(std::make_unique<engine::AudioSystem>(audio));
    IslandGroup::KeepIslandBoxesOutOfCollisions();  // as the program sets physics up
    RegisterGameTypes();
    BuildInfo::SetDebugBuildSetting(true);
    engine::Random::InitState(1940);
    engine::Time::SetTimeScale(1.0f);
    StandIns::Clear();
    GameSettings::GameMode = e_GameMode::Arcade;
    GameSettings::gunHeatRateMult = 1.0f;
    GameSettings::fireRateMult = 1.0f;
    GameSettings::bulletDamageMult = 1;
    EnemyPlaneMgr::s_lastAttackTime = 0.0f;
    EnemyPlaneMgr::s_includeExpansionPlanes = false;
    World::State = World::e_State::Loading;
    if (strayPlayerFirst) {
      test::BuildSceneText("Start", R"({ "objects": [ { "name": "Player", "components": [ { "type": "Player" } ] } ] })");
    }
    // The main level's combat objects, in its waking order.
    test::BuildSceneText("DuelLevel", R"({ "objects": [
        { "name": "Pool_Sounds", "components": [ { "type": "SpawnPool" } ] },
        { "name": "Pool_FX", "components": [ { "type": "SpawnPool" } ] },
        { "name": "TheOnePool", "components": [ { "type": "SpawnPool" } ] },
        { "name": "GameSettings", "components": [ { "type": "GameSettings" }, { "type": "InputMode" } ] },
        { "name": "PoolMgr", "components": [ { "type": "PoolMgr" } ] },
        { "template": "Sounds/SoundManager", "name": "SoundManager" },
        { "template": "Templates/ExpansionPacks", "name": "ExpansionPacks" },
        { "name": "Scorecard", "components": [ { "type": "Scorecard" } ] },
        { "name": "EnemyPlaneManager", "components": [ { "type": "EnemyPlaneMgr" } ] },
        { "template": "Templates/Combat/FXManager", "name": "FXManager" },
        { "template": "Templates/Combat/Player", "name": "Player" },
        { "template": "Templates/Combat/Aiming", "name": "Aiming" },
        { "name": "GameState", "components": [ { "type": "GameState" } ] } ] })");
    Step();
  }

  ~DuelWorldTest() override {
    m_engine.reset();
    GameSettings::GameMode = e_GameMode::Arcade;
    EnemyPlaneMgr::s_includeExpansionPlanes = true;
    World::State = World::e_State::Loading;
    engine::Time::SetTimeScale(1.0f);
    StandIns::Clear();
  }

  void Step(int frames = 1) { m_engine->StepFrames(frames, c_Dt); }

  // Runs `routine` on the game state's object, as the game flows do, until it ends; whether it
  // ended within `maxFrames`.
  bool RunOnGameState(engine::Routine routine, int maxFrames) {
    GameState* state = GameState::Instance();
    if (!state) return false;
    engine::RoutineHandle handle = state->StartRoutine(std::move(routine));
    for (int frame = 0; frame < maxFrames && handle.IsRunning(); ++frame) Step();
    return !handle.IsRunning();
  }

  // World loading's part of a wave: the world of the wave's number made, the wave created for
  // it, the world marked ready; then the game state goes into combat and the wave is launched.
  void LoadAndLaunchWave(int number) {
    EnemyPlaneMgr::WaveNumber(number);
    ASSERT_TRUE(RunOnGameState(World::iLoad(Wave::GetWorldName(number)), 50));
    ASSERT_NE(World::Instance(), nullptr);
    EnemyPlaneMgr* manager = EnemyPlaneMgr::Instance();
    ASSERT_NE(manager, nullptr);
    engine::RoutineHandle create = manager->StartRoutine(manager->iCreateWave());
    for (int frame = 0; frame < 10 && create.IsRunning(); ++frame) Step();
    ASSERT_NE(EnemyPlaneMgr::CurrentWave(), nullptr);
    World::State = World::e_State::Ready;
    EnemyPlaneMgr::Init();
    GameState::State(e_GameState::InCombat);
    EnemyPlaneMgr::LaunchWave();
  }

  test::ScratchDataFolder m_data;
  std::unique_ptr<engine::Engine> m_engine;
  engine::ScriptedInput* m_input = nullptr;
};

}  // namespace duel_test
