// Component: a piece of behaviour or data attached to a GameObject. The engine calls the virtual
// hooks below in the order of the frame (see Engine.h); override only what a component needs.
#pragma once

#include <cstdint>
#include <string>
#include <type_traits>
#include <vector>

#include "engine/core/Object.h"
#include "engine/core/Routine.h"

namespace engine {

class GameObject;
class Transform;
class Collider;
struct Collision;

// Which per-frame hooks a concrete component type overrides; found at compile time so the frame
// loop only visits components that have work to do.
enum ComponentHook : std::uint8_t {
  c_HookUpdate = 1 << 0,
  c_HookLateUpdate = 1 << 1,
  c_HookFixedUpdate = 1 << 2,
  c_HookGui = 1 << 3,
};

class Component : public Object {
 public:
  Component();
  ~Component() override;

  GameObject& GetGameObject() const { return *m_gameObject; }
  Transform& GetTransform() const;

  // Components keep their object's name.
  void SetName(std::string name) override;

  bool Enabled() const { return m_enabled; }
  void SetEnabled(bool enabled);
  // Enabled, on an object active in the hierarchy, and not on its way out.
  bool IsActiveAndEnabled() const;

  template <typename T>
  T* GetComponent() const;
  template <typename T>
  T* GetComponentInChildren(bool includeInactive = false) const;
  template <typename T>
  T* GetComponentInParent(bool includeInactive = false) const;
  const std::string& Tag() const;
  bool CompareTag(std::string_view tag) const;

  // Routines hosted by this component. They end when stopped, when this component or its object
  // is destroyed, or when the object is deactivated.
  RoutineHandle StartRoutine(Routine routine);
  void StopRoutine(const RoutineHandle& handle);
  void StopAllRoutines();

  // Lifecycle hooks.
  virtual void Awake() {}
  virtual void OnEnable() {}
  virtual void Start() {}
  virtual void Update() {}
  virtual void FixedUpdate() {}
  virtual void LateUpdate() {}
  virtual void OnDisable() {}
  virtual void OnDestroy() {}
  virtual void OnApplicationPause(bool /*paused*/) {}
  virtual void OnApplicationFocus(bool /*focused*/) {}
  virtual void OnApplicationQuit() {}
  // Pool callbacks: the copy was taken out of / returned to its pool.
  virtual void OnSpawned() {}
  virtual void OnDespawned() {}
  // Physics contacts (filled by the physics module).
  virtual void OnTriggerEnter(Collider& /*other*/) {}
  virtual void OnTriggerStay(Collider& /*other*/) {}
  virtual void OnTriggerExit(Collider& /*other*/) {}
  virtual void OnCollisionEnter(const Collision& /*collision*/) {}
  virtual void OnCollisionExit(const Collision& /*collision*/) {}
  // Immediate-mode debug interface (filled by the debug module).
  virtual void OnGUI() {}

  // Engine bookkeeping; not for game code.
  std::uint8_t Hooks() const { return m_hooks; }
  void SetHooks(std::uint8_t hooks) { m_hooks = hooks; }
  bool HasAwoken() const { return m_awoken; }
  bool HasStarted() const { return m_started; }
  bool IsEnabledCalled() const { return m_onEnableCalled; }

 private:
  friend class GameObject;
  friend class ObjectLifecycle;
  GameObject* m_gameObject = nullptr;
  bool m_enabled = true;
  bool m_awoken = false;
  bool m_started = false;
  bool m_onEnableCalled = false;  // OnEnable ran and OnDisable has not yet
  std::uint8_t m_hooks = 0;
};

// The hooks a concrete type overrides. Taking `&T::Update` names the class that last declared
// Update; if that is still Component, T did not override it.
template <typename T>
constexpr std::uint8_t HooksOf() {
  std::uint8_t hooks = 0;
  if constexpr (!std::is_same_v<decltype(&T::Update), void (Component::*)()>) hooks |= c_HookUpdate;
  if constexpr (!std::is_same_v<decltype(&T::LateUpdate), void (Component::*)()>) hooks |= c_HookLateUpdate;
  if constexpr (!std::is_same_v<decltype(&T::FixedUpdate), void (Component::*)()>) hooks |= c_HookFixedUpdate;
  if constexpr (!std::is_same_v<decltype(&T::OnGUI), void (Component::*)()>) hooks |= c_HookGui;
  return hooks;
}

}  // namespace engine

#include "engine/core/GameObject.h"

namespace engine {

template <typename T>
T* Component::GetComponent() const {
  return m_gameObject->GetComponent<T>();
}
template <typename T>
T* Component::GetComponentInChildren(bool includeInactive) const {
  return m_gameObject->GetComponentInChildren<T>(includeInactive);
}
template <typename T>
T* Component::GetComponentInParent(bool includeInactive) const {
  return m_gameObject->GetComponentInParent<T>(includeInactive);
}

}  // namespace engine
