/*
 * On waking, sets its object's active state by comparing m_limitSKU with BuildInfo::SKU(), which
 * creates a BuildInfo if it finds none.
 */
#include "foundation/BuildModeConditional.h"

#include "engine/core/GameObject.h"
#include "engine/core/Reflection.h"

void BuildModeConditional::Awake() { GetGameObject().SetActive(m_limitSKU == BuildInfo::SKU()); }

void BuildModeConditional::RegisterType() {
  engine::TypeRegistry::Register<BuildModeConditional>("BuildModeConditional")
      .Base<engine::Component>()
      .Field("m_limitSKU", &BuildModeConditional::m_limitSKU);
}
