// GameObject: a named node of a scene, with a tag, a layer, an active flag, a Transform and the
// components attached to it. Scenes own game objects; game objects own their components.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Object.h"
#include "engine/core/Ref.h"

namespace engine {

class Component;
class Transform;
class Scene;
struct TypeInfo;

class GameObject final : public Object {
 public:
  // Makes a new, active object in the active scene (or under `parent`, in the parent's scene).
  // Its components get Awake/OnEnable as they are added.
  static GameObject* Create(std::string name = "GameObject", Transform* parent = nullptr);

  ~GameObject() override;

  Transform& GetTransform() const { return *m_transform; }
  Scene* GetScene() const { return m_scene; }

  const std::string& Tag() const { return m_tag; }
  void SetTag(std::string tag) { m_tag = std::move(tag); }
  bool CompareTag(std::string_view tag) const { return m_tag == tag; }

  int Layer() const { return m_layer; }
  void SetLayer(int layer) { m_layer = layer; }

  bool ActiveSelf() const { return m_activeSelf; }
  bool ActiveInHierarchy() const { return m_activeInHierarchy; }
  // Activating runs OnEnable (and a pending Awake) down the tree; deactivating runs OnDisable
  // and ends the routines hosted there.
  void SetActive(bool active);

  template <typename T>
  T* AddComponent();
  // By registered type name, for data files. Returns nullptr (and logs) for unknown types.
  Component* AddComponent(std::string_view typeName);
  Component* AddComponent(const TypeInfo& type);

  template <typename T>
  T* GetComponent() const;
  template <typename T>
  void GetComponents(std::vector<T*>& out) const;
  template <typename T>
  T* GetComponentInChildren(bool includeInactive = false) const;
  template <typename T>
  void GetComponentsInChildren(std::vector<T*>& out, bool includeInactive = false) const;
  template <typename T>
  T* GetComponentInParent(bool includeInactive = false) const;
  const std::vector<std::unique_ptr<Component>>& Components() const { return m_components; }

  // Calls the handler registered under `method` on every component of this object that has
  // one. No receiver is fine. The argument variants match the registered handler's signature.
  void SendMessage(std::string_view method);
  void SendMessage(std::string_view method, int argument);
  void SendMessage(std::string_view method, float argument);
  void SendMessage(std::string_view method, const std::string& argument);
  void SendMessage(std::string_view method, bool argument);

  // Searches the loaded scenes. Find and FindWithTag see active objects only.
  static GameObject* Find(std::string_view name);
  static GameObject* FindIncludingInactive(std::string_view name);
  static GameObject* FindWithTag(std::string_view tag);
  static void FindGameObjectsWithTag(std::string_view tag, std::vector<GameObject*>& out);
  template <typename T>
  static T* FindObjectOfType(bool includeInactive = false);
  template <typename T>
  static void FindObjectsOfType(std::vector<T*>& out, bool includeInactive = false);

  // Every object of every loaded scene, in scene order; return false from `fn` to stop early.
  static void ForEachLoadedObject(const std::function<bool(GameObject&)>& fn);

  // The hierarchy seen from the object (the Transform has the full interface).
  GameObject* ParentObject() const;
  std::size_t ChildObjectCount() const;
  GameObject* ChildObject(std::size_t index) const;

  // Engine bookkeeping.
  Component* AttachComponent(std::unique_ptr<Component> component, std::uint8_t hooks);
  void RemoveComponentNow(Component* component);
  void SetSceneRecursive(Scene* scene);
  void RefreshActiveInHierarchy();
  std::size_t m_sceneIndex = 0;  // position in the owning scene's list

  explicit GameObject(std::string name);

 private:
  friend class Transform;
  friend class ObjectLifecycle;
  friend class Scene;
  template <typename T>
  bool CollectInChildren(std::vector<T*>* out, T** first, bool includeInactive) const;
  void SendMessageImpl(std::string_view method, const struct MessageArgument& argument);

  Transform* m_transform = nullptr;
  Scene* m_scene = nullptr;
  std::vector<std::unique_ptr<Component>> m_components;
  std::string m_tag = "Untagged";
  int m_layer = 0;
  bool m_activeSelf = true;
  bool m_activeInHierarchy = true;
};

}  // namespace engine

#include "engine/core/GameObject.inl"
