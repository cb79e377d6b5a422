// A headless engine over the game's own assets, with the types a plane template holds
// registered (physics, audio, rendering, the game's libraries), and the table of every enemy
// model with the numbers the tests hold each one to.
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <ostream>
#include <string>

#include "foundation/GameTypes.h"
#include "engine/audio/AudioSystem.h"
#include "engine/core/Engine.h"
#include "engine/physics/PhysicsSystem.h"
#include "engine/render/RenderSystem.h"
#include "support/TempFolder.h"

namespace test {

inline std::string GameAssetsDir() { return std::string(BRACKWING_TEST_ASSETS) + "/../../assets"; }

class PlaneAssetsTest : public ::testing::Test {
 protected:
  explicit PlaneAssetsTest(std::string assetsDir = GameAssetsDir()) {
    engine::EngineOptions options;
    options.headless = true;
    options.assetsDir = std::move(assetsDir);
    options.dataDir = m_data.Path();
    m_engine = std::make_unique<engine::Engine>(options, std::make_unique<engine::ManualClock>());
    engine::RenderOptions render;
    render.headless = true;
    engine::RenderSystem::Install(*m_engine, render);
    engine::InstallPhysics(*m_engine);
    engine::AudioOptions audio;
    audio.output = engine::AudioOptions::e_Output::Silent;
    m_engine->AddSystem(std::make_unique<engine::AudioSystem>(audio));
    RegisterGameTypes();
  }
  ~PlaneAssetsTest() override { m_engine.reset(); }

  void Step(int frames = 1, double dt = 0.02) { m_engine->StepFrames(frames, dt); }

  TempFolder m_data;
  std::unique_ptr<engine::Engine> m_engine;
};

// One enemy model: its real span (the V-2's fins, set as an X, across) and length in metres (the model is built at 8
// world units a metre), its class component, how many engines and propellers its template carries, and the most
// triangles its body may have (fighters stay light: sixty planes fly at once).
struct PlaneCase {
  const char* name;
  float span;
  float length;
  const char* component;
  int engines;
  int propellers;
  int maxTriangles;
};

inline constexpr float c_UnitsPerMetre = 8.0f;

inline constexpr PlaneCase c_Planes[] = {
    {"ME109", 9.9f, 8.6f, "EnemyFighter", 1, 1, 800},
    {"FW190", 10.5f, 8.95f, "EnemyFighter", 1, 1, 800},
    {"BF110", 16.3f, 12.3f, "EnemyFighter", 2, 2, 1000},
    {"ME262", 12.5f, 10.6f, "EnemyFighter", 2, 0, 800},
    {"JU88", 20.0f, 14.4f, "EnemyFighter", 2, 2, 1200},
    {"A6M2b", 12.0f, 9.06f, "EnemyFighter", 1, 1, 800},
    {"Ju87B1", 13.8f, 11.0f, "EnemyFighter", 1, 1, 800},
    {"F1M2", 11.0f, 9.5f, "EnemyFighter", 1, 1, 900},
    {"A6M2N", 12.0f, 10.1f, "EnemyFighter", 1, 1, 900},
    {"B5N1", 15.5f, 10.3f, "EnemyFighter", 1, 1, 800},
    {"HE111", 22.6f, 16.4f, "EnemyBomber", 2, 2, 1500},
    {"G4M", 25.0f, 20.0f, "EnemyBomber", 2, 2, 1500},
    {"V1", 5.3f, 8.3f, "EnemyDrone", 1, 0, 600},
    {"Ju390", 50.3f, 34.2f, "EnemyJu390", 6, 6, 2000},
    {"V2", 2.9f, 14.0f, "V2", 0, 0, 600},
    {"MC202", 10.58f, 8.85f, "EnemyFighter", 1, 1, 800},
    {"CR42", 9.7f, 8.27f, "EnemyFighter", 1, 1, 900},
    {"SM79", 21.2f, 16.2f, "EnemyBomber", 3, 3, 1500},
    {"BR20", 21.56f, 16.2f, "EnemyBomber", 2, 2, 1500},
};

inline void PrintTo(const PlaneCase& plane, std::ostream* out) { *out << plane.name; }

inline std::string CaseName(const ::testing::TestParamInfo<PlaneCase>& info) { return info.param.name; }

}  // namespace test
