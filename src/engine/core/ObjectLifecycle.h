// ObjectLifecycle: calls the component hooks in the engine's order and keeps the lists that
// make that cheap (components with Update, LateUpdate, ...; pending Starts; pending destroys).
// Engine-internal.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "engine/core/Ref.h"

namespace engine {

class Component;
class GameObject;
class Object;

class ObjectLifecycle {
 public:
  ObjectLifecycle();
  ~ObjectLifecycle();

  static ObjectLifecycle& Current();

  // While a batch is open (loading a scene or template), new components wait; closing the
  // outermost batch runs Awake on all of them, parents before children, then OnEnable.
  void BeginBatch();
  void EndBatch();
  bool InBatch() const { return m_batchDepth > 0; }

  void OnComponentAttached(Component& component);
  // The object's active-in-hierarchy changed (already updated on the object).
  void OnBecameActive(GameObject& object);
  void OnBecameInactive(GameObject& object);
  void OnComponentEnabledChanged(Component& component);

  // Deferred destroy: processed at the end of the frame, or once the delay has passed.
  void RequestDestroy(Object& object, float delaySeconds);
  void DestroyNow(Object& object);
  // Destroys everything whose time has come.
  void ProcessDestroys();
  void DestroyGameObjectTree(GameObject& object);

  void RunStarts();
  void RunFixedUpdate();
  void RunUpdate();
  void RunLateUpdate();
  void RunGui();
  void BroadcastPause(bool paused);
  void BroadcastFocus(bool focused);
  void BroadcastQuit();

  std::size_t UpdateListSize() const { return m_updaters.size(); }

 private:
  void AwakeAndEnable(Component& component);
  void CallOnEnable(Component& component);
  void CallOnDisable(Component& component);
  void Unlist(Component& component);
  void ForEachHooked(std::vector<Component*>& list, void (*call)(Component&));
  void CompactLists();

  struct PendingDestroy {
    Ref<Object> object;
    double atTime;
  };

  std::vector<Component*> m_updaters;
  std::vector<Component*> m_lateUpdaters;
  std::vector<Component*> m_fixedUpdaters;
  std::vector<Component*> m_guiUsers;
  std::vector<Ref<Component>> m_pendingStart;
  std::vector<Ref<Component>> m_batch;
  std::vector<PendingDestroy> m_pendingDestroys;
  int m_batchDepth = 0;
  bool m_listsDirty = false;
};

}  // namespace engine
