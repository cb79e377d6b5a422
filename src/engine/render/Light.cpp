/*
 * Keeps a list of the enabled lights, filled by OnEnable and emptied by OnDisable or the
 * destructor, from which MainLight picks one.
 */
#include "engine/render/Light.h"

#include <algorithm>

#include "engine/core/Reflection.h"
#include "engine/core/Transform.h"
#include "engine/render/RenderSettings.h"

namespace engine {

namespace {
std::vector<Light*>& Listed() {
  static std::vector<Light*> lights;
  return lights;
}
}  // namespace

Light::~Light() {
  if (m_listed) std::erase(Listed(), this);
}

void Light::RegisterType() {
  TypeRegistry::RegisterEnum<e_Type>("Light.e_Type", {{"Directional", 0}, {"Point", 1}});
  TypeRegistry::Register<Light>("Light")
      .Base<Component>()
      .Field("type", &Light::m_type)
      .Field("color", &Light::m_color)
      .Field("intensity", &Light::m_intensity);
}

Vector3 Light::Direction() const { return GetTransform().Forward(); }

void Light::OnEnable() {
  // m_listed prevents a second entry when OnEnable runs twice in a row.
  if (!m_listed) Listed().push_back(this);
  m_listed = true;
}

void Light::OnDisable() {
  if (m_listed) std::erase(Listed(), this);
  m_listed = false;
}

Light* Light::MainLight() {
  // The sun set in RenderSettings wins whatever its intensity, as long as it is listed and active.
  if (Light* sun = RenderSettings::Sun(); sun && sun->m_listed && sun->IsActiveAndEnabled()) return sun;
  Light* best = nullptr;
  for (Light* light : Listed()) {
    if (light->m_type != e_Type::Directional || !light->IsActiveAndEnabled()) continue;
    // Strictly greater keeps the earlier of equals: with intensities 1, 2 and 2 the second light
    // wins.
    if (!best || light->m_intensity > best->m_intensity) best = light;
  }
  return best;
}

}  // namespace engine
