// Button: a control that runs its click event when pressed — a left click or a tap on it, or
// Return / pad A while it is selected. The click event's calls come from data, listeners from
// code (a lambda may capture an argument). Its label is conventionally a child "Text".
#pragma once

#include "engine/core/EventBinding.h"
#include "engine/ui/Selectable.h"

namespace engine {

class Button : public Selectable, public IPointerClickHandler, public ISubmitHandler {
 public:
  static void RegisterType();

  EventBinding& OnClick() { return m_onClick; }
  // Clicks it, when it is active and interactable.
  void Press();

  void OnPointerClick(PointerEventData& data) override;
  void OnSubmit(BaseEventData& data) override;
  void Update() override;

 private:
  EventBinding m_onClick;
  float m_submitFlash = 0.0f;  // real seconds the pressed look still shows after a key press
};

}  // namespace engine
