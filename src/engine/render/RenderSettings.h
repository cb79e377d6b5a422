// RenderSettings: the scene-wide look the renderer applies to every camera: the sky material,
// the trilight ambient colours (sky above, equator at the horizon, ground below) and the fog.
// A world sets them when it loads (SceneEnvironment does it from a scene file).
#pragma once

#include <cstdint>
#include <memory>

#include "engine/core/Ref.h"
#include "engine/math/Color.h"

namespace engine {

class Material;
class Light;

class RenderSettings {
 public:
  enum class e_FogMode : std::uint8_t {
    Linear,              // none before the start distance, full at the end distance
    Exponential,         // 1 - exp(-density × distance)
    ExponentialSquared,  // 1 - exp(-(density × distance)²)
  };

  // Drawn by cameras that clear to the sky ("Skybox/Gradient"); nullptr: their background colour.
  static const std::shared_ptr<Material>& Skybox() { return s_skybox; }
  static void SetSkybox(std::shared_ptr<Material> material) { s_skybox = std::move(material); }

  // Trilight ambient: light from above, from the horizon and from below, times the intensity.
  static const Color& AmbientSkyColor() { return s_ambientSky; }
  static void SetAmbientSkyColor(const Color& color) { s_ambientSky = color; }
  static const Color& AmbientEquatorColor() { return s_ambientEquator; }
  static void SetAmbientEquatorColor(const Color& color) { s_ambientEquator = color; }
  static const Color& AmbientGroundColor() { return s_ambientGround; }
  static void SetAmbientGroundColor(const Color& color) { s_ambientGround = color; }
  static float AmbientIntensity() { return s_ambientIntensity; }
  static void SetAmbientIntensity(float intensity) { s_ambientIntensity = intensity; }

  static bool Fog() { return s_fog; }
  static void SetFog(bool enabled) { s_fog = enabled; }
  static e_FogMode FogMode() { return s_fogMode; }
  static void SetFogMode(e_FogMode mode) { s_fogMode = mode; }
  static const Color& FogColor() { return s_fogColor; }
  static void SetFogColor(const Color& color) { s_fogColor = color; }
  static float FogStartDistance() { return s_fogStart; }  // world units from the camera
  static void SetFogStartDistance(float distance) { s_fogStart = distance; }
  static float FogEndDistance() { return s_fogEnd; }
  static void SetFogEndDistance(float distance) { s_fogEnd = distance; }
  static float FogDensity() { return s_fogDensity; }  // per world unit (exponential modes)
  static void SetFogDensity(float density) { s_fogDensity = density; }
  // Linear fog eased in at its start and out at its end (a smoothstep of the linear share), so
  // a surface that runs on past the fog's end, like a sea, shows no line where the ramp stops.
  static bool FogEased() { return s_fogEased; }
  static void SetFogEased(bool eased) { s_fogEased = eased; }

  // The light the lit shaders use; none set (or destroyed): the brightest directional light.
  static Light* Sun() { return s_sun.Get(); }
  static void SetSun(Light* light);

  // Back to the defaults (at engine shutdown, so a second engine starts clean).
  static void Reset();

 private:
  static inline std::shared_ptr<Material> s_skybox;
  static inline Color s_ambientSky{0.55f, 0.62f, 0.75f, 1.0f};
  static inline Color s_ambientEquator{0.45f, 0.46f, 0.47f, 1.0f};
  static inline Color s_ambientGround{0.24f, 0.22f, 0.20f, 1.0f};
  static inline float s_ambientIntensity = 1.0f;
  static inline bool s_fog = false;
  static inline e_FogMode s_fogMode = e_FogMode::Linear;
  static inline bool s_fogEased = false;
  static inline Color s_fogColor{0.5f, 0.5f, 0.5f, 1.0f};
  static inline float s_fogStart = 0.0f;
  static inline float s_fogEnd = 5000.0f;
  static inline float s_fogDensity = 0.01f;
  static inline Ref<Light> s_sun;
};

}  // namespace engine
