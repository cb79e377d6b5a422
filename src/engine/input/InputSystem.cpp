/*
 * Drives one backend through each frame and binds its state to the static Input facade and the
 * gestures, from construction until the first shutdown.
 */
#include "engine/input/InputSystem.h"

#include "engine/core/Time.h"
#include "engine/input/Input.h"
#include "engine/input/TouchGestures.h"
#include "engine/input/scripted/ScriptedInput.h"

namespace engine {

InputSystem::InputSystem(std::unique_ptr<InputBackend> backend) : m_backend(std::move(backend)) {
  RegisterInputTypes();
  TouchGestures::Reset();
  Input::Attach(&m_state, m_backend.get());
}

InputSystem::~InputSystem() { Shutdown(); }

void InputSystem::PollInput() {
  m_state.BeginFrame();
  m_backend->Poll(m_state);
  m_state.EndFrame(Time::UnscaledDeltaTime(), Time::UnscaledTimeAsDouble());
  // Raised after EndFrame, so handlers read this frame's finished axes, pointers and touch phases.
  for (const auto& pad : m_state.GamepadsAdded()) Input::GamepadConnected().Raise(pad);
  for (const auto& pad : m_state.GamepadsRemoved()) Input::GamepadDisconnected().Raise(pad);
  TouchGestures::Update(m_state, Time::UnscaledDeltaTime());
}

void InputSystem::Shutdown() {
  // The destructor calls this again; the second call does nothing.
  if (m_shutDown) return;
  m_shutDown = true;
  m_backend->Shutdown();
  if (Input::Detach(&m_state)) TouchGestures::Reset();
}

ScriptedInput& InstallScriptedInput(Engine& engine) {
  auto backend = std::make_unique<ScriptedInput>();
  // Taken before the move: the unique_ptr changes hands, but the object stays put.
  ScriptedInput& scripted = *backend;
  engine.AddSystem(std::make_unique<InputSystem>(std::move(backend)));
  return scripted;
}

}  // namespace engine
