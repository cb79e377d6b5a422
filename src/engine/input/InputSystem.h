// InputSystem: joins input to the engine's frame. At the start of every frame it clears the
// last frame's edges, lets the backend report what happened, completes the state (touch
// phases, axes, pointers) and raises the gamepad and finger events.
#pragma once

#include <memory>

#include "engine/core/Engine.h"
#include "engine/input/InputBackend.h"
#include "engine/input/InputState.h"

namespace engine {

class ScriptedInput;

class InputSystem final : public EngineSystem {
 public:
  explicit InputSystem(std::unique_ptr<InputBackend> backend);
  ~InputSystem() override;

  const char* SystemName() const override { return "Input"; }
  void PollInput() override;
  void Shutdown() override;

  InputBackend& Backend() { return *m_backend; }
  InputState& State() { return m_state; }

 private:
  std::unique_ptr<InputBackend> m_backend;
  InputState m_state;
  bool m_shutDown = false;
};

// Installs an input system on the scripted backend and returns the backend for the test (or
// the headless run) to drive.
ScriptedInput& InstallScriptedInput(Engine& engine);

}  // namespace engine
