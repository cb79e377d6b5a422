/*
 * Registers the element's layout sizes, ignore flag and priority with the reflection system under
 * fixed names, so they can be reached by name; the values themselves are served by the accessors
 * in the class.
 */
#include "engine/ui/LayoutElement.h"

#include "engine/core/Reflection.h"

namespace engine {

void LayoutElement::RegisterType() {
  TypeRegistry::Register<LayoutElement>("LayoutElement")
      .Base<Component>()
      .Field("ignoreLayout", &LayoutElement::m_ignoreLayout)
      .Field("minWidth", &LayoutElement::m_minWidth)
      .Field("minHeight", &LayoutElement::m_minHeight)
      .Field("preferredWidth", &LayoutElement::m_preferredWidth)
      .Field("preferredHeight", &LayoutElement::m_preferredHeight)
      .Field("flexibleWidth", &LayoutElement::m_flexibleWidth)
      .Field("flexibleHeight", &LayoutElement::m_flexibleHeight)
      .Field("layoutPriority", &LayoutElement::m_layoutPriority);
}

}  // namespace engine
