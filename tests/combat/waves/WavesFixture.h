// The enemy-wave tests' headless engine: the game's own assets (aircraft table, spawn boxes,
// expansion packs, the shipped plane templates), physics, a manual clock and a seeded generator.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "foundation/GameTypes.h"
#include "combat/EnemyPlane.h"
#include "combat/EnemyPlaneMgr.h"
#include "combat/Player.h"
#include "combat/Practice.h"
#include "combat/Wave.h"
#include "engine/audio/AudioSystem.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Random.h"
#include "engine/core/Resources.h"
#include "engine/core/Template.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/physics/PhysicsSystem.h"
#include "engine/render/RenderTypes.h"
#include "engine/storage/PlainStore.h"
#include "foundation/AirplaneSpec.h"
#include "foundation/BuildInfo.h"
#include "foundation/GameSettings.h"
#include "foundation/GameState.h"
#include "foundation/StandIns.h"
#include "foundation/World.h"
#include "support/HeadlessEngine.h"

namespace waves_test {

inline std::string GameAssets() {
  return (std::filesystem::path(BRACKWING_TEST_ASSETS).parent_path().parent_path() / "assets").string();
}

class WavesTest : public ::testing::Test {
 protected:
  WavesTest() { Boot(); }
  // A fresh engine, set up as at the start of a test (the same seed included).
  void Restart() {
    m_engine.reset();
    Boot();
  }
  void Boot() {
    engine::EngineOptions options;
    options.headless = true;
    options.assetsDir = GameAssets();
    {
      const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
      std::filesystem::path dir = std::filesystem::path(::testing::TempDir()) / "waves" /
                                  (info ? std::string(info->test_suite_name()) + "." + info->name() : "none");
      std::filesystem::remove_all(dir);
      std::filesystem::create_directories(dir);
      options.dataDir = dir.string();
    }
    m_engine = std::make_unique<engine::Engine>(options, std::make_unique<engine::ManualClock>());
    engine::InstallPhysics(*m_engine);
    engine::RegisterAudioTypes();
    engine::RegisterRenderTypes();
    engine::RegisterRenderResources(engine::Resources::Current());
    RegisterGameTypes();
    // A debug build: the debug log is written (and read by the tests).
    BuildInfo::SetDebugBuildSetting(true);
    BuildInfo::Instance();
    // A device above the low tier: every stock world is flown.
    engine::PlainStore::Instance().SetInt("Quality", 2);
    engine::Random::InitState(12345);
    GameSettings::GameMode = e_GameMode::Arcade;
    EnemyPlaneMgr::s_lastAttackTime = 0.0f;
    EnemyPlaneMgr::s_includeExpansionPlanes = true;
    World::State = World::e_State::Ready;
    Practice::ClearPlanePrefabs();
    StandIns::Clear();
    if (m_savedSpecs.empty()) m_savedSpecs = AirplaneSpec::Specs();
    // The game's effect manager, so planes get their glints, smoke and explosions.
    if (auto fx = engine::Resources::Load<engine::Template>("Templates/Combat/FXManager")) fx->Instantiate();
  }
  ~WavesTest() override {
    AirplaneSpec::s_specs = m_savedSpecs;
    GameSettings::GameMode = e_GameMode::Arcade;
    EnemyPlaneMgr::s_includeExpansionPlanes = true;
    engine::Time::SetTimeScale(1.0f);
    m_engine.reset();
  }

  void Step(int frames = 1, double dt = 0.02) { m_engine->StepFrames(frames, dt); }
  // Steps frames of `dt` until `done` holds or `maxFrames` have run; the frames it took.
  template <typename Done>
  int StepUntil(Done done, int maxFrames, double dt = 0.02) {
    int frames = 0;
    while (!done() && frames < maxFrames) {
      m_engine->StepFrame(dt);
      ++frames;
    }
    return frames;
  }

  // The game's expansion packs in the scene, so their aircraft join the plane lists.
  static void LoadExpansionPacks() {
    if (auto packs = engine::Resources::Load<engine::Template>("Templates/ExpansionPacks")) packs->Instantiate();
  }
  // The game's sound manager, with every clip the planes play by name (its clips are made from
  // their recipes, which takes a while: only tests that play sounds load it).
  static void LoadSounds() {
    if (auto sounds = engine::Resources::Load<engine::Template>("Sounds/SoundManager")) sounds->Instantiate();
  }
  // The shipped spawn boxes, given to the enemy manager as a world does.
  static engine::GameObject* LoadSpawnBoxes() {
    auto boxes = engine::Resources::Load<engine::Template>("Templates/Combat/SpawnBoxes");
    EXPECT_NE(boxes, nullptr);
    if (!boxes) return nullptr;
    engine::GameObject* root = boxes->Instantiate();
    EnemyPlaneMgr::InitBoxes(&root->GetTransform());
    return root;
  }
  // A row of the loaded aircraft table, to change for a test (the fixture puts the table back).
  static AirplaneSpec* Row(const std::string& model) {
    AirplaneSpec::Specs();
    for (AirplaneSpec& spec : AirplaneSpec::s_specs) {
      if (spec.PrefabName == model) return &spec;
    }
    return nullptr;
  }

  // Every row's wave scaling at 1, as the tables of the wave rules count before it.
  static void NeutralMultipliers() {
    AirplaneSpec::Specs();
    for (AirplaneSpec& spec : AirplaneSpec::s_specs) {
      spec.TimingMultiplier = 1.0f;
      spec.CountMultiplier = 1.0f;
    }
  }

  std::unique_ptr<engine::Engine> m_engine;
  std::vector<AirplaneSpec> m_savedSpecs;
};

}  // namespace waves_test
