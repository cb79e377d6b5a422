// Light: a light source component. The lit shaders use one directional light (the sun): it
// shines along its object's +z with a colour and an intensity; other lights are not drawn.
#pragma once

#include <cstdint>
#include <vector>

#include "engine/core/Component.h"
#include "engine/math/Color.h"
#include "engine/math/Vector3.h"

namespace engine {

class Light : public Component {
 public:
  enum class e_Type : std::uint8_t { Directional, Point };

  ~Light() override;
  static void RegisterType();

  e_Type Type() const { return m_type; }
  void SetType(e_Type type) { m_type = type; }
  const Color& GetColor() const { return m_color; }
  void SetColor(const Color& color) { m_color = color; }
  float Intensity() const { return m_intensity; }
  void SetIntensity(float intensity) { m_intensity = intensity; }
  // World direction the light travels in (its object's forward).
  Vector3 Direction() const;

  // RenderSettings' sun when it is set and enabled, else the enabled directional light with
  // the highest intensity (the first enabled on a tie), else nullptr.
  static Light* MainLight();

  void OnEnable() override;
  void OnDisable() override;

 private:
  e_Type m_type = e_Type::Directional;
  Color m_color{1.0f, 0.96f, 0.88f, 1.0f};
  float m_intensity = 1.0f;
  bool m_listed = false;
};

}  // namespace engine
