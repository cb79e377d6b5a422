/*
 * Every change of value goes through Set, whether it comes from a click, a submit, other code or
 * the group turning a rival off. A toggle is listed in its group only while active and enabled:
 * OnEnable joins, OnDisable and the destructor leave. The group calls back into Set for the other
 * toggles, so state is stored before the group is told.
 */
#include "engine/ui/Toggle.h"

#include "engine/core/Reflection.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/ToggleGroup.h"

namespace engine {

Toggle::~Toggle() {
  if (ToggleGroup* group = m_registeredGroup.Get()) group->UnregisterToggle(*this);
}

void Toggle::RegisterType() {
  TypeRegistry::RegisterEnum<e_ToggleTransition>("Toggle.e_ToggleTransition", {{"None", 0}, {"Fade", 1}});
  TypeRegistry::Register<Toggle>("Toggle")
      .Base<Selectable>()
      .Field("isOn", &Toggle::m_isOn)
      .Field("graphic", &Toggle::m_graphic)
      .Field("group", &Toggle::m_group)
      .Field("toggleTransition", &Toggle::m_toggleTransition)
      .Field("onValueChanged", &Toggle::m_onValueChanged)
      .Method("SetIsOn", &Toggle::SetIsOn)
      .Method("SetIsOnWithoutNotify", &Toggle::SetIsOnWithoutNotify);
}

void Toggle::OnEnable() {
  Selectable::OnEnable();
  // Joins the group held in m_group, which may have been set while this toggle was disabled. If
  // the toggle is already on, the others go off without telling listeners.
  SetGroup(m_group.Get());
  PlayEffect(true);
}

void Toggle::OnDisable() {
  if (ToggleGroup* group = m_registeredGroup.Get()) group->UnregisterToggle(*this);
  m_registeredGroup.Reset();
  Selectable::OnDisable();
}

void Toggle::Start() { PlayEffect(true); }

void Toggle::SetGroup(ToggleGroup* group) {
  // Staying in the same group skips this, so the toggle keeps its place in the list.
  if (ToggleGroup* old = m_registeredGroup.Get(); old && old != group) old->UnregisterToggle(*this);
  m_group.Reset(group);
  m_registeredGroup.Reset();
  if (group && IsActiveAndEnabled()) {
    group->RegisterToggle(*this);
    m_registeredGroup.Reset(group);
    if (m_isOn) group->NotifyToggleOn(*this, false);
  }
}

void Toggle::SetCheckGraphic(Graphic* graphic) {
  m_graphic.Reset(graphic);
  PlayEffect(true);
}

void Toggle::SetIsOn(bool on) { Set(on, true); }
void Toggle::SetIsOnWithoutNotify(bool on) { Set(on, false); }

void Toggle::Set(bool on, bool notify) {
  if (on == m_isOn) return;
  ToggleGroup* group = m_registeredGroup.Get();
  // In a group that must keep one on, the last one on stays on.
  if (!on && group && !group->AllowSwitchOff() && IsActiveAndEnabled()) {
    std::vector<Toggle*> active;
    group->GetActiveToggles(active);
    // Only a lone active toggle is refused. When B replaces A, both are on at this point, so A may
    // go off.
    if (active.size() == 1 && active[0] == this) return;
  }
  m_isOn = on;
  // The others' listeners run before this toggle's own.
  if (on && group) group->NotifyToggleOn(*this, notify);
  PlayEffect(m_toggleTransition == e_ToggleTransition::None);
  if (notify) m_onValueChanged.Invoke(m_isOn);
}

void Toggle::PlayEffect(bool instant) {
  Graphic* graphic = m_graphic.Get();
  if (!graphic) return;
  graphic->CrossFadeAlpha(m_isOn ? 1.0f : 0.0f, instant ? 0.0f : 0.1f);
}

void Toggle::Flip() {
  // Stops user input only; SetIsOn from code still works on a toggle that isn't interactable.
  if (!IsActiveAndEnabled() || !IsInteractable()) return;
  SetIsOn(!m_isOn);
}

void Toggle::OnPointerClick(PointerEventData& data) {
  if (!data.IsPrimary()) return;
  Flip();
}

void Toggle::OnSubmit(BaseEventData& data) {
  Flip();
  data.Use();
}

}  // namespace engine
