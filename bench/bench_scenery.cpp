// Building one world's scenery: the template instantiated and its first frame run, in which
// every island group builds its islands (height field, terrain mesh, box, placement against the
// physics world, merged forests) and every cloud emitter prewarms its sky. World01 and World05
// (the most islands) over the game's own assets, headless. Goal: under 150 ms in Release.
// Run: build/<type>/bench/bench_scenery
#include <benchmark/benchmark.h>

#include <memory>
#include <string>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Random.h"
#include "engine/core/Resources.h"
#include "engine/core/Template.h"
#include "engine/physics/PhysicsSystem.h"
#include "engine/render/RenderSystem.h"
#include "foundation/GameTypes.h"

namespace {

using namespace engine;

void BM_BuildWorldScenery(benchmark::State& state) {
  EngineOptions options;
  options.headless = true;
  options.assetsDir = BRACKWING_ASSETS_DIR;
  auto engine = std::make_unique<Engine>(options, std::make_unique<ManualClock>());
  RenderSystem::Install(*engine, RenderOptions{});
  InstallPhysics(*engine);
  RegisterGameTypes();
  const std::string name = state.range(0) == 1 ? "World01" : "World05";
  auto tmpl = Resources::Load<Template>("Templates/Scenery/" + name);
  if (!tmpl) {
    state.SkipWithError("no scenery template");
    return;
  }
  // The first build loads the meshes, materials and pictures; later ones find them cached.
  Random::InitState(1);
  Object::Destroy(tmpl->Instantiate());
  engine->StepFrames(2, 0.02);

  std::uint32_t seed = 1;
  for (auto _ : state) {
    Random::InitState(++seed);
    GameObject* scenery = tmpl->Instantiate();
    engine->StepFrame(0.02);  // Start: the groups build, the emitters prewarm
    state.PauseTiming();
    Object::Destroy(scenery);
    engine->StepFrame(0.02);
    state.ResumeTiming();
  }
  state.SetLabel(name);
}
BENCHMARK(BM_BuildWorldScenery)->Arg(1)->Arg(5)->Unit(benchmark::kMillisecond)->Iterations(10);

}  // namespace

BENCHMARK_MAIN();
