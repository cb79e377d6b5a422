// Cloud emitter costs: one after-frame rebuild of an emitter's card mesh (ageing, drift, fade
// and the refill of positions, colours, coordinates and indices) at the usual 2 clouds a
// second over 20 s (about 40 cards) and at a dense 20 a second (about 400), headless.
// Run: build/<type>/bench/bench_clouds
#include <benchmark/benchmark.h>

#include <memory>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Random.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/RenderSystem.h"
#include "scenery/CloudGenerator.h"

namespace {

using namespace engine;

void BM_CloudEmitterFrame(benchmark::State& state) {
  EngineOptions options;
  options.headless = true;
  auto engine = std::make_unique<Engine>(options, std::make_unique<ManualClock>());
  RenderSystem::Install(*engine, RenderOptions{});
  Random::InitState(7);

  GameObject* sky = GameObject::Create("Clouds");
  sky->AddComponent<MeshFilter>();
  sky->AddComponent<MeshRenderer>();
  auto* clouds = sky->AddComponent<CloudGenerator>();
  clouds->m_emissionRate = static_cast<float>(state.range(0));
  clouds->m_lifetime = 20.0f;
  clouds->m_TextureTiles = Vector2(4, 2);
  clouds->m_offsetSpeed = Vector3(0, 0, -30);
  engine->StepFrames(120, 1.0 / 60.0);  // started, prewarmed and settled; DeltaTime stays 1/60

  for (auto _ : state) {
    clouds->LateUpdate();
    benchmark::DoNotOptimize(clouds->m_mesh);
  }
  state.counters["clouds"] = static_cast<double>(clouds->clouds.size());
}
BENCHMARK(BM_CloudEmitterFrame)->Arg(2)->Arg(20)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
