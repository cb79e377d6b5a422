/*
 * Registers the component's five pointer events under the names used in data, each bound to the
 * member that the matching handler in the header invokes.
 */
#include "engine/ui/EventTrigger.h"

#include "engine/core/Reflection.h"

namespace engine {

void EventTrigger::RegisterType() {
  TypeRegistry::Register<EventTrigger>("EventTrigger")
      .Base<Component>()
      .Field("onPointerDown", &EventTrigger::m_onPointerDown)
      .Field("onPointerUp", &EventTrigger::m_onPointerUp)
      .Field("onPointerClick", &EventTrigger::m_onPointerClick)
      .Field("onPointerEnter", &EventTrigger::m_onPointerEnter)
      .Field("onPointerExit", &EventTrigger::m_onPointerExit);
}

}  // namespace engine
