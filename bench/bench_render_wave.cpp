// Rendering a busy wave through real OpenGL: SDL's offscreen driver (Mesa llvmpipe) at
// 1280x720, World05 (the most islands) built from a fixed seed with its sky and fog, and 45
// bombers of a bonus wave flying at the gunner from their start box, seen from the gunner's
// place. One frame is the whole engine frame at 60 fps (game logic and physics are a few
// hundredths of a millisecond of it): drawing, presenting and the wait for the frame before,
// which the backend does each frame so that only one frame is ever queued.
// "triangles" and "draws" are the last frame's; "planes" the bombers still flying.
// Goal: 8 ms a frame in Release. Run: build/<type>-rel/bench/bench_render_wave
// (BRACKWING_BENCH_SHOT=FILE.png saves a picture of the scene first).
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <memory>

#include "WaveInFlight.h"
#include "combat/Player.h"
#include "engine/audio/AudioSystem.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/Resources.h"
#include "engine/core/Screen.h"
#include "engine/core/Template.h"
#include "engine/physics/PhysicsSystem.h"
#include "engine/render/Camera.h"
#include "engine/render/DebugDraw.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/Renderer.h"
#include "foundation/GameState.h"
#include "foundation/GameTypes.h"
#include "foundation/World.h"

namespace {

using namespace engine;

constexpr int c_Bombers = 45;
constexpr double c_Dt = 1.0 / 60.0;

void BM_RenderBusyWave(benchmark::State& state) {
  setenv("SDL_VIDEODRIVER", "offscreen", 0);
  Log::SetConsoleLevel(LogType::Error);
  EngineOptions options;
  options.headless = false;
  options.assetsDir = BRACKWING_ASSETS_DIR;
  auto game = std::make_unique<engine::Engine>(options, std::make_unique<ManualClock>());
  RenderOptions render;
  render.headless = false;
  render.hiddenWindow = true;
  render.vsync = false;
  Screen::SetSize(1280, 720);
  if (!RenderSystem::Install(*game, render)) {
    state.SkipWithError("no OpenGL context");
    return;
  }
  InstallPhysics(*game);
  RegisterAudioTypes();
  RegisterGameTypes();
  Random::InitState(1944);  // the same islands, clouds and flight paths on every run
  Player::Health(1000);
  GameState::State(e_GameState::InCombat);
  DebugDraw::SetEnabled(false);  // a player's run draws no hit-box outlines

  // The gunner's view, as the game's camera sees the world.
  GameObject* cameraObject = GameObject::Create("Main Camera");
  cameraObject->SetTag("MainCamera");
  auto* camera = cameraObject->AddComponent<Camera>();
  camera->SetFieldOfView(55.0f);
  camera->SetFarClipPlane(12000.0f);
  camera->SetClearFlags(Camera::e_ClearFlags::Skybox);
  auto world = Resources::Load<Template>("Worlds/World05");
  if (!world || !world->Instantiate()) {
    state.SkipWithError("no World05");
    return;
  }
  World::LoadSky();

  bench::WaveInFlight wave;
  if (!wave.Spawn(state, "HE111", c_Bombers)) return;
  game->StepFrames(60, c_Dt);  // the scenery builds, shaders and meshes are uploaded
  // To look at what is measured: BRACKWING_BENCH_SHOT=/tmp/wave.png saves the first frame.
  if (const char* shot = std::getenv("BRACKWING_BENCH_SHOT")) {
    Renderer::CaptureScreenshot(shot);
    game->StepFrame(c_Dt);
  }

  // Back to the start line now and then, so the wave stays in view however long this runs.
  wave.Fly(state, *game, c_Dt, 600);
  state.counters["triangles"] = static_cast<double>(Renderer::Stats().triangles);
  state.counters["draws"] = Renderer::Stats().drawCalls;
}
BENCHMARK(BM_RenderBusyWave)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(3.0);

}  // namespace

BENCHMARK_MAIN();
