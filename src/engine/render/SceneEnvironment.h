// SceneEnvironment: a component that sets RenderSettings (sky material, trilight ambient, fog)
// from a scene file when it is enabled, so a scene carries its own look.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Resources.h"
#include "engine/math/Color.h"
#include "engine/render/RenderSettings.h"

namespace engine {

class Material;

class SceneEnvironment : public Component {
 public:
  static void RegisterType();

  // Copies every value below into RenderSettings.
  void Apply();
  void OnEnable() override;

  ResourceRef<Material> m_skybox;
  Color m_ambientSkyColor{0.55f, 0.62f, 0.75f, 1.0f};
  Color m_ambientEquatorColor{0.45f, 0.46f, 0.47f, 1.0f};
  Color m_ambientGroundColor{0.24f, 0.22f, 0.20f, 1.0f};
  float m_ambientIntensity = 1.0f;
  bool m_fog = false;
  RenderSettings::e_FogMode m_fogMode = RenderSettings::e_FogMode::Linear;
  Color m_fogColor{0.5f, 0.5f, 0.5f, 1.0f};
  float m_fogStartDistance = 0.0f;  // world units
  float m_fogEndDistance = 5000.0f;
  float m_fogDensity = 0.01f;
};

}  // namespace engine
