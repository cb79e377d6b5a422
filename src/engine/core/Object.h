// Object: the base of everything that lives in a scene (game objects and their components).
// It carries a name, an instance id and the liveness cell that weak handles (Ref<T>) watch.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

namespace engine {

class GameObject;

// Shared between an object and every Ref to it. The object clears `object` as it dies, so a
// Ref never points at freed memory even when it outlives the object by many frames.
struct LivenessCell {
  class Object* object = nullptr;
};

class Object {
 public:
  Object();
  virtual ~Object();
  Object(const Object&) = delete;
  Object& operator=(const Object&) = delete;

  const std::string& Name() const { return m_name; }
  virtual void SetName(std::string name) { m_name = std::move(name); }
  std::uint64_t InstanceId() const { return m_instanceId; }

  // True from the moment Destroy was asked for (the object itself goes at the end of the frame).
  bool IsDestroyRequested() const { return m_destroyRequested; }

  const std::shared_ptr<LivenessCell>& Liveness() const { return m_liveness; }

  // Deferred destruction: at the end of the frame, or once `delaySeconds` of scaled time pass.
  // Works for game objects (with their children) and single components.
  static void Destroy(Object* object, float delaySeconds = 0.0f);
  // Destroys now. Prefer Destroy: code further up the stack may still use the object.
  static void DestroyImmediate(Object* object);

 protected:
  std::string m_name;

 private:
  friend class ObjectLifecycle;
  std::uint64_t m_instanceId;
  bool m_destroyRequested = false;
  std::shared_ptr<LivenessCell> m_liveness;
};

}  // namespace engine
