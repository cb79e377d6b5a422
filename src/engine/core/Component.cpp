/*
 * Passes name, tag and transform requests on to the GameObject the component is attached to, and
 * hands enable changes and routines to the current ObjectLifecycle and RoutineScheduler.
 */
#include "engine/core/Component.h"

#include "engine/core/ObjectLifecycle.h"
#include "engine/core/RoutineScheduler.h"
#include "engine/core/Transform.h"
#include "engine/core/HierarchyVersion.h"

namespace engine {

Component::Component() = default;
Component::~Component() = default;

// Needs an attached component, since m_gameObject starts out null.
Transform& Component::GetTransform() const { return m_gameObject->GetTransform(); }

void Component::SetName(std::string name) {
  if (m_gameObject) m_gameObject->SetName(std::move(name));
}

void Component::SetEnabled(bool enabled) {
  if (m_enabled == enabled) return;
  // Stored before the lifecycle is told, so code run from that call already reads the new value.
  m_enabled = enabled;
  hierarchy::Changed();
  if (m_gameObject) ObjectLifecycle::Current().OnComponentEnabledChanged(*this);
}

bool Component::IsActiveAndEnabled() const {
  return m_enabled && m_gameObject && m_gameObject->ActiveInHierarchy() && !IsDestroyRequested() &&
         !m_gameObject->IsDestroyRequested();
}

const std::string& Component::Tag() const { return m_gameObject->Tag(); }
bool Component::CompareTag(std::string_view tag) const { return m_gameObject->CompareTag(tag); }

RoutineHandle Component::StartRoutine(Routine routine) {
  return RoutineScheduler::Current().Start(*this, std::move(routine));
}

void Component::StopRoutine(const RoutineHandle& handle) {
  // A handle with no record, or one for a routine hosted by another component, is ignored.
  if (auto record = handle.Record(); record && record->host == this) RoutineScheduler::Current().Stop(record);
}

void Component::StopAllRoutines() { RoutineScheduler::Current().StopAllOn(*this); }

}  // namespace engine
