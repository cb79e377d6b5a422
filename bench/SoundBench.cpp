// Sound costs: making every clip from its recipe (what the first frame of the main scene pays
// when no files replace them), the march alone, and a frame of gunfire through the pooled copies.
#include <benchmark/benchmark.h>

#include <memory>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioListener.h"
#include "engine/audio/AudioSystem.h"
#include "engine/audio/null/NullAudio.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "foundation/GameTypes.h"
#include "foundation/SoundManager.h"
#include "foundation/SoundRecipes.h"

namespace {

void BM_GenerateEveryRecipe(benchmark::State& state) {
  for (auto _ : state) {
    for (const auto& name : SoundRecipes::Names()) benchmark::DoNotOptimize(SoundRecipes::Generate(name));
  }
}
BENCHMARK(BM_GenerateEveryRecipe)->Unit(benchmark::kMillisecond);

void BM_GenerateMenuMarch(benchmark::State& state) {
  for (auto _ : state) benchmark::DoNotOptimize(SoundRecipes::Generate("MenuMarch"));
}
BENCHMARK(BM_GenerateMenuMarch)->Unit(benchmark::kMillisecond);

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
