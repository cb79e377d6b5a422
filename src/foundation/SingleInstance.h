// SingleInstance: the rules the game's single instances share — finding the one instance, and
// deciding at creation which copy stays when a scene brings another one along.
//
// Every single instance is cached in a weak handle (engine::Ref), so the cache turns empty by
// itself when the object goes, and with every object when the engine shuts down at quit.
//
//   void PrefabManager::Awake() { SingleInstance::KeepFirst(*this, instance); }
//   PrefabManager* PrefabManager::Instance() { return SingleInstance::Find(instance, "PrefabManager"); }
#pragma once

#include <string_view>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Object.h"
#include "engine/core/Ref.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Transform.h"

class SingleInstance {
 public:
  // Not destroyed and not on its way out: neither the component, its object nor any object
  // above it has been asked to go (destruction is deferred to the end of the frame).
  static bool IsLive(const engine::Component* component) {
    if (!component || component->IsDestroyRequested()) return false;
    for (const engine::GameObject* object = &component->GetGameObject(); object; object = object->ParentObject()) {
      if (object->IsDestroyRequested()) return false;
    }
    return true;
  }

  // For objects that survive scene loads (BuildInfo, GameSettings, PrefabManager, the debug
  // overlay): the first copy to wake takes `instance` and moves to the persistent scene; any
  // later copy destroys its own object. "Later" is by waking order, not by counting copies, so
  // two copies that arrive in the same load leave exactly one behind. Returns whether `self`
  // is the one kept.
  template <typename T>
  static bool KeepFirst(T& self, engine::Ref<T>& instance) {
    if (!IsLive(&self)) return false;
    if (T* kept = instance.Get(); kept && kept != &self && IsLive(kept)) {
      engine::Object::Destroy(&self.GetGameObject());
      return false;
    }
    instance.Reset(&self);
    engine::SceneManager::Current().DontDestroyOnLoad(self.GetGameObject());
    return true;
  }

  // For a single instance where the newcomer wins (GameState): `self` takes `instance` and
  // every other live T is destroyed. A copy that is itself on its way out does nothing, so of
  // two copies in the same load the first to wake removes the other and stays. Returns whether
  // `self` is the one kept.
  template <typename T>
  static bool KeepNewest(T& self, engine::Ref<T>& instance) {
    if (!IsLive(&self)) return false;
    std::vector<T*> all;
    engine::GameObject::FindObjectsOfType<T>(all, true);
    for (T* other : all) {
      if (other == &self || !IsLive(other)) continue;
      engine::GameObject& otherObject = other->GetGameObject();
      // Never take `self` down with the other copy's object.
      const bool holdsSelf =
          &otherObject == &self.GetGameObject() || self.GetTransform().IsChildOf(otherObject.GetTransform());
      engine::Object::Destroy(holdsSelf ? static_cast<engine::Object*>(other) : &otherObject);
    }
    instance.Reset(&self);
    return true;
  }

  // The cached instance; else the T on the active object named `objectName` (or, with no name,
  // the first live T of the loaded scenes), which is then cached; else nullptr.
  template <typename T>
  static T* Find(engine::Ref<T>& instance, std::string_view objectName = {}) {
    if (T* cached = instance.Get(); cached && IsLive(cached)) return cached;
    T* found = nullptr;
    if (!objectName.empty()) {
      if (engine::GameObject* object = engine::GameObject::Find(objectName)) found = object->GetComponent<T>();
      if (!IsLive(found)) found = nullptr;
    } else {
      std::vector<T*> all;
      engine::GameObject::FindObjectsOfType<T>(all, false);
      for (T* candidate : all) {
        if (IsLive(candidate)) {
          found = candidate;
          break;
        }
      }
    }
    instance.Reset(found);
    return found;
  }

  // Find, else a new object named `objectName` with a T (which wakes at once), cached.
  template <typename T>
  static T* FindOrCreate(engine::Ref<T>& instance, std::string_view objectName, bool findByName) {
    if (T* found = Find(instance, findByName ? objectName : std::string_view{})) return found;
    T* created = engine::GameObject::Create(std::string(objectName))->template AddComponent<T>();
    // Awake may already have claimed it; a T whose Awake refused it is not an instance.
    if (!instance.Get() && IsLive(created)) instance.Reset(created);
    return instance.Get();
  }
};
