// ExecuteEvents: delivers one UI event to the enabled components of an object that implement
// its handler interface, and finds the nearest object up the hierarchy that has one. Internal to
// the UI module (EventSystem and the controls that forward events).
#pragma once

#include "engine/core/GameObject.h"

namespace engine::ui_events {

// Handlers are gathered first and called after, so a handler that adds or removes components
// cannot upset the walk. More than this many handlers of one kind on one object is unheard of.
constexpr int c_MaxHandlers = 16;

template <typename T>
bool HasHandler(const GameObject& object) {
  if (!object.ActiveInHierarchy()) return false;
  for (const auto& component : object.Components()) {
    if (component->IsDestroyRequested() || !component->Enabled()) continue;
    if (dynamic_cast<const T*>(component.get())) return true;
  }
  return false;
}

template <typename T>
GameObject* GetHandler(GameObject* object) {
  for (GameObject* o = object; o; o = o->ParentObject()) {
    if (HasHandler<T>(*o)) return o;
  }
  return nullptr;
}

template <typename T, typename D>
bool Execute(GameObject* object, D& data, void (T::*fn)(D&)) {
  if (!object || !object->ActiveInHierarchy()) return false;
  T* handlers[c_MaxHandlers];
  int count = 0;
  for (const auto& component : object->Components()) {
    if (count == c_MaxHandlers) break;
    if (component->IsDestroyRequested() || !component->Enabled()) continue;
    if (T* handler = dynamic_cast<T*>(component.get())) handlers[count++] = handler;
  }
  for (int i = 0; i < count; ++i) (handlers[i]->*fn)(data);
  return count > 0;
}

// Execute on the nearest object up from `object` that has a T; returns that object.
template <typename T, typename D>
GameObject* ExecuteHierarchy(GameObject* object, D& data, void (T::*fn)(D&)) {
  GameObject* target = GetHandler<T>(object);
  if (target) Execute<T>(target, data, fn);
  return target;
}

}  // namespace engine::ui_events
