// Per-frame cost of the input, audio and debug-overlay systems, each on its headless backend:
// a frame of input with keys, mouse and two fingers down read by name; 64 playing 3D sounds
// mixed; a debug panel of 16 buttons and 4 labels. Run: build/<type>/bench/bench_input_audio.
#include <benchmark/benchmark.h>

#include <memory>
#include <string>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioListener.h"
#include "engine/audio/AudioSource.h"
#include "engine/audio/AudioSystem.h"
#include "engine/core/Component.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/debug/DebugOverlay.h"
#include "engine/debug/Gui.h"
#include "engine/input/Input.h"
#include "engine/input/InputSystem.h"
#include "engine/input/scripted/ScriptedInput.h"

namespace {

using namespace engine;

// Each benchmark builds its own engine here and adds only the systems it measures, so the cost of
// one backend does not leak into the figures of another.
std::unique_ptr<Engine> MakeEngine() {
  EngineOptions options;
  options.headless = true;
  return std::make_unique<Engine>(options, std::make_unique<ManualClock>());
}

// Reads input the way game code does: by name, several times a frame.
class Reader : public Component {
 public:
  // Four passes of five lookups by name make 20 a frame, plus one touch count.
  void Update() override {
    for (int i = 0; i < 4; ++i) {
      sum += Input::GetKey("Space") + Input::GetKeyDown("LeftArrow") + Input::GetButton("Fire1");
      // The cast cuts the combined value towards zero: 0.55 on the first axis and 1 on the second
      // give 5.5 + 1 = 6.5, which adds 6.
      sum += static_cast<long>(Input::GetAxis("Horizontal") * 10 + Input::GetAxis("Mouse X"));
    }
    sum += Input::TouchCount();
  }
  long sum = 0;
};

void BM_InputFrame(benchmark::State& state) {
  auto engine = MakeEngine();
  ScriptedInput& input = InstallScriptedInput(*engine);
  GameObject::Create("Reader")->AddComponent<Reader>();
  // Nothing releases these keys or lifts the two fingers, so they stay down for the whole run.
  input.PressKey(KeyCode::Space);
  input.PressKey(KeyCode::D);
  input.BeginTouch(0, Vector2(100, 100));
  input.BeginTouch(1, Vector2(900, 300));
  // One frame before the loop keeps the component's start-up and the first sight of the presses
  // out of the timing.
  engine->StepFrame(0.016);
  float x = 0.0f;
  for (auto _ : state) {
    x += 1.0f;
    // Because x grows by one each pass, the mouse and finger 0 move every frame, while finger 1
    // rests where it began.
    input.MoveMouse(Vector2(x, 50));
    input.MoveTouch(0, Vector2(100 + x, 100));
    engine->StepFrame(0.016);
  }
}
BENCHMARK(BM_InputFrame);

void BM_AudioFrame(benchmark::State& state) {
  auto engine = MakeEngine();
  AudioOptions options;
  options.output = AudioOptions::e_Output::Silent;
  engine->AddSystem(std::make_unique<AudioSystem>(options));
  GameObject::Create("Ears")->AddComponent<AudioListener>();
  auto clip = AudioClip::Create("hum", 48000, 1, 48000);
  const int count = static_cast<int>(state.range(0));
  for (int i = 0; i < count; ++i) {
    auto* source = GameObject::Create("Engine")->AddComponent<AudioSource>();
    // With 64 sources the x positions run from 0 to 630, so each one has its own distance from the
    // listener.
    source->GetTransform().SetPosition(Vector3(static_cast<float>(i * 10), 0, 100));
    source->SetClip(clip);
    // The clip lasts one second, about 62 frames of 0.016 s. Without looping the sources would run
    // out early and later frames would mix nothing.
    source->SetLoop(true);
    source->SetSpatialBlend(1.0f);
    source->Play();
  }
  for (auto _ : state) engine->StepFrame(0.016);
}
BENCHMARK(BM_AudioFrame)->Arg(64);

class DebugPanel : public Component {
 public:
  void OnGUI() override {
    for (int row = 0; row < 16; ++row) {
      // The rows are 40 high and 40 apart, so the buttons stack without gaps from y = 75 to 715.
      if (Gui::Button(Rect(0, 75.0f + row * 40.0f, 190, 40), "Spawn Planes: True")) ++clicks;
    }
    for (int line = 0; line < 4; ++line)
      Gui::Label(Rect(5, 10.0f + line * 20.0f, 500, 20), "Menu: Main(1.25) Back: None");
  }
  int clicks = 0;
};

void BM_DebugOverlayFrame(benchmark::State& state) {
  auto engine = MakeEngine();
  // No press or movement is scripted, so the frames measure an idle panel.
  InstallScriptedInput(*engine);
  DebugOverlayOptions options;
  options.enabled = true;
  engine->AddSystem(std::make_unique<DebugOverlay>(options));
  GameObject::Create("Panel")->AddComponent<DebugPanel>();
  for (auto _ : state) engine->StepFrame(0.016);
}
BENCHMARK(BM_DebugOverlayFrame);

}  // namespace

BENCHMARK_MAIN();
