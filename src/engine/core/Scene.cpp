/*
 * Stores a scene's objects in two lists: an owning one without order, where each object remembers
 * its own index, and an ordered one of raw pointers to the roots. Adopting an object does not make
 * it a root, but releasing it removes it from both.
 */
#include "engine/core/Scene.h"

#include <algorithm>

#include "engine/core/GameObject.h"

namespace engine {

Scene::~Scene() = default;

GameObject* Scene::Adopt(std::unique_ptr<GameObject> object) {
  GameObject* raw = object.get();
  raw->m_scene = this;
  raw->m_sceneIndex = m_objects.size();
  m_objects.push_back(std::move(object));
  return raw;
}

std::unique_ptr<GameObject> Scene::Release(GameObject* object) {
  const std::size_t index = object->m_sceneIndex;
  // The stored index is checked against the slot, so an object this scene does not hold yields
  // nullptr.
  if (index >= m_objects.size() || m_objects[index].get() != object) return nullptr;
  RemoveRoot(object);
  std::unique_ptr<GameObject> owned = std::move(m_objects[index]);
  // Swap-remove keeps this O(1); the list has no meaningful order.
  if (index + 1 != m_objects.size()) {
    m_objects[index] = std::move(m_objects.back());
    // Releasing index 1 of four moves the last object from 3 to 1, so its remembered index must
    // follow.
    m_objects[index]->m_sceneIndex = index;
  }
  m_objects.pop_back();
  owned->m_scene = nullptr;
  return owned;
}

void Scene::AddRoot(GameObject* object, int index) {
  // A negative index, or one at or past the end, appends.
  if (index < 0 || index >= static_cast<int>(m_roots.size())) {
    m_roots.push_back(object);
  } else {
    m_roots.insert(m_roots.begin() + index, object);
  }
}

void Scene::RemoveRoot(GameObject* object) { std::erase(m_roots, object); }

int Scene::RootIndex(const GameObject* object) const {
  auto it = std::find(m_roots.begin(), m_roots.end(), object);
  return it == m_roots.end() ? -1 : static_cast<int>(it - m_roots.begin());
}

}  // namespace engine
