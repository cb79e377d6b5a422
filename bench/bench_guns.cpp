// The player's guns, headless: one frame of both guns firing without pause (the trigger held
// through scripted input, as a player holds Space; the heat rate is raised so they never
// overheat) while the aim sweeps across 15 targets spread over the field of fire, with the
// rounds in flight, their trigger contacts and the hit effects from "Pool_FX".
// Per game second: "roundsPerSecond" fired, "hitsPerSecond" rounds that struck a target,
// "damagePerSecond" what they dealt. "inFlight" is the mean number of rounds out of the pool,
// "grown" how many round copies the pool had to make after warming up (0: sustained fire
// allocates no new rounds). The benchmark stops with an error if the guns do not fire.
// Run: build/<type>-rel/bench/bench_guns
#include <benchmark/benchmark.h>

#include <cmath>
#include <memory>
#include <string>

#include "combat/Bullet.h"
#include "combat/Gun.h"
#include "combat/Scorecard.h"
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
#include "engine/input/InputSystem.h"
#include "engine/input/KeyCode.h"
#include "engine/input/scripted/ScriptedInput.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Collider.h"
#include "engine/physics/PhysicsSystem.h"
#include "engine/render/RenderSystem.h"
#include "foundation/GameSettings.h"
#include "foundation/GameState.h"
#include "foundation/GameTypes.h"
#include "input/InputMode.h"

namespace {

using namespace engine;

constexpr int c_Targets = 15;
constexpr double c_Dt = 1.0 / 60.0;

// A struck part, as the planes' parts are: it reads the damage of every round that touches it.
class BenchTarget final : public Component {
 public:
  void OnTriggerEnter(Collider& other) override {
    if (const Bullet* bullet = other.GetGameObject().GetComponent<Bullet>()) {
      ++hits;
      damage += bullet->Damage();
    }
  }
  int hits = 0;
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
  auto scripted = std::make_unique<ScriptedInput>();
  ScriptedInput* input = scripted.get();
  engine->AddSystem(std::make_unique<InputSystem>(std::move(scripted)));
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
  if (!gun || !GameObject::Find("Gimbal")) {
    state.SkipWithError("the player rig has no gun or gimbal");
    return;
  }
  gun->m_heatRate = 1.0e6f;  // never overheats
  Transform& gimbal = GameObject::Find("Gimbal")->GetTransform();
  // The trigger as a touch-screen player pulls it: Space held down (the gun reads its own
  // trigger every frame, so setting it from outside would be undone on the next Update).
  engine->StepFrame(c_Dt);
  InputMode::Mode(e_inputMode::Touch);
  input->PressKey(KeyCode::Space);
  int frame = 0;
  auto play = [&] {
    // Sweep left and right across the targets, two seconds each way.
    const float yaw = 30.0f * std::sin(static_cast<float>(frame) * static_cast<float>(c_Dt) * 1.5708f);
    gimbal.SetEulerAngles(Vector3(0.0f, yaw, 0.0f));
    engine->StepFrames(1, c_Dt);
    ++frame;
  };
  for (int i = 0; i < 300; ++i) play();  // 5 s: rounds have come back to the pool many times
  if (!Gun::Firing()) {
    state.SkipWithError("the guns are not firing");
    return;
  }

  SpawnPool* pool = PoolManager::Current().Get(Gun::c_PoolName);
  const std::size_t warm = pool->SpawnedCount() + pool->DespawnedCount();
  auto totals = [&] {
    std::pair<int, int> sum{0, 0};
    for (const BenchTarget* target : targets) sum = {sum.first + target->hits, sum.second + target->damage};
    return sum;
  };
  const auto [hitsBefore, damageBefore] = totals();
  const int firedBefore = Scorecard::LevelRoundsFired();
  const int framesBefore = frame;
  double inFlight = 0.0;
  for (auto _ : state) {
    play();
    inFlight += static_cast<double>(pool->SpawnedCount());
  }
  const auto [hitsAfter, damageAfter] = totals();
  const double seconds = (frame - framesBefore) * c_Dt;
  // Game seconds, not wall time: what the guns did over the frames measured.
  auto perSecond = [seconds](int count) { return seconds > 0.0 ? static_cast<double>(count) / seconds : 0.0; };
  state.counters["roundsPerSecond"] = perSecond(Scorecard::LevelRoundsFired() - firedBefore);
  state.counters["hitsPerSecond"] = perSecond(hitsAfter - hitsBefore);
  state.counters["damagePerSecond"] = perSecond(damageAfter - damageBefore);
  state.counters["inFlight"] = frame > framesBefore ? inFlight / (frame - framesBefore) : 0.0;
  state.counters["grown"] = static_cast<double>(pool->SpawnedCount() + pool->DespawnedCount() - warm);
}
BENCHMARK(BM_GunsFiringAt15Targets)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
