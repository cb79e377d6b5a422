// Template members of GameObject. Included at the end of GameObject.h.
#pragma once

#include "engine/core/Component.h"

namespace engine {

template <typename T>
T* GameObject::AddComponent() {
  static_assert(std::is_base_of_v<Component, T>, "AddComponent needs a Component type");
  return static_cast<T*>(AttachComponent(std::make_unique<T>(), HooksOf<T>()));
}

template <typename T>
T* GameObject::GetComponent() const {
  for (auto& component : m_components) {
    if (component->IsDestroyRequested() && !std::is_same_v<T, Transform>) continue;
    if (auto* typed = dynamic_cast<T*>(component.get())) return typed;
  }
  return nullptr;
}

template <typename T>
void GameObject::GetComponents(std::vector<T*>& out) const {
  for (auto& component : m_components) {
    if (component->IsDestroyRequested()) continue;
    if (auto* typed = dynamic_cast<T*>(component.get())) out.push_back(typed);
  }
}

template <typename T>
bool GameObject::CollectInChildren(std::vector<T*>* out, T** first, bool includeInactive) const {
  if (!includeInactive && !m_activeInHierarchy) return false;
  for (auto& component : m_components) {
    if (component->IsDestroyRequested()) continue;
    if (auto* typed = dynamic_cast<T*>(component.get())) {
      if (first) {
        *first = typed;
        return true;
      }
      out->push_back(typed);
    }
  }
  for (std::size_t i = 0, n = ChildObjectCount(); i < n; ++i) {
    if (ChildObject(i)->CollectInChildren(out, first, includeInactive)) return true;
  }
  return false;
}

template <typename T>
T* GameObject::GetComponentInChildren(bool includeInactive) const {
  T* found = nullptr;
  CollectInChildren<T>(nullptr, &found, includeInactive);
  return found;
}

template <typename T>
void GameObject::GetComponentsInChildren(std::vector<T*>& out, bool includeInactive) const {
  CollectInChildren<T>(&out, nullptr, includeInactive);
}

template <typename T>
T* GameObject::GetComponentInParent(bool includeInactive) const {
  for (const GameObject* object = this; object; object = object->ParentObject()) {
    if (!includeInactive && !object->ActiveInHierarchy()) continue;
    if (T* found = object->GetComponent<T>()) return found;
  }
  return nullptr;
}

template <typename T>
T* GameObject::FindObjectOfType(bool includeInactive) {
  T* found = nullptr;
  ForEachLoadedObject([&](GameObject& object) {
    if (!includeInactive && !object.ActiveInHierarchy()) return true;
    found = object.GetComponent<T>();
    return found == nullptr;
  });
  return found;
}

template <typename T>
void GameObject::FindObjectsOfType(std::vector<T*>& out, bool includeInactive) {
  ForEachLoadedObject([&](GameObject& object) {
    if (includeInactive || object.ActiveInHierarchy()) object.GetComponents<T>(out);
    return true;
  });
}

}  // namespace engine
