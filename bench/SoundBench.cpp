// Sound costs: making every clip from its recipe (what a first start pays when no files replace
// them), the march alone, reading every clip back from the disk cache (what later starts pay),
// every clip through the bank's workers from an empty cache (a first start, as the level sees it),
// and a frame of gunfire through the pooled copies.
#include <benchmark/benchmark.h>
#include <stdlib.h>

#include <filesystem>
#include <memory>
#include <string>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioListener.h"
#include "engine/audio/AudioSystem.h"
#include "engine/audio/null/NullAudio.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/storage/DataFolder.h"
#include "foundation/GameTypes.h"
#include "foundation/SoundBank.h"
#include "foundation/SoundManager.h"
#include "foundation/SoundRecipes.h"

namespace {

// A data folder of the benchmark's own, removed at the end.
struct ScratchFolder {
  ScratchFolder() {
    std::string pattern = (std::filesystem::temp_directory_path() / "brackwing-bench-XXXXXX").string();
    if (mkdtemp(pattern.data())) path = pattern;
  }
  ~ScratchFolder() {
    std::error_code ec;
    if (!path.empty()) std::filesystem::remove_all(path, ec);
  }
  std::string path;
};

void BM_GenerateEveryRecipe(benchmark::State& state) {
  for (auto _ : state) {
    for (const auto& name : SoundRecipes::Names()) benchmark::DoNotOptimize(SoundRecipes::Generate(name));
  }
}
// Wall time: the march plays its layers on threads of their own.
BENCHMARK(BM_GenerateEveryRecipe)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_GenerateMenuMarch(benchmark::State& state) {
  for (auto _ : state) benchmark::DoNotOptimize(SoundRecipes::Generate("MenuMarch"));
}
BENCHMARK(BM_GenerateMenuMarch)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_ReadEveryClipFromTheCache(benchmark::State& state) {
  ScratchFolder data;
  for (const auto& name : SoundRecipes::Names()) SoundBank::Samples(name, data.path);  // fills the cache
  for (auto _ : state) {
    for (const auto& name : SoundRecipes::Names()) benchmark::DoNotOptimize(SoundBank::Samples(name, data.path));
  }
}
BENCHMARK(BM_ReadEveryClipFromTheCache)->Unit(benchmark::kMillisecond);

// Start, then every clip asked for in table order, as the level does: the wall time the main
// thread waits, from an empty cache each time (synthesis, and the cache files written).
void BM_EveryClipThroughTheWorkersFromAnEmptyCache(benchmark::State& state) {
  ScratchFolder data;
  engine::DataFolder::SetOverride(data.path);
  for (auto _ : state) {
    state.PauseTiming();
    std::filesystem::remove_all(data.path + "/" + std::string(SoundBank::c_CacheFolder));
    state.ResumeTiming();
    SoundBank::Start();
    for (const auto& name : SoundRecipes::Names()) benchmark::DoNotOptimize(SoundBank::Clip(name));
    SoundBank::Stop();
  }
  engine::DataFolder::SetOverride(std::nullopt);
}
BENCHMARK(BM_EveryClipThroughTheWorkersFromAnEmptyCache)->Unit(benchmark::kMillisecond)->UseRealTime();

// One frame in which both guns fire (two shots and two brass sounds), with earlier shots ending.
void BM_GunfireFrame(benchmark::State& state) {
  engine::EngineOptions options;
  options.headless = true;
  engine::Engine engine(options, std::make_unique<engine::ManualClock>());
  engine.AddSystem(std::make_unique<engine::AudioSystem>(std::make_unique<engine::NullAudio>()));
  RegisterGameTypes();
  engine::GameObject::Create("AudioListener")->AddComponent<engine::AudioListener>();
  auto* manager = engine::GameObject::Create(SoundManager::c_ObjectName)->AddComponent<SoundManager>();
  manager->m_audioClips = {SoundRecipes::Generate("GunFire"), SoundRecipes::Generate("BrassShellBounce01")};
  engine.StepFrames(1, 0.02);
  for (auto _ : state) {
    SoundManager::PlayClip("GunFire", 0.9f, 1.1f);
    SoundManager::PlayClip("GunFire", 0.8f, 0.9f);
    SoundManager::PlayClip("BrassShellBounce01", 0.6f, 0.8f);
    SoundManager::PlayClip("BrassShellBounce01", 0.6f, 0.9f);
    engine.StepFrames(1, 0.02);
  }
}
BENCHMARK(BM_GunfireFrame)->Unit(benchmark::kMicrosecond);

}  // namespace
BENCHMARK_MAIN();
