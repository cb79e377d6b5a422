// Combat-effect costs, headless: a frame of steady fire — `range(0)` bullet hits taken from
// "Pool_FX" every frame and a big explosion every half second, each effect simulating its
// particles and handing itself back. Once warm the pool stops growing: "copies" is the number of
// effect objects the pool holds and "grown" how many it had to make after warming up (a few at
// most: the steady state needs no new objects however long it runs). "usPerHit" is the frame's
// time over its hits: with 1 hit a frame about 60 copies are alive, with 40 about 2,000, and a
// hit should cost about the same in both (spawning and despawning must not scale with the
// copies); BM_FxHitsOnlyFrame leaves the explosions out so that the comparison is clean.
// Run: build/<type>/bench/bench_effects
#include <benchmark/benchmark.h>

#include <memory>

#include "combat/FXManager.h"
#include "engine/audio/AudioSystem.h"
#include "engine/audio/null/NullAudio.h"
#include "engine/core/Engine.h"
#include "engine/core/PoolManager.h"
#include "engine/core/Random.h"
#include "engine/core/Resources.h"
#include "engine/core/SpawnPool.h"
#include "engine/core/Template.h"
#include "engine/physics/PhysicsSystem.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/RenderSystem.h"
#include "engine/ui/UiSystem.h"
#include "foundation/GameTypes.h"

namespace {

using namespace engine;
using FxType = FXManager::FxType;

void RunFx(benchmark::State& state, bool explosions) {
  EngineOptions options;
  options.headless = true;
  options.assetsDir = BRACKWING_ASSETS_DIR;
  auto engine = std::make_unique<Engine>(options, std::make_unique<ManualClock>());
  InstallPhysics(*engine);
  UiSystem::Install(*engine);
  RenderSystem::Install(*engine, RenderOptions{});
  engine->AddSystem(std::make_unique<AudioSystem>(std::make_unique<NullAudio>()));
  RegisterGameTypes();
  Random::InitState(11);
  Resources::Load<Template>("Templates/Combat/FXManager")->Instantiate();
  engine->StepFrames(1, 1.0 / 60.0);

  const int hitsPerFrame = static_cast<int>(state.range(0));
  int frame = 0;
  auto play = [&] {
    for (int i = 0; i < hitsPerFrame; ++i) {
      const float x = static_cast<float>((frame * 37 + i * 53) % 1600 - 800);
      FXManager::AddFXAtPosition(FxType::BulletHit, Vector3(x, 100.0f, 2000.0f + 40.0f * static_cast<float>(i)));
    }
    if (explosions && frame % 30 == 0) FXManager::AddFXAtPosition(FxType::BigExplosion, Vector3(0.0f, 200.0f, 3000.0f));
    engine->StepFrames(1, 1.0 / 60.0);
    ++frame;
  };
  for (int i = 0; i < 600; ++i) play();  // 10 s: every effect has come back at least once

  SpawnPool* pool = PoolManager::Current().Get(FXManager::c_PoolName);
  const std::size_t warm = pool->SpawnedCount() + pool->DespawnedCount();
  for (auto _ : state) play();
  state.counters["copies"] = static_cast<double>(pool->SpawnedCount() + pool->DespawnedCount());
  state.counters["grown"] = static_cast<double>(pool->SpawnedCount() + pool->DespawnedCount() - warm);
  state.counters["out"] = static_cast<double>(pool->SpawnedCount());
  // Particle systems the frame steps: only those still playing or with particles (a bullet hit's
  // flash and sparks are done long before its smoke), not every system of every copy out.
  state.counters["stepped"] = static_cast<double>(ParticleSystem::SteppedCount());
  // Rate, inverted, of hits in millions: microseconds of (real) time per hit.
  state.counters["usPerHit"] = benchmark::Counter(static_cast<double>(state.iterations()) * hitsPerFrame / 1.0e6,
                                                  benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}

void BM_FxSteadyFireFrame(benchmark::State& state) { RunFx(state, /*explosions=*/true); }
BENCHMARK(BM_FxSteadyFireFrame)->Arg(4)->Arg(20)->Arg(40)->Unit(benchmark::kMicrosecond)->UseRealTime();

// Hits alone, so that a frame's time is all hits and "usPerHit" compares across the counts.
void BM_FxHitsOnlyFrame(benchmark::State& state) { RunFx(state, /*explosions=*/false); }
BENCHMARK(BM_FxHitsOnlyFrame)->Arg(1)->Arg(4)->Arg(20)->Arg(40)->Unit(benchmark::kMicrosecond)->UseRealTime();

}  // namespace

BENCHMARK_MAIN();
