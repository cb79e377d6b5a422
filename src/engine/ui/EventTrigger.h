// EventTrigger: pointer events of its object as bindable events, for controls that are not
// buttons — a fire button that acts on press and release, a touch area. Calls set in data that
// take an int get the pointer id (−1 left mouse, −2 right, −3 middle, 0+ a finger); code may
// listen for the whole event. EventSystem::CurrentPointerEvent() also has it while a call runs.
#pragma once

#include "engine/core/Component.h"
#include "engine/ui/EventHandlers.h"
#include "engine/ui/ValueEvent.h"

namespace engine {

class EventTrigger final : public Component,
                           public IPointerDownHandler,
                           public IPointerUpHandler,
                           public IPointerClickHandler,
                           public IPointerEnterHandler,
                           public IPointerExitHandler {
 public:
  static void RegisterType();

  ValueEvent<int>& OnPointerDown() { return m_onPointerDown; }
  ValueEvent<int>& OnPointerUp() { return m_onPointerUp; }
  ValueEvent<int>& OnPointerClick() { return m_onPointerClick; }
  ValueEvent<int>& OnPointerEnter() { return m_onPointerEnter; }
  ValueEvent<int>& OnPointerExit() { return m_onPointerExit; }

  void OnPointerDown(PointerEventData& data) override { m_onPointerDown.Invoke(data.pointerId); }
  void OnPointerUp(PointerEventData& data) override { m_onPointerUp.Invoke(data.pointerId); }
  void OnPointerClick(PointerEventData& data) override { m_onPointerClick.Invoke(data.pointerId); }
  void OnPointerEnter(PointerEventData& data) override { m_onPointerEnter.Invoke(data.pointerId); }
  void OnPointerExit(PointerEventData& data) override { m_onPointerExit.Invoke(data.pointerId); }

 private:
  ValueEvent<int> m_onPointerDown;
  ValueEvent<int> m_onPointerUp;
  ValueEvent<int> m_onPointerClick;
  ValueEvent<int> m_onPointerEnter;
  ValueEvent<int> m_onPointerExit;
};

}  // namespace engine
