// SceneManager: the loaded scenes, the active one, and loading scenes from
// "assets/Scenes/<name>.json", at once or over later frames.
#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Event.h"

namespace engine {

class GameObject;
class Scene;

enum class LoadSceneMode { Single, Additive };

// Progress of an asynchronous load or unload; finishes over later frames.
class AsyncOperation {
 public:
  bool IsDone() const { return m_done; }
  float Progress() const { return m_progress; }
  Scene* GetScene() const { return m_scene; }

 private:
  friend class SceneManager;
  bool m_done = false;
  float m_progress = 0.0f;
  Scene* m_scene = nullptr;
};

class SceneManager {
 public:
  SceneManager();
  ~SceneManager();

  static SceneManager& Current();

  // Replaces every loaded scene (but the objects kept with DontDestroyOnLoad) at once. Asked
  // for during a frame (from an Update or a routine, whose object the load may destroy), the
  // load happens at the end of that frame instead and this returns nullptr; `sceneLoaded` tells
  // when it is there.
  Scene* LoadScene(std::string_view name, LoadSceneMode mode = LoadSceneMode::Single);
  std::shared_ptr<AsyncOperation> LoadSceneAsync(std::string_view name, LoadSceneMode mode = LoadSceneMode::Single);
  std::shared_ptr<AsyncOperation> UnloadSceneAsync(std::string_view name);
  // Unloads now: every object of the scene is destroyed.
  bool UnloadSceneNow(Scene& scene);

  bool IsSceneLoaded(std::string_view name) const;
  Scene* GetSceneByName(std::string_view name) const;
  Scene* GetActiveScene() const { return m_active; }
  bool SetActiveScene(Scene* scene);
  // An empty scene made at run time, added to the loaded ones.
  Scene* CreateScene(std::string name);
  // Moves the root object (and its children) into the scene that survives scene loads.
  void DontDestroyOnLoad(GameObject& object);
  Scene& DontDestroyOnLoadScene() { return *m_dontDestroyOnLoad; }

  // Loaded scenes in load order; the DontDestroyOnLoad scene comes last.
  const std::vector<std::unique_ptr<Scene>>& Scenes() const { return m_scenes; }

  // Raised once a scene has loaded and its objects have had Awake and OnEnable.
  Event<Scene&, LoadSceneMode> sceneLoaded;
  Event<Scene&> sceneUnloaded;

  // Advances pending asynchronous operations (once a frame, by the engine).
  void UpdateAsync();
  // Runs the LoadScene calls made during the frame (by the engine, after deferred destroys).
  void RunDeferredLoads();
  void DestroyAll();

 private:
  struct Pending;
  Scene* LoadFromFile(std::string_view name, LoadSceneMode mode);
  void UnloadAllButPersistent();
  void CancelPendingLoads();  // in SceneFiles.cpp

  std::vector<std::unique_ptr<Scene>> m_scenes;
  Scene* m_active = nullptr;
  Scene* m_dontDestroyOnLoad = nullptr;
  int m_nextHandle = 1;
  std::vector<std::shared_ptr<Pending>> m_pending;
  std::vector<std::pair<std::string, LoadSceneMode>>
      m_deferredLoads;  // shared_ptr: Pending is defined in SceneFiles.cpp
};

}  // namespace engine
