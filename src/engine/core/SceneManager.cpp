// The scene list itself. Loading scenes from files lives in SceneFiles.cpp.
#include "engine/core/SceneManager.h"

#include <algorithm>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/ObjectLifecycle.h"
#include "engine/core/Scene.h"
#include "engine/core/Transform.h"

namespace engine {

SceneManager::SceneManager() {
  auto persistent = std::make_unique<Scene>("DontDestroyOnLoad", 0);
  persistent->SetLoaded(true);
  m_dontDestroyOnLoad = persistent.get();
  m_scenes.push_back(std::move(persistent));
  // There is always an active scene, so objects made before any load have a home.
  m_active = CreateScene("Untitled");
}

SceneManager::~SceneManager() = default;

SceneManager& SceneManager::Current() { return Engine::Current().Scenes(); }

Scene* SceneManager::CreateScene(std::string name) {
  auto scene = std::make_unique<Scene>(std::move(name), m_nextHandle++);
  scene->SetLoaded(true);
  Scene* raw = scene.get();
  // Keep the persistent scene last.
  m_scenes.insert(m_scenes.end() - 1, std::move(scene));
  return raw;
}

bool SceneManager::IsSceneLoaded(std::string_view name) const { return GetSceneByName(name) != nullptr; }

Scene* SceneManager::GetSceneByName(std::string_view name) const {
  for (auto& scene : m_scenes) {
    if (scene.get() != m_dontDestroyOnLoad && scene->Name() == name && scene->IsLoaded()) return scene.get();
  }
  return nullptr;
}

bool SceneManager::SetActiveScene(Scene* scene) {
  if (!scene || scene == m_dontDestroyOnLoad || !scene->IsLoaded()) return false;
  m_active = scene;
  return true;
}

void SceneManager::DontDestroyOnLoad(GameObject& object) {
  Transform& root = *object.GetTransform().Root();
  GameObject& rootObject = root.GetGameObject();
  if (rootObject.GetScene() == m_dontDestroyOnLoad) return;
  if (&rootObject != &object)
    Log::Warningf("DontDestroyOnLoad on '{}' keeps its whole root '{}'", object.Name(), rootObject.Name());
  if (Scene* old = rootObject.GetScene()) old->RemoveRoot(&rootObject);
  rootObject.SetSceneRecursive(m_dontDestroyOnLoad);
  m_dontDestroyOnLoad->AddRoot(&rootObject);
}

bool SceneManager::UnloadSceneNow(Scene& scene) {
  if (&scene == m_dontDestroyOnLoad) return false;
  auto it = std::find_if(m_scenes.begin(), m_scenes.end(), [&](auto& s) { return s.get() == &scene; });
  if (it == m_scenes.end()) return false;
  auto& lifecycle = ObjectLifecycle::Current();
  // Roots first; each takes its children along. A hook may destroy further roots, so re-read.
  while (!scene.RootGameObjects().empty()) lifecycle.DestroyGameObjectTree(*scene.RootGameObjects().front());
  // Objects that were never parented into the root list (should not happen) go too.
  while (!scene.Objects().empty()) lifecycle.DestroyGameObjectTree(*scene.Objects().front());
  scene.SetLoaded(false);
  sceneUnloaded.Raise(scene);
  // Find again: a handler may have loaded or unloaded scenes.
  it = std::find_if(m_scenes.begin(), m_scenes.end(), [&](auto& s) { return s.get() == &scene; });
  std::unique_ptr<Scene> owned = std::move(*it);
  m_scenes.erase(it);
  if (m_active == owned.get()) {
    m_active = nullptr;
    for (auto& s : m_scenes) {
      if (s.get() != m_dontDestroyOnLoad) {
        m_active = s.get();
        break;
      }
    }
    if (!m_active) m_active = CreateScene("Untitled");
  }
  return true;
}

void SceneManager::UnloadAllButPersistent() {
  std::vector<Scene*> doomed;
  for (auto& scene : m_scenes) {
    if (scene.get() != m_dontDestroyOnLoad) doomed.push_back(scene.get());
  }
  for (Scene* scene : doomed) UnloadSceneNow(*scene);
}

void SceneManager::DestroyAll() {
  CancelPendingLoads();
  UnloadAllButPersistent();
  auto& lifecycle = ObjectLifecycle::Current();
  while (!m_dontDestroyOnLoad->RootGameObjects().empty()) {
    lifecycle.DestroyGameObjectTree(*m_dontDestroyOnLoad->RootGameObjects().front());
  }
}

}  // namespace engine
