// A headless engine for the effect tests: null render and audio backends, the combat effect
// types, the debug log switched on (the manager's messages are debug-build only), and small
// templates written here as "Templates/FXTest/<name>".
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "foundation/GameTypes.h"
#include "combat/FXManager.h"
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSystem.h"
#include "engine/audio/null/NullAudio.h"
#include "engine/core/GameObject.h"
#include "engine/core/PoolManager.h"
#include "engine/core/Resources.h"
#include "engine/core/SpawnPool.h"
#include "engine/core/Template.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/RenderSystem.h"
#include "foundation/BuildInfo.h"
#include "engine/physics/PhysicsSystem.h"
#include "engine/ui/UiSystem.h"
#include "engine/core/Engine.h"
#include "support/HeadlessEngine.h"

namespace fxtest {

// "Plain": nothing on it, it never returns by itself. "Burst": five one-second sparks.
// "Long": ten-second particles cut to 2 s. "Loud": half-second particles and a 2 s sound.
// "Wing": a plane's wing with a contrail at its tip.
inline const char* TemplateText(const std::string& path) {
  if (path == "Templates/FXTest/Plain") return R"({ "root": { "name": "Plain" } })";
  if (path == "Templates/FXTest/Burst")
    return R"({ "root": { "name": "Burst", "components": [
      { "type": "ExplosionFX" },
      { "type": "ParticleSystem",
        "main": { "duration": 0.1, "looping": false, "startLifetime": [1, 1], "startSpeed": [10, 10] },
        "emission": { "rateOverTime": 0, "bursts": [ { "time": 0, "count": 5 } ] } } ] } })";
  if (path == "Templates/FXTest/Long")
    return R"({ "root": { "name": "Long", "components": [ { "type": "ExplosionFX", "m_lifetimeOverride": 2 } ],
      "children": [ { "name": "Smoke", "components": [ { "type": "ParticleSystem",
        "main": { "duration": 0.1, "looping": false, "startLifetime": [10, 10] },
        "emission": { "rateOverTime": 0, "bursts": [ { "time": 0, "count": 3 } ] } } ] } ] } })";
  if (path == "Templates/FXTest/Loud")
    return R"({ "root": { "name": "Loud", "components": [
      { "type": "ExplosionFX" },
      { "type": "AudioSource", "clip": "Sounds/FXTestBoom", "playOnAwake": true },
      { "type": "ParticleSystem",
        "main": { "duration": 0.1, "looping": false, "startLifetime": [0.5, 0.5] },
        "emission": { "rateOverTime": 0, "bursts": [ { "time": 0, "count": 2 } ] } } ] } })";
  if (path == "Templates/FXTest/Wing")
    return R"({ "root": { "name": "Wing", "children": [
      { "name": "Contrail_L", "transform": { "position": [-20, 0, 0] },
        "components": [ { "type": "Contrail", "m_width": 6 } ] } ] } })";
  return nullptr;
}

// The game's own assets folder, beside the tests' one.
inline std::string GameAssets() { return std::string(BRACKWING_TEST_ASSETS) + "/../../assets"; }

class FxTest : public ::testing::Test {
 protected:
  explicit FxTest(const std::string& assets = BRACKWING_TEST_ASSETS) {
    engine::EngineOptions options;
    options.headless = true;
    options.assetsDir = assets;
    options.dataDir = ::testing::TempDir();
    m_engine = std::make_unique<engine::Engine>(options, std::make_unique<engine::ManualClock>());
    engine::InstallPhysics(GetEngine());
    engine::UiSystem::Install(GetEngine());
    engine::RenderOptions render;
    render.headless = true;
    engine::RenderSystem::Install(GetEngine(), render);
    GetEngine().AddSystem(std::make_unique<engine::AudioSystem>(std::make_unique<engine::NullAudio>()));
    RegisterGameTypes();
    m_debugWas = BuildInfo::DebugBuildSetting();
    BuildInfo::SetDebugBuildSetting(true);
    engine::GameObject::Create("BuildInfo")->AddComponent<BuildInfo>();
    engine::Time::SetTimeScale(1.0f);
    auto& resources = engine::Resources::Current();
    resources.RegisterGenerator<engine::Template>({}, [](const std::string&, const std::string& path) {
      const char* text = TemplateText(path);
      return text ? engine::Template::FromText(path, path + ".json", text) : nullptr;
    });
    resources.RegisterGenerator<engine::AudioClip>(
        {}, [](const std::string&, const std::string& path) -> std::shared_ptr<engine::AudioClip> {
          if (path != "Sounds/FXTestBoom") return nullptr;
          constexpr int c_Rate = 8000;
          auto clip = engine::AudioClip::Create("FXTestBoom", 2 * c_Rate, 1, c_Rate);
          std::vector<float> samples(2 * c_Rate, 0.25f);
          clip->SetData(samples.data(), samples.size());
          return clip;
        });
  }
  ~FxTest() override {
    m_engine.reset();
    BuildInfo::SetDebugBuildSetting(m_debugWas);
    engine::Time::SetTimeScale(1.0f);
  }

  engine::Engine& GetEngine() { return *m_engine; }
  void Step(int frames = 1, double dt = 0.02) { m_engine->StepFrames(frames, dt); }

  // A manager as the main scene holds it, with `slots` entries: slot i holds the template named
  // in `templates` at i, or is empty.
  FXManager* MakeManager(std::vector<std::string> templates) {
    auto* manager = engine::GameObject::Create(FXManager::c_ObjectName)->AddComponent<FXManager>();
    for (const std::string& name : templates) {
      manager->m_effects.emplace_back(name.empty() ? std::string() : "Templates/FXTest/" + name);
    }
    Step();  // the first frame: the pool
    return manager;
  }
  // Every slot holds `name`.
  FXManager* MakeFullManager(const std::string& name) {
    return MakeManager(std::vector<std::string>(FXManager::c_NumFxTypes, name));
  }

  static engine::SpawnPool* Pool() { return engine::PoolManager::Current().Get(FXManager::c_PoolName); }
  static bool IsOut(engine::Transform* effect) {
    return effect && Pool() && Pool()->IsSpawned(effect->GetGameObject());
  }

  std::unique_ptr<engine::Engine> m_engine;
  bool m_debugWas = false;
};

}  // namespace fxtest
