/*
 * Keeps a plain list of the toggles that are registered now and turns them off through
 * Toggle::Set. The pointers are not owned, so each toggle must unregister before it goes away.
 */
#include "engine/ui/ToggleGroup.h"

#include <algorithm>

#include "engine/core/Reflection.h"
#include "engine/ui/Toggle.h"

namespace engine {

void ToggleGroup::RegisterType() {
  TypeRegistry::Register<ToggleGroup>("ToggleGroup")
      .Base<Component>()
      .Field("allowSwitchOff", &ToggleGroup::m_allowSwitchOff)
      .Method("SetAllTogglesOff", &ToggleGroup::SetAllTogglesOff);
}

void ToggleGroup::RegisterToggle(Toggle& toggle) {
  // Registering twice adds nothing, so SetGroup can call this again for the same group.
  if (std::find(m_toggles.begin(), m_toggles.end(), &toggle) == m_toggles.end()) m_toggles.push_back(&toggle);
}

void ToggleGroup::UnregisterToggle(Toggle& toggle) { std::erase(m_toggles, &toggle); }

void ToggleGroup::NotifyToggleOn(Toggle& toggle, bool notify) {
  // A copy: a listener may move toggles between groups.
  const std::vector<Toggle*> toggles = m_toggles;
  // The caller must already be on. Otherwise, with switching off disallowed, Set would see the old
  // toggle as the only one on and refuse.
  for (Toggle* other : toggles) {
    if (other != &toggle && other->IsOn()) other->Set(false, notify);
  }
}

bool ToggleGroup::AnyTogglesOn() const {
  return std::any_of(m_toggles.begin(), m_toggles.end(), [](const Toggle* t) { return t->IsOn(); });
}

void ToggleGroup::GetActiveToggles(std::vector<Toggle*>& out) const {
  out.clear();
  for (Toggle* t : m_toggles) {
    if (t->IsOn()) out.push_back(t);
  }
}

void ToggleGroup::SetAllTogglesOff(bool notify) {
  const bool allow = m_allowSwitchOff;
  // Lifted for the loop, or Set would refuse to turn off the last one. Listeners called meanwhile
  // see AllowSwitchOff() as true.
  m_allowSwitchOff = true;
  const std::vector<Toggle*> toggles = m_toggles;
  for (Toggle* t : toggles) t->Set(false, notify);
  m_allowSwitchOff = allow;
}

}  // namespace engine
