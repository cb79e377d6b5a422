/*
 * Turns clock readings into the shared Time values and drives lifecycle, routines and systems
 * through each frame in a fixed order. Run repeats RunFrame until a quit or a limit, while
 * StepFrame runs one frame at a time. Both Run and the destructor end in Shutdown, which does its
 * work once. The Application functions forward to the current engine.
 */
#include "engine/core/Engine.h"

#include <algorithm>
#include <thread>

#include "engine/core/Application.h"
#include "engine/core/Log.h"
#include "engine/core/ObjectLifecycle.h"
#include "engine/core/PoolManager.h"
#include "engine/core/Reflection.h"
#include "engine/core/Resources.h"
#include "engine/core/RoutineScheduler.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Time.h"

namespace engine {
namespace {
Engine* s_current = nullptr;
}

Engine::Engine(EngineOptions options, std::unique_ptr<Clock> clock) : m_options(std::move(options)) {
  if (s_current) Log::Error("A second Engine was made while one is running; the newer one takes over");
  s_current = this;
  // A clock passed in wins over fixedFps.
  if (clock) {
    m_clock = std::move(clock);
  } else if (m_options.fixedFps > 0) {
    m_clock = std::make_unique<FixedStepClock>(m_options.fixedFps);
  } else {
    m_clock = std::make_unique<SteadyClock>();
  }
  Time::Reset();
  RegisterCoreTypes();
  m_lifecycle = std::make_unique<ObjectLifecycle>();
  m_routines = std::make_unique<RoutineScheduler>();
  m_resources = std::make_unique<Resources>(m_options.assetsDir);
  m_scenes = std::make_unique<SceneManager>();
  m_pools = std::make_unique<PoolManager>();
  // Read last, so time spent constructing the engine is not counted in the first frame.
  m_lastClock = m_clock->Now();
}

Engine::~Engine() {
  Shutdown();
  // Cleared after Shutdown, because teardown code may still call Engine::Current().
  if (s_current == this) s_current = nullptr;
}

Engine& Engine::Current() { return *s_current; }
bool Engine::HasCurrent() { return s_current != nullptr; }

void Engine::AddSystem(std::unique_ptr<EngineSystem> system) { m_systems.push_back(std::move(system)); }

void Engine::AdvanceTime() {
  // Must precede Now(): a fixed-step clock moves only here.
  m_clock->OnFrame();
  const double now = m_clock->Now();
  const double real = std::max(0.0, now - m_lastClock);
  m_lastClock = now;
  // A long hitch (a breakpoint, a slow load) is not replayed in full.
  const double clamped = std::min(real, static_cast<double>(Time::s_maximumDeltaTime));
  Time::s_unscaledDeltaTime = static_cast<float>(clamped);
  Time::s_unscaledTime += clamped;
  // With a time scale of 0.5, a 0.02 s frame adds 0.01 s here but 0.02 s to the unscaled time.
  Time::s_deltaTime = static_cast<float>(clamped * Time::s_timeScale);
  Time::s_time += clamped * Time::s_timeScale;
  ++Time::s_frameCount;
}

void Engine::RunFixedSteps() {
  const double step = Time::s_fixedDeltaTime;
  // A zero step would never drain the accumulator, and the loop below would not end.
  if (step <= 0.0) return;
  // Leftover time carries over: with a 0.02 s step, a 0.05 s frame runs two steps and leaves 0.01
  // s. The small tolerance below keeps rounding from pushing a due step into the next frame.
  m_fixedAccumulator += Time::s_deltaTime;
  // The fixed clock runs a little behind the frame clock, by less than a step.
  while (m_fixedAccumulator >= step - 1e-9) {
    m_fixedAccumulator -= step;
    Time::s_fixedTime += step;
    Time::s_inFixedStep = true;
    m_lifecycle->RunStarts();
    m_lifecycle->RunFixedUpdate();
    for (auto& system : m_systems) system->FixedStep(static_cast<float>(step));
    m_routines->ResumeFixedUpdateWaits();
    Time::s_inFixedStep = false;
  }
}

void Engine::RunFrame() {
  m_inFrame = true;
  AdvanceTime();
  m_scenes->UpdateAsync();
  for (auto& system : m_systems) system->PollInput();
  RunFixedSteps();
  m_lifecycle->RunStarts();
  m_lifecycle->RunUpdate();
  m_routines->ResumeFrameWaits();
  // Run again so that components added during Update or by a resumed routine can start before
  // LateUpdate.
  m_lifecycle->RunStarts();
  m_lifecycle->RunLateUpdate();
  lateUpdated.Raise();
  for (auto& system : m_systems) system->Render();
  m_routines->ResumeEndOfFrameWaits();
  for (auto& system : m_systems) system->EndFrame();
  m_lifecycle->ProcessDestroys();
  // Cleared first, so InFrame() is already false while deferred loads run.
  m_inFrame = false;
  m_scenes->RunDeferredLoads();
}

int Engine::Run() {
  const double start = m_clock->Now();
  int frames = 0;
  while (!m_quitRequested) {
    const auto frameStart = std::chrono::steady_clock::now();
    RunFrame();
    ++frames;
    // Tested after the frame, so a limit of 0 still runs one frame.
    if (m_options.frames >= 0 && frames >= m_options.frames) break;
    // Measured on the engine's clock: at a fixed 50 fps, 2 seconds means about 100 frames, however
    // long they really take.
    if (m_options.quitAfterSeconds >= 0 && m_clock->Now() - start >= m_options.quitAfterSeconds) break;
    // Headless on the real clock: don't spin a core; a windowed build waits on vsync instead.
    if (m_clock->IsRealTime() && m_options.headless) {
      std::this_thread::sleep_until(frameStart + std::chrono::microseconds(16667));
    }
  }
  Shutdown();
  return 0;
}

void Engine::StepFrame(double seconds) {
  // With any other clock `seconds` has no effect, and the frame advances by that clock's own time.
  if (auto* manual = dynamic_cast<ManualClock*>(m_clock.get())) manual->Advance(seconds);
  RunFrame();
}

void Engine::StepFrames(int count, double secondsEach) {
  for (int i = 0; i < count; ++i) StepFrame(secondsEach);
}

void Engine::SetFocus(bool focused) {
  if (m_focused == focused) return;
  m_focused = focused;
  m_lifecycle->BroadcastFocus(focused);
  focusChanged.Raise(focused);
}

void Engine::SetApplicationPaused(bool paused) {
  m_lifecycle->BroadcastPause(paused);
  applicationPaused.Raise(paused);
}

void Engine::Shutdown() {
  if (m_shutDown) return;
  // Set before the work, so a nested call returns at once.
  m_shutDown = true;
  m_lifecycle->BroadcastQuit();
  for (auto& system : m_systems) system->Shutdown();
  m_routines->Clear();
  m_scenes->DestroyAll();
  // Drops routines started while the scenes were being destroyed.
  m_routines->Clear();
  for (auto& clear : m_staticClears) clear();
  m_staticClears.clear();
  // Systems are freed last, so GetSystem still finds them during scene teardown and the static
  // clears.
  m_systems.clear();
}

// --- Application ----------------------------------------------------------------------------

void Application::Quit() { Engine::Current().RequestQuit(); }
// Answers false when no engine exists; the other functions here need a current one.
bool Application::IsQuitting() { return Engine::HasCurrent() && Engine::Current().QuitRequested(); }
const std::string& Application::AssetsPath() { return Engine::Current().Options().assetsDir; }
const std::string& Application::PersistentDataPath() { return Engine::Current().Options().dataDir; }
bool Application::IsHeadless() { return Engine::Current().Options().headless; }
bool Application::IsFocused() { return Engine::Current().IsFocused(); }
void Application::RegisterStaticClear(std::function<void()> clear) {
  Engine::Current().RegisterStaticClear(std::move(clear));
}

}  // namespace engine
