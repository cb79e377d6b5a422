// Single-instance lookups the game makes many times a frame: "is this a debug build?" (asked by
// every debug log call, so also in release runs with no BuildInfo) and the prefab lookup with
// and without its manager, in a scene of 2,000 objects; and the data-table parse, which must stay
// linear in the length of a table and near-linear in the width of a line (a row is a map by column
// name); 8,000 cells on one line take about a millisecond.
// Run: build/<type>/bench/bench_foundation (add --benchmark_repetitions=5 for spread).
#include <benchmark/benchmark.h>

#include <memory>
#include <string>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "foundation/BuildInfo.h"
#include "foundation/CSVReader.h"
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

// One data row of range(0) cells, a quoted one among them.
void BM_CSVWideLine(benchmark::State& state) {
  const int cells = static_cast<int>(state.range(0));
  std::string header = "C0", line = "\"a, b\"";
  for (int i = 1; i < cells; ++i) {
    header += ",C" + std::to_string(i);
    line += "," + std::to_string(i);
  }
  const std::string text = header + "\n" + line;
  for (auto _ : state) benchmark::DoNotOptimize(CSVReader::Parse(text));
  state.SetComplexityN(cells);
  state.SetItemsProcessed(state.iterations() * cells);
}
BENCHMARK(BM_CSVWideLine)->RangeMultiplier(4)->Range(512, 32768)->Complexity();

// A table of range(0) rows shaped like the aircraft table's.
void BM_CSVLongTable(benchmark::State& state) {
  const int rows = static_cast<int>(state.range(0));
  std::string text = "PrefabName,Class,Nation,Name,EnginePower,MaxSpeed,HitPoints\r\n";
  for (int i = 0; i < rows; ++i)
    text += "P" + std::to_string(i) + ",Fighter,Germany,\"Plane, " + std::to_string(i) + "\",1200,150.5,60\r\n";
  for (auto _ : state) benchmark::DoNotOptimize(CSVReader::Parse(text));
  state.SetComplexityN(rows);
  state.SetItemsProcessed(state.iterations() * rows);
}
BENCHMARK(BM_CSVLongTable)->RangeMultiplier(4)->Range(256, 16384)->Complexity();

}  // namespace

BENCHMARK_MAIN();
