/*
 * Ties an object's liveness cell to its own lifetime and hands destroy requests to the current
 * ObjectLifecycle, ignoring null.
 */
#include "engine/core/Object.h"

#include <atomic>

#include "engine/core/Log.h"
#include "engine/core/ObjectLifecycle.h"

namespace engine {
namespace {
// Atomic, so objects made on different threads get different ids.
std::atomic<std::uint64_t> s_nextInstanceId{1};
}

Object::Object() : m_instanceId(s_nextInstanceId++), m_liveness(std::make_shared<LivenessCell>()) {
  m_liveness->object = this;
}

Object::~Object() { m_liveness->object = nullptr; }

void Object::Destroy(Object* object, float delaySeconds) {
  if (!object) return;
  ObjectLifecycle::Current().RequestDestroy(*object, delaySeconds);
}

void Object::DestroyImmediate(Object* object) {
  if (!object) return;
  ObjectLifecycle::Current().DestroyNow(*object);
}

}  // namespace engine
