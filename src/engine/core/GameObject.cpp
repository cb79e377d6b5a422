/*
 * Builds scene objects, keeps their active state current and searches the loaded scenes. Create
 * hands ownership to a Scene and works on through a raw pointer. Whether an object is active in
 * the hierarchy is cached per object and recomputed from the changed object downwards, with the
 * change counter raised before the lifecycle is told. Lookups by name or tag share one walk,
 * ForEachLoadedObject.
 */
#include "engine/core/GameObject.h"

#include "engine/core/Log.h"
#include "engine/core/ObjectLifecycle.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Transform.h"
#include "engine/core/HierarchyVersion.h"

namespace engine {

GameObject::GameObject(std::string name) {
  m_name = std::move(name);
  auto transform = std::make_unique<Transform>();
  // Taken before the move below empties the unique_ptr; m_components owns the Transform and
  // m_transform only borrows it.
  m_transform = transform.get();
  m_transform->m_gameObject = this;
  m_transform->m_awoken = true;
  m_components.push_back(std::move(transform));
}

// Popping one by one fixes the order, which the vector's own destructor does not promise.
GameObject::~GameObject() {
  // Components go in reverse order of attachment; the Transform (first) goes last.
  while (!m_components.empty()) m_components.pop_back();
}

GameObject* GameObject::Create(std::string name, Transform* parent) {
  Scene* scene = parent ? parent->GetGameObject().GetScene() : SceneManager::Current().GetActiveScene();
  auto object = std::make_unique<GameObject>(std::move(name));
  GameObject* raw = scene->Adopt(std::move(object));
  if (parent) {
    raw->m_transform->SetParent(parent, false);
  } else {
    scene->AddRoot(raw);
  }
  return raw;
}

void GameObject::SetActive(bool active) {
  if (m_activeSelf == active) return;
  m_activeSelf = active;
  RefreshActiveInHierarchy();
}

// Combines the object's own flag with its parent's cached one. Example: SetActive(true) under an
// inactive parent gives true && false, equal to the cached false, so nothing runs; when the parent
// is activated, its walk comes back here and gets true.
void GameObject::RefreshActiveInHierarchy() {
  const GameObject* parent = ParentObject();
  const bool now = m_activeSelf && (!parent || parent->m_activeInHierarchy);
  if (now == m_activeInHierarchy) return;
  // Stored before the hooks and the walk below, because children read this cached flag.
  m_activeInHierarchy = now;
  hierarchy::Changed();
  auto& lifecycle = ObjectLifecycle::Current();
  if (now) {
    lifecycle.OnBecameActive(*this);
  } else {
    lifecycle.OnBecameInactive(*this);
  }
  // A hook above may have reparented or destroyed children: walk a copy.
  std::vector<Transform*> children = m_transform->Children();
  for (Transform* child : children) child->GetGameObject().RefreshActiveInHierarchy();
}

Component* GameObject::AttachComponent(std::unique_ptr<Component> component, std::uint8_t hooks) {
  Component* raw = component.get();
  raw->m_gameObject = this;
  raw->SetHooks(hooks);
  m_components.push_back(std::move(component));
  hierarchy::Changed();
  ObjectLifecycle::Current().OnComponentAttached(*raw);
  return raw;
}

// Destroys the component at once, so pointers to it dangle afterwards. Never pass the Transform:
// m_transform would still point to it.
void GameObject::RemoveComponentNow(Component* component) {
  std::erase_if(m_components, [component](const std::unique_ptr<Component>& c) { return c.get() == component; });
  hierarchy::Changed();
}

void GameObject::SetSceneRecursive(Scene* scene) {
  if (m_scene != scene) {
    Scene* old = m_scene;
    // Ownership passes through this local, which keeps the object alive between the two scenes.
    auto owned = old ? old->Release(this) : nullptr;
    if (owned) scene->Adopt(std::move(owned));
  }
  // Children are visited even when this object was already in the scene, since theirs may differ.
  for (Transform* child : m_transform->Children()) child->GetGameObject().SetSceneRecursive(scene);
}

GameObject* GameObject::ParentObject() const {
  Transform* parent = m_transform->Parent();
  return parent ? &parent->GetGameObject() : nullptr;
}

std::size_t GameObject::ChildObjectCount() const { return m_transform->Children().size(); }

GameObject* GameObject::ChildObject(std::size_t index) const {
  return &m_transform->Children()[index]->GetGameObject();
}

void GameObject::ForEachLoadedObject(const std::function<bool(GameObject&)>& fn) {
  for (auto& scene : SceneManager::Current().Scenes()) {
    // Index loop: a callback may create objects (appending to the list).
    auto& objects = scene->Objects();
    // The size is read again each pass, so objects appended during the walk are visited too.
    for (std::size_t i = 0; i < objects.size(); ++i) {
      // A plain pointer, since an append may reallocate the list and invalidate references into
      // it.
      GameObject* object = objects[i].get();
      if (object->IsDestroyRequested()) continue;
      if (!fn(*object)) return;
    }
  }
}

GameObject* GameObject::Find(std::string_view name) {
  GameObject* found = nullptr;
  ForEachLoadedObject([&](GameObject& object) {
    if (object.m_activeInHierarchy && object.m_name == name) found = &object;
    // Returning false ends the walk, so the first match in scene order wins.
    return found == nullptr;
  });
  return found;
}

GameObject* GameObject::FindIncludingInactive(std::string_view name) {
  GameObject* found = nullptr;
  ForEachLoadedObject([&](GameObject& object) {
    if (object.m_name == name) found = &object;
    return found == nullptr;
  });
  return found;
}

GameObject* GameObject::FindWithTag(std::string_view tag) {
  GameObject* found = nullptr;
  ForEachLoadedObject([&](GameObject& object) {
    if (object.m_activeInHierarchy && object.m_tag == tag) found = &object;
    return found == nullptr;
  });
  return found;
}

// Appends to `out` without clearing it; the callback returns true throughout to reach every
// object.
void GameObject::FindGameObjectsWithTag(std::string_view tag, std::vector<GameObject*>& out) {
  ForEachLoadedObject([&](GameObject& object) {
    if (object.m_activeInHierarchy && object.m_tag == tag) out.push_back(&object);
    return true;
  });
}

}  // namespace engine
