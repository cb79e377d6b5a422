// SceneManager, the part that loads scene files ("<assets>/Scenes/<name>.json"): at once, or over
// later frames. The scene list itself is in SceneManager.cpp; the file format in SceneLoader.h.
#include <optional>

#include "engine/core/Application.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/JsonValue.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneLoader.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Time.h"

namespace engine {

// An asynchronous load or unload. Each frame the oldest one takes one step: a load reads and
// parses its file in one frame and builds it in the next; an unload happens in the frame
// after it was asked for. So an operation is never done on the call that started it.
struct SceneManager::Pending {
  enum class Kind { Load, Unload };
  Kind kind = Kind::Load;
  std::string name;
  LoadSceneMode mode = LoadSceneMode::Single;
  int sceneHandle = 0;  // unload: the scene asked for (0: none was loaded)
  std::optional<JsonValue> document;
  std::shared_ptr<AsyncOperation> operation;
};

namespace {

std::string SceneFile(std::string_view name) { return "Scenes/" + std::string(name) + ".json"; }

std::string SceneFullPath(const std::string& file) { return Application::AssetsPath() + "/" + file; }

// Makes the scene and builds it. In Single mode the new scene becomes active first and every
// other scene (but the DontDestroyOnLoad one) is unloaded before anything is built, so the old
// objects' OnDestroy runs before the new ones' Awake, and no placeholder scene is left behind.
Scene* MakeScene(SceneManager& manager, std::string_view name, LoadSceneMode mode, const JsonValue& document) {
  Scene* scene = manager.CreateScene(std::string(name));
  const std::string file = SceneFile(name);
  scene->SetPath(file);
  if (mode == LoadSceneMode::Single) {
    manager.SetActiveScene(scene);
    std::vector<Scene*> doomed;
    for (const auto& other : manager.Scenes()) {
      if (other.get() != scene && other.get() != &manager.DontDestroyOnLoadScene()) doomed.push_back(other.get());
    }
    for (Scene* other : doomed) manager.UnloadSceneNow(*other);
  }
  SceneLoader::BuildScene(*scene, document, file);
  return scene;
}

}  // namespace

Scene* SceneManager::LoadScene(std::string_view name, LoadSceneMode mode) {
  if (Engine::HasCurrent() && Engine::Current().InFrame()) {
    m_deferredLoads.emplace_back(std::string(name), mode);
    return nullptr;
  }
  return LoadFromFile(name, mode);
}

void SceneManager::RunDeferredLoads() {
  // A scene's Awake may ask for another load: that one waits for the next frame's end.
  auto loads = std::move(m_deferredLoads);
  m_deferredLoads.clear();
  for (auto& [name, mode] : loads) LoadFromFile(name, mode);
}

Scene* SceneManager::LoadFromFile(std::string_view name, LoadSceneMode mode) {
  const std::string file = SceneFile(name);
  auto document = SceneLoader::ReadFile(SceneFullPath(file), file);
  if (!document) {
    Log::Errorf("LoadScene: scene '{}' is not loaded; the loaded scenes stay as they are", name);
    return nullptr;
  }
  Scene* scene = MakeScene(*this, name, mode, *document);
  if (mode == LoadSceneMode::Single) Time::s_levelLoadTime = Time::s_time;
  sceneLoaded.Raise(*scene, mode);
  return scene;
}

std::shared_ptr<AsyncOperation> SceneManager::LoadSceneAsync(std::string_view name, LoadSceneMode mode) {
  auto pending = std::make_shared<Pending>();
  pending->kind = Pending::Kind::Load;
  pending->name = std::string(name);
  pending->mode = mode;
  pending->operation = std::make_shared<AsyncOperation>();
  auto operation = pending->operation;
  m_pending.push_back(std::move(pending));
  return operation;
}

std::shared_ptr<AsyncOperation> SceneManager::UnloadSceneAsync(std::string_view name) {
  auto pending = std::make_shared<Pending>();
  pending->kind = Pending::Kind::Unload;
  pending->name = std::string(name);
  if (Scene* scene = GetSceneByName(name)) {
    pending->sceneHandle = scene->Handle();
  } else {
    Log::Warningf("UnloadSceneAsync: no loaded scene is named '{}'", name);
  }
  pending->operation = std::make_shared<AsyncOperation>();
  auto operation = pending->operation;
  m_pending.push_back(std::move(pending));
  return operation;
}

void SceneManager::UpdateAsync() {
  if (m_pending.empty()) return;
  Pending& step = *m_pending.front();
  AsyncOperation& operation = *step.operation;

  if (step.kind == Pending::Kind::Load && !step.document) {
    const std::string file = SceneFile(step.name);
    step.document = SceneLoader::ReadFile(SceneFullPath(file), file);
    if (step.document) {
      operation.m_progress = 0.5f;
      return;
    }
    Log::Errorf("LoadSceneAsync: scene '{}' is not loaded", step.name);
  }

  // The last step: take it off the queue first, as the work below may queue more.
  std::shared_ptr<Pending> done = std::move(m_pending.front());
  m_pending.erase(m_pending.begin());
  Scene* loaded = nullptr;
  if (done->kind == Pending::Kind::Load) {
    if (done->document) {
      loaded = MakeScene(*this, done->name, done->mode, *done->document);
      if (done->mode == LoadSceneMode::Single) Time::s_levelLoadTime = Time::s_time;
    }
  } else if (done->sceneHandle != 0) {
    Scene* doomed = nullptr;
    for (const auto& scene : m_scenes) {
      if (scene->Handle() == done->sceneHandle) doomed = scene.get();
    }
    if (doomed) UnloadSceneNow(*doomed);
  }
  operation.m_scene = loaded;
  operation.m_progress = 1.0f;
  operation.m_done = true;
  if (loaded) sceneLoaded.Raise(*loaded, done->mode);
}

void SceneManager::CancelPendingLoads() {
  for (auto& pending : m_pending) {
    pending->operation->m_scene = nullptr;
    pending->operation->m_done = true;
  }
  m_pending.clear();
  m_deferredLoads.clear();
}

}  // namespace engine
