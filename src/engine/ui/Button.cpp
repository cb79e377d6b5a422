/*
 * Funnels pointer clicks and submit events into Press, which invokes the click event only while
 * the control is usable. A submit also holds the pressed look on a timer that Update counts down.
 */
#include "engine/ui/Button.h"

#include "engine/core/Reflection.h"
#include "engine/core/Time.h"

namespace engine {

void Button::RegisterType() {
  TypeRegistry::Register<Button>("Button")
      .Base<Selectable>()
      .Field("onClick", &Button::m_onClick)
      .Method("Press", &Button::Press);
}

void Button::Press() {
  if (!IsActiveAndEnabled() || !IsInteractable()) return;
  m_onClick.Invoke();
}

void Button::OnPointerClick(PointerEventData& data) {
  if (!data.IsPrimary()) return;
  Press();
}

void Button::OnSubmit(BaseEventData& data) {
  Press();
  data.Use();
  // Tested again because a listener run by Press may have disabled the button.
  if (!IsActiveAndEnabled() || !IsInteractable()) return;
  // Show the press for as long as a tint fade takes, as a click would.
  m_pointerDown = true;
  // The floor keeps the timer above zero, which Update needs in order to release m_pointerDown.
  m_submitFlash = Mathf::Max(m_colors.fadeDuration, 0.05f);
  RefreshState(false);
}

void Button::Update() {
  if (m_submitFlash > 0.0f) {
    m_submitFlash -= Time::UnscaledDeltaTime();
    if (m_submitFlash <= 0.0f) m_pointerDown = false;
  }
  Selectable::Update();
}

}  // namespace engine
