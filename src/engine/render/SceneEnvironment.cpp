/*
 * Puts a component's sky, ambient and fog fields under string names in the type registry, and
 * copies them into the global RenderSettings when the component is enabled. Control runs one way,
 * from the fields through Apply() to the static setters, and nothing is read back. A field changed
 * while the component is enabled therefore takes effect only at the next Apply().
 */
#include "engine/render/SceneEnvironment.h"

#include "engine/core/Reflection.h"
#include "engine/render/Material.h"

namespace engine {

void SceneEnvironment::RegisterType() {
  TypeRegistry::RegisterEnum<RenderSettings::e_FogMode>("RenderSettings.e_FogMode",
                                                        {{"Linear", 0}, {"Exponential", 1}, {"ExponentialSquared", 2}});
  TypeRegistry::Register<SceneEnvironment>("SceneEnvironment")
      .Base<Component>()
      .Field("skybox", &SceneEnvironment::m_skybox)
      .Field("ambientSkyColor", &SceneEnvironment::m_ambientSkyColor)
      .Field("ambientEquatorColor", &SceneEnvironment::m_ambientEquatorColor)
      .Field("ambientGroundColor", &SceneEnvironment::m_ambientGroundColor)
      .Field("ambientIntensity", &SceneEnvironment::m_ambientIntensity)
      .Field("fog", &SceneEnvironment::m_fog)
      .Field("fogMode", &SceneEnvironment::m_fogMode)
      .Field("fogColor", &SceneEnvironment::m_fogColor)
      .Field("fogStartDistance", &SceneEnvironment::m_fogStartDistance)
      .Field("fogEndDistance", &SceneEnvironment::m_fogEndDistance)
      .Field("fogDensity", &SceneEnvironment::m_fogDensity)
      .Method("Apply", &SceneEnvironment::Apply);
}

// Nothing is restored on disable: the values stay in RenderSettings until something else sets
// them. With two of these components, the one enabled last wins.
void SceneEnvironment::OnEnable() { Apply(); }

// Writes all the settings, even those left at their defaults, so no value from an earlier scene
// mixes with this one.
void SceneEnvironment::Apply() {
  RenderSettings::SetSkybox(m_skybox.Shared());
  RenderSettings::SetAmbientSkyColor(m_ambientSkyColor);
  RenderSettings::SetAmbientEquatorColor(m_ambientEquatorColor);
  RenderSettings::SetAmbientGroundColor(m_ambientGroundColor);
  RenderSettings::SetAmbientIntensity(m_ambientIntensity);
  RenderSettings::SetFog(m_fog);
  RenderSettings::SetFogMode(m_fogMode);
  RenderSettings::SetFogColor(m_fogColor);
  RenderSettings::SetFogStartDistance(m_fogStartDistance);
  RenderSettings::SetFogEndDistance(m_fogEndDistance);
  RenderSettings::SetFogDensity(m_fogDensity);
}

}  // namespace engine
