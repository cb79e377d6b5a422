/*
 * Drives component hooks from attachment to destruction and keeps each one from running twice or
 * out of turn. A component enters the per-frame lists when attached, is woken and enabled directly
 * or by the closing batch, waits in the start queue, and takes part in the per-frame passes once
 * started. Flags on the component (awoken, enable called, started, destroy requested) record how
 * far it has come, and they are set before the matching hook runs so that re-entrant calls see the
 * new state. Hooks may create, toggle or destroy objects, so queues are swapped out before being
 * walked and hold weak refs, while the raw-pointer lists are nulled in place and compacted later.
 */
#include "engine/core/ObjectLifecycle.h"

#include <algorithm>
#include <exception>

#include "engine/core/Component.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/RoutineScheduler.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/core/HierarchyVersion.h"

namespace engine {
namespace {

// No exception crosses a frame: a hook that throws is logged with its object and skipped.
template <typename Fn>
void Guarded(Component& component, const char* hook, Fn&& fn) {
  try {
    fn();
  } catch (const std::exception& e) {
    Log::Exception(fmt::format("{} of '{}' threw: {}", hook, component.GetGameObject().Name(), e.what()));
  } catch (...) {
    Log::Exception(fmt::format("{} of '{}' threw", hook, component.GetGameObject().Name()));
  }
}

// Lists each parent ahead of its children; DestroyGameObjectTree relies on this when it frees the
// list backwards.
void CollectTree(GameObject& root, std::vector<GameObject*>& out) {
  out.push_back(&root);
  for (Transform* child : root.GetTransform().Children()) CollectTree(child->GetGameObject(), out);
}

}  // namespace

ObjectLifecycle::ObjectLifecycle() = default;
ObjectLifecycle::~ObjectLifecycle() = default;

ObjectLifecycle& ObjectLifecycle::Current() { return Engine::Current().Lifecycle(); }

// --- creation -------------------------------------------------------------------------------

void ObjectLifecycle::BeginBatch() { ++m_batchDepth; }

void ObjectLifecycle::EndBatch() {
  // Only the outermost close goes on: with two batches open, the first call takes the depth from 2
  // to 1 and returns. A call with no open batch does nothing.
  if (m_batchDepth == 0 || --m_batchDepth > 0) return;
  std::vector<Ref<Component>> batch;
  // The depth is already 0 here, so a component attached by one of the hooks below wakes at once,
  // and a batch opened by a hook fills the emptied m_batch without disturbing these loops.
  batch.swap(m_batch);
  // Every Awake first (in attachment order, which loaders keep parents-before-children), then
  // every OnEnable, so OnEnable may rely on the whole tree having woken.
  for (auto& ref : batch) {
    Component* c = ref.Get();
    if (!c || c->m_awoken || c->IsDestroyRequested() || c->GetGameObject().IsDestroyRequested()) continue;
    // Left unwoken on purpose: OnBecameActive wakes it when its object is first activated.
    if (!c->GetGameObject().ActiveInHierarchy()) continue;
    c->m_awoken = true;
    Guarded(*c, "Awake", [c] { c->Awake(); });
  }
  for (auto& ref : batch) {
    Component* c = ref.Get();
    if (!c || !c->m_awoken || c->m_onEnableCalled || !c->IsActiveAndEnabled()) continue;
    CallOnEnable(*c);
  }
}

// Lists the component at once, even if it is inactive or still in a batch; ForEachHooked passes
// over it until it has started. Unlist reads Hooks() again to find the entries, so the mask must
// stay the same for the component's whole life, or a raw pointer stays behind.
void ObjectLifecycle::OnComponentAttached(Component& component) {
  const std::uint8_t hooks = component.Hooks();
  if (hooks & c_HookUpdate) m_updaters.push_back(&component);
  if (hooks & c_HookLateUpdate) m_lateUpdaters.push_back(&component);
  if (hooks & c_HookFixedUpdate) m_fixedUpdaters.push_back(&component);
  if (hooks & c_HookGui) m_guiUsers.push_back(&component);
  if (m_batchDepth > 0) {
    m_batch.emplace_back(&component);
    return;
  }
  if (component.GetGameObject().ActiveInHierarchy()) AwakeAndEnable(component);
}

void ObjectLifecycle::AwakeAndEnable(Component& component) {
  component.m_awoken = true;
  Guarded(component, "Awake", [&] { component.Awake(); });
  // Awake may have disabled the component or deactivated its object, in which case OnEnable waits.
  // It may also have toggled the enabled state and so run OnEnable already, hence the second test.
  if (component.IsActiveAndEnabled() && !component.m_onEnableCalled) CallOnEnable(component);
}

void ObjectLifecycle::CallOnEnable(Component& component) {
  component.m_onEnableCalled = true;
  Guarded(component, "OnEnable", [&] { component.OnEnable(); });
  // Disabling and enabling again before the next RunStarts queues the component twice; the
  // m_started test there drops the duplicate.
  if (!component.m_started) m_pendingStart.emplace_back(&component);
}

void ObjectLifecycle::CallOnDisable(Component& component) {
  component.m_onEnableCalled = false;
  Guarded(component, "OnDisable", [&] { component.OnDisable(); });
}

void ObjectLifecycle::OnBecameActive(GameObject& object) {
  // Index loop: OnEnable may add components to this object.
  for (std::size_t i = 0; i < object.Components().size(); ++i) {
    Component& c = *object.Components()[i];
    // Tested again for each component, because a hook run earlier in this loop may have
    // deactivated the object.
    if (c.IsDestroyRequested() || !object.ActiveInHierarchy()) continue;
    if (!c.m_awoken) {
      // Still waiting in an open batch: the batch wakes it.
      if (m_batchDepth > 0) continue;
      AwakeAndEnable(c);
    } else if (c.m_enabled && !c.m_onEnableCalled) {
      CallOnEnable(c);
    }
  }
}

void ObjectLifecycle::OnBecameInactive(GameObject& object) {
  auto& routines = RoutineScheduler::Current();
  for (std::size_t i = 0; i < object.Components().size(); ++i) {
    Component& c = *object.Components()[i];
    // Routines stop on every component of the object, disabled ones included.
    // OnComponentEnabledChanged has no such step.
    routines.StopAllOn(c);
    if (c.m_onEnableCalled) CallOnDisable(c);
  }
}

void ObjectLifecycle::OnComponentEnabledChanged(Component& component) {
  // Nothing to call yet: the enabled flag is read again when the component wakes or its object
  // becomes active.
  if (!component.m_awoken || !component.GetGameObject().ActiveInHierarchy()) return;
  if (component.m_enabled && !component.m_onEnableCalled) {
    CallOnEnable(component);
  } else if (!component.m_enabled && component.m_onEnableCalled) {
    CallOnDisable(component);
  }
}

// --- destruction ----------------------------------------------------------------------------

void ObjectLifecycle::RequestDestroy(Object& object, float delaySeconds) {
  // Without a delay the object counts as going from this moment. With one, the flag stays clear
  // until DestroyNow runs: a delay of 2 asked for at time 10 is stored as 12, and the object is in
  // normal use until then.
  if (delaySeconds <= 0.0f) {
    object.m_destroyRequested = true;
    hierarchy::Changed();
  }
  m_pendingDestroys.push_back(
      PendingDestroy{Ref<Object>(&object), Time::TimeAsDouble() + std::max(0.0f, delaySeconds)});
}

void ObjectLifecycle::ProcessDestroys() {
  // OnDestroy may ask for more destroys; they are handled in the same pass (bounded).
  for (int pass = 0; pass < 16; ++pass) {
    // A destroy asked for by a hook without delay gets the current time as its deadline, so the
    // next pass finds it due. Whatever is left after the last pass stays queued for the next call.
    const double now = Time::TimeAsDouble() + Time::c_DeadlineSlack;
    std::vector<Ref<Object>> due;
    for (auto& pending : m_pendingDestroys) {
      if (pending.object && pending.atTime <= now) due.push_back(pending.object);
    }
    // Due entries leave the queue before anything is destroyed, since hooks may append to it
    // through RequestDestroy. An object queued twice is destroyed once: its second ref reads null
    // by then.
    std::erase_if(m_pendingDestroys, [now](const PendingDestroy& p) { return !p.object || p.atTime <= now; });
    if (due.empty()) break;
    for (auto& ref : due) {
      if (Object* object = ref.Get()) DestroyNow(*object);
    }
  }
  if (m_listsDirty) CompactLists();
}

void ObjectLifecycle::DestroyNow(Object& object) {
  if (auto* gameObject = dynamic_cast<GameObject*>(&object)) {
    DestroyGameObjectTree(*gameObject);
    return;
  }
  auto* component = dynamic_cast<Component*>(&object);
  if (!component) return;
  if (dynamic_cast<Transform*>(component)) {
    Log::Errorf("Cannot destroy the Transform of '{}'; destroy the object instead", component->GetGameObject().Name());
    // RequestDestroy may have set the flag; left set, the surviving Transform would be treated as
    // dying.
    component->m_destroyRequested = false;
    return;
  }
  // Not set yet when the destroy was delayed or DestroyNow was called directly.
  component->m_destroyRequested = true;
  hierarchy::Changed();
  RoutineScheduler::Current().StopAllOn(*component);
  if (component->m_onEnableCalled) CallOnDisable(*component);
  if (component->m_awoken) Guarded(*component, "OnDestroy", [component] { component->OnDestroy(); });
  // The lists hold raw pointers, so the entries must be nulled before the component is removed.
  Unlist(*component);
  component->GetGameObject().RemoveComponentNow(component);
}

void ObjectLifecycle::DestroyGameObjectTree(GameObject& root) {
  std::vector<GameObject*> tree;
  CollectTree(root, tree);
  // Weak refs, because a hook below may itself destroy part of the tree; the passes then skip what
  // is gone.
  std::vector<Ref<GameObject>> refs(tree.begin(), tree.end());
  auto& routines = RoutineScheduler::Current();
  // The whole tree is marked before the first hook runs, so no hook sees a relative that still
  // looks alive.
  for (GameObject* object : tree) object->m_destroyRequested = true;
  hierarchy::Changed();
  for (auto& ref : refs) {
    if (!ref) continue;
    for (std::size_t i = 0; i < ref->Components().size(); ++i) {
      Component& c = *ref->Components()[i];
      c.m_destroyRequested = true;
      routines.StopAllOn(c);
      if (c.m_onEnableCalled) CallOnDisable(c);
    }
  }
  // A separate pass, so that OnDisable has run across the tree before the first OnDestroy.
  for (auto& ref : refs) {
    if (!ref) continue;
    for (std::size_t i = 0; i < ref->Components().size(); ++i) {
      Component& c = *ref->Components()[i];
      if (c.m_awoken && dynamic_cast<Transform*>(&c) == nullptr) Guarded(c, "OnDestroy", [&c] { c.OnDestroy(); });
    }
  }
  // Runs after the hooks, so components they added are unlisted too.
  for (auto& ref : refs) {
    if (!ref) continue;
    for (auto& c : ref->Components()) Unlist(*c);
  }
  // Children before parents, so no Transform outlives the one it points to.
  if (root.GetTransform().Parent() || root.GetScene()) root.GetTransform().DetachFromParent();
  for (auto it = refs.rbegin(); it != refs.rend(); ++it) {
    GameObject* object = it->Get();
    if (!object) continue;
    Scene* scene = object->GetScene();
    auto owned = scene ? scene->Release(object) : nullptr;
    owned.reset();
  }
}

void ObjectLifecycle::Unlist(Component& component) {
  const std::uint8_t hooks = component.Hooks();
  auto clear = [&](std::vector<Component*>& list) {
    auto it = std::find(list.begin(), list.end(), &component);
    // Nulled rather than erased, because ForEachHooked may be walking this list by index. With A,
    // B, C and the pass at B, erasing A would move C into B's place and C would miss its turn.
    if (it != list.end()) *it = nullptr;
  };
  if (hooks & c_HookUpdate) clear(m_updaters);
  if (hooks & c_HookLateUpdate) clear(m_lateUpdaters);
  if (hooks & c_HookFixedUpdate) clear(m_fixedUpdaters);
  if (hooks & c_HookGui) clear(m_guiUsers);
  m_listsDirty = true;
}

void ObjectLifecycle::CompactLists() {
  for (auto* list : {&m_updaters, &m_lateUpdaters, &m_fixedUpdaters, &m_guiUsers}) {
    std::erase(*list, nullptr);
  }
  m_listsDirty = false;
}

// --- per-frame calls ------------------------------------------------------------------------

void ObjectLifecycle::RunStarts() {
  // Start may create components that queue starts of their own; they are handled in the next pass
  // of the same call. After 16 passes the rest wait for the next call.
  for (int pass = 0; pass < 16 && !m_pendingStart.empty(); ++pass) {
    std::vector<Ref<Component>> pending;
    pending.swap(m_pendingStart);
    for (auto& ref : pending) {
      Component* c = ref.Get();
      // Not active now: OnEnable queues it again when it comes back.
      if (!c || c->m_started || !c->IsActiveAndEnabled()) continue;
      // Set before the call, so a Start that throws is not tried again and the component still
      // joins the per-frame passes.
      c->m_started = true;
      Guarded(*c, "Start", [c] { c->Start(); });
    }
  }
}

namespace {
// Asks for the cache lines of `bytes` at `at`, without waiting for them.
void Prefetch(const void* at, std::size_t bytes) {
  const char* first = static_cast<const char*>(at);
  for (std::size_t offset = 0; offset < bytes; offset += 64) __builtin_prefetch(first + offset);
}
}  // namespace

void ObjectLifecycle::ForEachHooked(std::vector<Component*>& list, void (*call)(Component&)) {
  // Index loop with the size read each time: the list may grow during the pass (new components
  // are not started yet and are skipped) and destroyed entries turn null.
  //
  // With thousands of pooled copies on a list, each check below reads the component and its
  // object, far apart in memory: ask for those of the entries a few places ahead (the
  // component first, its object once the component has come), so the pass does not wait on
  // memory entry by entry.
  constexpr std::size_t c_Far = 8, c_Near = 4;
  for (std::size_t i = 0; i < list.size(); ++i) {
    if (i + c_Far < list.size() && list[i + c_Far]) Prefetch(list[i + c_Far], 128);
    // Reaching the object means reading the component, which was asked for four entries earlier.
    // Entry 8, for example, has its component requested at i = 0 and its object at i = 4, and is
    // visited at i = 8.
    if (i + c_Near < list.size() && list[i + c_Near]) Prefetch(&list[i + c_Near]->GetGameObject(), sizeof(GameObject));
    Component* c = list[i];
    if (!c || !c->m_started || !c->IsActiveAndEnabled()) continue;
    call(*c);
  }
}

void ObjectLifecycle::RunFixedUpdate() {
  ForEachHooked(m_fixedUpdaters, [](Component& c) { Guarded(c, "FixedUpdate", [&c] { c.FixedUpdate(); }); });
}

void ObjectLifecycle::RunUpdate() {
  ForEachHooked(m_updaters, [](Component& c) { Guarded(c, "Update", [&c] { c.Update(); }); });
}

void ObjectLifecycle::RunLateUpdate() {
  ForEachHooked(m_lateUpdaters, [](Component& c) { Guarded(c, "LateUpdate", [&c] { c.LateUpdate(); }); });
}

void ObjectLifecycle::RunGui() {
  ForEachHooked(m_guiUsers, [](Component& c) { Guarded(c, "OnGUI", [&c] { c.OnGUI(); }); });
}

namespace {
// Collects the targets first and calls them afterwards, so hooks may create or destroy objects
// without upsetting the walk. A target destroyed meanwhile is skipped, but one merely disabled is
// still called. Being awake is enough: a component may get a broadcast before its Start.
template <typename Fn>
void ForEachActiveComponent(Fn&& fn) {
  std::vector<Ref<Component>> targets;
  GameObject::ForEachLoadedObject([&](GameObject& object) {
    if (!object.ActiveInHierarchy()) return true;
    for (auto& c : object.Components()) {
      if (c->IsActiveAndEnabled() && c->HasAwoken()) targets.emplace_back(c.get());
    }
    return true;
  });
  for (auto& ref : targets) {
    if (Component* c = ref.Get()) fn(*c);
  }
}
}  // namespace

void ObjectLifecycle::BroadcastPause(bool paused) {
  ForEachActiveComponent(
      [paused](Component& c) { Guarded(c, "OnApplicationPause", [&] { c.OnApplicationPause(paused); }); });
}

void ObjectLifecycle::BroadcastFocus(bool focused) {
  ForEachActiveComponent(
      [focused](Component& c) { Guarded(c, "OnApplicationFocus", [&] { c.OnApplicationFocus(focused); }); });
}

void ObjectLifecycle::BroadcastQuit() {
  ForEachActiveComponent([](Component& c) { Guarded(c, "OnApplicationQuit", [&] { c.OnApplicationQuit(); }); });
}

}  // namespace engine
