// Enemy-wave costs: one frame of 0.02 s (one physics step with every plane's state handler and
// engine force, then the frame's updates) with a full bonus wave in flight: 45 bombers homing on
// their end boxes, or 60 flying bombs. The game's own plane templates, spawn boxes and aircraft
// table and the player's guns, headless. Planes are put back at the start line every 400 frames so none passes.
// Run: build/<type>-rel/bench/bench_waves
#include <benchmark/benchmark.h>

#include <memory>

#include "WaveInFlight.h"
#include "combat/Player.h"
#include "engine/anim/AnimationModule.h"
#include "engine/audio/AudioSystem.h"
#include "engine/core/Engine.h"
#include "engine/core/Random.h"
#include "engine/core/Resources.h"
#include "engine/core/Template.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/PhysicsSystem.h"
#include "engine/render/DebugDraw.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/RenderTypes.h"
#include "foundation/GameState.h"
#include "foundation/GameTypes.h"

namespace {

using namespace engine;

void BM_WaveFrame(benchmark::State& state, const char* model, int count) {
  EngineOptions options;
  options.headless = true;
  options.assetsDir = BRACKWING_ASSETS_DIR;
  auto game = std::make_unique<engine::Engine>(options, std::make_unique<ManualClock>());
  InstallPhysics(*game);
  InstallAnimation(*game);
  RenderSystem::Install(*game, RenderOptions{});
  RegisterAudioTypes();
  RegisterGameTypes();
  Random::InitState(11);
  Player::Health(1000);
  GameState::State(e_GameState::InCombat);
  // As a player's run has it: no debug shapes (a fresh engine draws them for tests), and the
  // guns in place, which every plane's aim marker looks up each frame.
  DebugDraw::SetEnabled(false);
  if (auto rig = Resources::Load<Template>("Templates/Combat/Player")) rig->Instantiate();

  bench::WaveInFlight wave;
  if (!wave.Spawn(state, model, count)) return;
  game->StepFrames(10, 0.02);

  wave.Fly(state, *game, 0.02, 400);
}

BENCHMARK_CAPTURE(BM_WaveFrame, bombers_45, "HE111", 45)->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BM_WaveFrame, drones_60, "V1", 60)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
