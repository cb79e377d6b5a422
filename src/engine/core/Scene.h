// Scene: a set of game objects loaded together (from a scene file, or made at run time). The
// scene owns every object in it, at any depth; the hierarchy itself lives in the Transforms.
#pragma once

#include <memory>
#include <string>
#include <vector>

namespace engine {

class GameObject;

class Scene {
 public:
  Scene(std::string name, int handle) : m_name(std::move(name)), m_handle(handle) {}
  ~Scene();
  Scene(const Scene&) = delete;
  Scene& operator=(const Scene&) = delete;

  const std::string& Name() const { return m_name; }
  int Handle() const { return m_handle; }
  bool IsLoaded() const { return m_loaded; }
  const std::string& Path() const { return m_path; }

  // Top-level objects in their order.
  const std::vector<GameObject*>& RootGameObjects() const { return m_roots; }
  std::size_t ObjectCount() const { return m_objects.size(); }
  // Every object, in no particular order.
  const std::vector<std::unique_ptr<GameObject>>& Objects() const { return m_objects; }

  // Engine bookkeeping.
  GameObject* Adopt(std::unique_ptr<GameObject> object);
  std::unique_ptr<GameObject> Release(GameObject* object);
  void AddRoot(GameObject* object, int index = -1);
  void RemoveRoot(GameObject* object);
  int RootIndex(const GameObject* object) const;
  void SetLoaded(bool loaded) { m_loaded = loaded; }
  void SetPath(std::string path) { m_path = std::move(path); }

 private:
  std::string m_name;
  std::string m_path;
  int m_handle;
  bool m_loaded = false;
  std::vector<std::unique_ptr<GameObject>> m_objects;
  std::vector<GameObject*> m_roots;
};

}  // namespace engine
