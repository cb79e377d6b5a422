// The player's guns, headless: one frame of both guns firing without pause (the heat rate is
// raised so they never overheat) while the aim sweeps across 15 targets spread over the field
// of fire, with the rounds in flight, their trigger contacts and the hit effects from "Pool_FX".
// "inFlight" is the number of rounds out of the pool, "hitsPerSecond" the hits the targets took,
// "grown" how many round copies the pool had to make after warming up (0: sustained fire
// allocates no new rounds).
// Run: build/<type>-rel/bench/bench_guns
#include <benchmark/benchmark.h>

#include <cmath>
#include <memory>
#include <string>

#include "combat/Bullet.h"
#include "foundation/GameTypes.h"
#include "combat/Gun.h"
#include "engine/anim/AnimationModule.h"
#include "engine/audio/AudioSystem.h"
#include "engine/audio/null/NullAudio.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/JsonValue.h"
#include "engine/core/PoolManager.h"
#include "engine/core/Random.h"
#include "engine/core/Resources.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneLoader.h"
#include "engine/core/SceneManager.h"
#include "engine/core/SpawnPool.h"
#include "engine/core/Template.h"
#include "engine/core/Transform.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Collider.h"
#include "engine/physics/PhysicsSystem.h"
#include "engine/render/RenderSystem.h"
#include "foundation/GameSettings.h"
#include "foundation/GameState.h"

namespace {

using namespace engine;

constexpr int c_Targets = 15;
constexpr double c_Dt = 1.0 / 60.0;

// A struck part, as the planes' parts are: it reads the damage of every round that touches it.
class BenchTarget final : public Component {
 public:
  void OnTriggerEnter(Collider& other) override {
    if (const Bullet* bullet = other.GetGameObject().GetComponent<Bullet>()) damage += bullet->Damage();
  }
  int damage = 0;
};

void Build(const char* name, const char* json) {
  auto document = JsonValue::Parse(json, nullptr);
  if (document) SceneLoader::BuildScene(*SceneManager::Current().CreateScene(name), *document, name);
}

void BM_GunsFiringAt15Targets(benchmark::State& state) {
  EngineOptions options;
  options.headless = true;
  options.assetsDir = BRACKWING_ASSETS_DIR;
  auto engine = std::make_unique<Engine>(options, std::make_unique<ManualClock>());
  InstallPhysics(*engine);
  InstallAnimation(*engine);
  RenderSystem::Install(*engine, RenderOptions{});
  engine->AddSystem(std::make_unique<AudioSystem>(std::make_unique<NullAudio>()));
  RegisterGameTypes();
  Random::InitState(5);
  GameObject::Create("GameState")->AddComponent<GameState>()->m_gameState = e_GameState::InCombat;
  GameSettings::Instance()->m_inputMode = e_inputMode::Touch;
  Resources::Load<Template>("Templates/Combat/FXManager")->Instantiate();
  Build("Sounds", R"({ "objects": [ { "name": "SoundManager", "components": [ { "type": "SoundManager",
      "m_audioClips": ["Sounds/GunFire", "Sounds/BrassShellBounce01", "Sounds/SteamLoop"] } ] } ] })");
  Build("Rig", R"({ "objects": [ { "template": "Templates/Combat/Player" } ] })");

  // Fifteen plane-sized targets across the field of fire, 800 to 4000 units out.
  BenchTarget* targets[c_Targets];
  for (int i = 0; i < c_Targets; ++i) {
    GameObject* object = GameObject::Create("Target " + std::to_string(i));
    const float z = 800.0f + 230.0f * static_cast<float>(i);
    const float yaw = -30.0f + 60.0f * static_cast<float>(i % 5) / 4.0f;
    object->GetTransform().SetPosition(Vector3(std::sin(yaw * 0.0174533f) * z, 0.0f, std::cos(yaw * 0.0174533f) * z));
    auto* box = object->AddComponent<BoxCollider>();
    box->SetSize(Vector3(120, 40, 30));
    box->SetIsTrigger(true);
    targets[i] = object->AddComponent<BenchTarget>();
  }

  Gun* gun = Gun::Instance();
  gun->m_heatRate = 1.0e6f;  // never overheats
  Transform& gimbal = GameObject::Find("Gimbal")->GetTransform();
  Gun::Firing(true);
  int frame = 0;
  auto play = [&] {
    // Sweep left and right across the targets, two seconds each way.
    const float yaw = 30.0f * std::sin(static_cast<float>(frame) * static_cast<float>(c_Dt) * 1.5708f);
    gimbal.SetEulerAngles(Vector3(0.0f, yaw, 0.0f));
    engine->StepFrames(1, c_Dt);
    ++frame;
  };
  for (int i = 0; i < 300; ++i) play();  // 5 s: rounds have come back to the pool many times

  SpawnPool* pool = PoolManager::Current().Get(Gun::c_PoolName);
  const std::size_t warm = pool->SpawnedCount() + pool->DespawnedCount();
  int damageBefore = 0;
  for (BenchTarget* target : targets) damageBefore += target->damage;
  const int framesBefore = frame;
  for (auto _ : state) play();
  int damage = -damageBefore;
  for (BenchTarget* target : targets) damage += target->damage;
  state.counters["inFlight"] = static_cast<double>(pool->SpawnedCount());
  state.counters["grown"] = static_cast<double>(pool->SpawnedCount() + pool->DespawnedCount() - warm);
  state.counters["hitsPerSecond"] =
      frame > framesBefore ? static_cast<double>(damage) / ((frame - framesBefore) * c_Dt) : 0.0;
}
BENCHMARK(BM_GunsFiringAt15Targets)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
