/*
 * Sets the sun and restores the shared static settings; the rest of the class is inline in its
 * header.
 */
#include "engine/render/RenderSettings.h"

#include "engine/render/Light.h"
#include "engine/render/Material.h"

namespace engine {

void RenderSettings::SetSun(Light* light) { s_sun.Reset(light); }

// These values repeat the header's initialisers, so a changed default belongs in both places.
void RenderSettings::Reset() {
  s_skybox.reset();
  s_ambientSky = Color(0.55f, 0.62f, 0.75f, 1.0f);
  s_ambientEquator = Color(0.45f, 0.46f, 0.47f, 1.0f);
  s_ambientGround = Color(0.24f, 0.22f, 0.20f, 1.0f);
  s_ambientIntensity = 1.0f;
  s_fog = false;
  s_fogMode = e_FogMode::Linear;
  s_fogEased = false;
  s_fogColor = Color(0.5f, 0.5f, 0.5f, 1.0f);
  s_fogStart = 0.0f;
  s_fogEnd = 5000.0f;
  s_fogDensity = 0.01f;
  s_sun.Reset();
}

}  // namespace engine
