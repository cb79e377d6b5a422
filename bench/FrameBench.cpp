// One engine frame with 2,000 objects that each have an Update and 500 routines that wake
// every frame. Run: build/<type>/bench/bench_frame (add --benchmark_repetitions=5 for spread).
#include <benchmark/benchmark.h>

#include <memory>

#include "engine/core/Component.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Routine.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"

namespace {

using namespace engine;

// A small, realistic per-frame job: drift and spin a little.
class Drifter : public Component {
 public:
  void Update() override {
    Transform& t = GetTransform();
    t.SetLocalPosition(t.LocalPosition() + Vector3(0.0f, 0.0f, m_speed * Time::DeltaTime()));
  }
  float m_speed = 10.0f;
};

class Ticker : public Component {
 public:
  Routine Tick() {
    for (;;) {
      ++m_ticks;
      co_await NextFrame();
    }
  }
  long m_ticks = 0;
};

void BM_Frame(benchmark::State& state) {
  const int objects = static_cast<int>(state.range(0));
  const int routines = static_cast<int>(state.range(1));
  EngineOptions options;
  options.headless = true;
  Engine engine(options, std::make_unique<ManualClock>());
  for (int i = 0; i < objects; ++i) GameObject::Create("Drifter")->AddComponent<Drifter>();
  Ticker* ticker = GameObject::Create("Ticker")->AddComponent<Ticker>();
  for (int i = 0; i < routines; ++i) ticker->StartRoutine(ticker->Tick());
  engine.StepFrame(1.0 / 60.0);  // Starts run on the first frame; measure the steady state
  for (auto _ : state) engine.StepFrame(1.0 / 60.0);
  state.counters["ticks"] = static_cast<double>(ticker->m_ticks);
}
BENCHMARK(BM_Frame)->Args({2000, 500})->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
