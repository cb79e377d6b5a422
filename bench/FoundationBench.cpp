// Single-instance lookups the game makes many times a frame: "is this a debug build?" (asked by
// every debug log call, so also in release runs with no BuildInfo) and the prefab lookup with
// and without its manager, in a scene of 2,000 objects.
// Run: build/<type>/bench/bench_foundation (add --benchmark_repetitions=5 for spread).
#include <benchmark/benchmark.h>

#include <memory>
#include <string>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "foundation/BuildInfo.h"
#include "foundation/PrefabManager.h"

namespace {

using namespace engine;

constexpr int c_Objects = 2000;

std::unique_ptr<Engine> MakeScene() {
  auto engine = std::make_unique<Engine>(EngineOptions{}, std::make_unique<ManualClock>());
  for (int i = 0; i < c_Objects; ++i) GameObject::Create("Object " + std::to_string(i));
  return engine;
}

void BM_DebugFlag(benchmark::State& state) {
  auto engine = MakeScene();
  if (state.range(0)) GameObject::Create("BuildInfo")->AddComponent<BuildInfo>();
  for (auto _ : state) benchmark::DoNotOptimize(BuildInfo::Debug());
  state.SetLabel(state.range(0) ? "with a BuildInfo" : "without a BuildInfo");
}
BENCHMARK(BM_DebugFlag)->Arg(0)->Arg(1);

void BM_PrefabLookup(benchmark::State& state) {
  auto engine = MakeScene();
  if (state.range(0)) GameObject::Create("PrefabManager")->AddComponent<PrefabManager>();
  for (auto _ : state) benchmark::DoNotOptimize(PrefabManager::Instance());
  state.SetLabel(state.range(0) ? "cached manager" : "no manager: a search by name");
}
BENCHMARK(BM_PrefabLookup)->Arg(0)->Arg(1);

}  // namespace

BENCHMARK_MAIN();
