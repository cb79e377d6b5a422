// Singleton<T>: a base for components that exist once, T being the deriving component. A
// persistent one (the default) survives scene loads and a later copy destroys itself; a
// non-persistent one simply hands Instance() to the newest copy.
//
//   class GUIDebug : public Singleton<GUIDebug> {
//     void Awake() override { Singleton<GUIDebug>::Awake(); /* then its own set-up */ }
//   };
//   // In its registration: .Base<engine::Component>().Field("isPersistant", &GUIDebug::isPersistant)
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "foundation/SingleInstance.h"

template <typename T>
class Singleton : public engine::Component {
 public:
  // The single instance, or nullptr.
  static T* Instance() {
    T* instance = s_instance.Get();
    return SingleInstance::IsLive(instance) ? instance : nullptr;
  }

  // Survives scene loads, and a second copy destroys itself (set in data files).
  bool isPersistant = true;
  // Kept for data files that set it; nothing reads it.
  static inline bool selfCreate = true;

  // The creation step; a deriving component that overrides Awake calls this first. Only the
  // kept copy of a persistent singleton is marked to survive scene loads: marking the one about
  // to go would carry its whole root object into the persistent scene with it.
  void Awake() override {
    T& self = static_cast<T&>(*this);
    if (isPersistant) {
      SingleInstance::KeepFirst(self, s_instance);
    } else {
      s_instance.Reset(&self);
    }
  }

 private:
  static inline engine::Ref<T> s_instance;
};
