// Engine: owns the scenes, the lifecycle lists, the routines, resources and pools, and runs
// the frame:
//
//   async scene loads → poll input → fixed steps (0.02 s each, as many as the scaled time owes:
//   FixedUpdate, physics, contacts, routines waiting for a fixed step) → Start → Update →
//   routines waiting on frames, conditions and (scaled or real) seconds → LateUpdate → modules
//   stepping their own lists (lateUpdated: particles) → render →
//   routines waiting for the end of the frame → deferred destroys → scene loads asked for
//   during the frame.
//
// One engine exists at a time; game code reaches it through the static facades (Time,
// GameObject::Find, SceneManager::Current, Resources, ...).
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/core/Clock.h"
#include "engine/core/Event.h"

namespace engine {

class ObjectLifecycle;
class RoutineScheduler;
class SceneManager;
class Resources;
class PoolManager;

struct EngineOptions {
  bool headless = true;
  int frames = -1;               // stop after this many frames (-1: no limit)
  double quitAfterSeconds = -1;  // stop after this much real (clock) time (-1: no limit)
  double fixedFps = 0;           // >0: every frame advances exactly 1/fixedFps seconds
  std::string assetsDir;
  std::string dataDir;
};

// A module that takes part in the frame (input, physics, rendering, audio, debug overlay).
class EngineSystem {
 public:
  virtual ~EngineSystem() = default;
  virtual const char* SystemName() const = 0;
  virtual void PollInput() {}
  // After FixedUpdate: step the simulation by `dt` seconds and report contacts.
  virtual void FixedStep(float /*dt*/) {}
  virtual void Render() {}
  virtual void EndFrame() {}
  // Before the scenes are torn down.
  virtual void Shutdown() {}
};

class Engine {
 public:
  explicit Engine(EngineOptions options = {}, std::unique_ptr<Clock> clock = nullptr);
  ~Engine();
  Engine(const Engine&) = delete;
  Engine& operator=(const Engine&) = delete;

  static Engine& Current();
  static bool HasCurrent();

  void RunFrame();
  // Runs frames until a quit is asked for or a frame/time limit is reached. Returns the exit code.
  int Run();
  // For tests on a ManualClock: advances the clock by `seconds`, then runs one frame.
  void StepFrame(double seconds);
  void StepFrames(int count, double secondsEach);

  // True while RunFrame runs (game code is on the stack).
  bool InFrame() const { return m_inFrame; }

  void RequestQuit() { m_quitRequested = true; }
  bool QuitRequested() const { return m_quitRequested; }
  // Window focus, or the application going to the background and back.
  void SetFocus(bool focused);
  void SetApplicationPaused(bool paused);
  bool IsFocused() const { return m_focused; }

  void AddSystem(std::unique_ptr<EngineSystem> system);
  template <typename T>
  T* GetSystem() const {
    for (auto& system : m_systems) {
      if (auto* s = dynamic_cast<T*>(system.get())) return s;
    }
    return nullptr;
  }

  const EngineOptions& Options() const { return m_options; }
  Clock& GetClock() { return *m_clock; }
  ObjectLifecycle& Lifecycle() { return *m_lifecycle; }
  RoutineScheduler& Routines() { return *m_routines; }
  SceneManager& Scenes() { return *m_scenes; }
  Resources& GetResources() { return *m_resources; }
  PoolManager& Pools() { return *m_pools; }

  void RegisterStaticClear(std::function<void()> clear) { m_staticClears.push_back(std::move(clear)); }

  Event<bool> focusChanged;
  Event<bool> applicationPaused;
  // Raised every frame right after the components' LateUpdate: for engine modules that step all
  // their live components of one kind in one tight loop (particle systems) rather than through
  // one LateUpdate call each on the frame's list of every component.
  Event<> lateUpdated;

 private:
  void Shutdown();
  void AdvanceTime();
  void RunFixedSteps();

  EngineOptions m_options;
  std::unique_ptr<Clock> m_clock;
  std::unique_ptr<ObjectLifecycle> m_lifecycle;
  std::unique_ptr<RoutineScheduler> m_routines;
  std::unique_ptr<Resources> m_resources;
  std::unique_ptr<SceneManager> m_scenes;
  std::unique_ptr<PoolManager> m_pools;
  std::vector<std::unique_ptr<EngineSystem>> m_systems;
  std::vector<std::function<void()>> m_staticClears;
  double m_lastClock = 0.0;
  double m_fixedAccumulator = 0.0;
  bool m_quitRequested = false;
  bool m_focused = true;
  bool m_shutDown = false;
  bool m_inFrame = false;
};

}  // namespace engine
