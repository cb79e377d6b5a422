// Flicker: a random flicker of scales and light intensities (a fire's glow, a lamp). Every
// m_frequency seconds it draws a new target between m_minScale and m_maxScale and eases the
// listed transforms' scales and lights' intensities, as multiples of what they were made with,
// towards it.
#pragma once

#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/math/Vector3.h"

namespace engine {
class Light;
class Transform;
}  // namespace engine

class Flicker : public engine::Component {
 public:
  std::vector<engine::Ref<engine::Transform>> m_flickerScale;
  float m_minScale = 0.5f;
  float m_maxScale = 2.0f;
  std::vector<engine::Ref<engine::Light>> m_flickerLight;
  float m_frequency = 1.0f;  // seconds per new target; 0 or less works as 0.0001
  float m_freqTimer = 0.0f;
  std::vector<engine::Vector3> m_baseScale;
  float m_currentScale = 0.0f;
  float m_targetScale = 0.0f;
  engine::Ref<engine::Light> m_light;  // not read
  std::vector<float> m_baseIntensity;

  void Start() override;
  void Update() override;

  static void RegisterType();
};
