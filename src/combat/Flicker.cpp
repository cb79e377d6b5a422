#include "combat/Flicker.h"

#include "engine/core/Random.h"
#include "engine/core/Reflection.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/math/Mathf.h"
#include "engine/render/Light.h"

using namespace engine;

namespace {
constexpr float c_ShortestFrequency = 0.0001f;  // seconds: what 0 or less stands for
}

void Flicker::Start() {
  if (m_frequency <= 0.0f) m_frequency = c_ShortestFrequency;
  m_freqTimer = m_frequency;  // full, so the first frame draws a target
  m_baseScale.clear();
  for (const auto& transform : m_flickerScale)
    m_baseScale.push_back(transform ? transform->LocalScale() : Vector3::One());
  m_baseIntensity.clear();
  for (const auto& light : m_flickerLight) m_baseIntensity.push_back(light ? light->Intensity() : 0.0f);
}

void Flicker::Update() {
  if (m_frequency <= 0.0f) m_frequency = c_ShortestFrequency;
  const float dt = Time::DeltaTime();
  m_freqTimer += dt;
  if (m_freqTimer >= m_frequency) {
    m_targetScale = Random::Range(m_minScale, m_maxScale);
    m_freqTimer = 0.0f;
  }
  // The easing takes at least this frame's share of the period: a timer just restarted would
  // otherwise ease by nothing, and a period shorter than a frame (a frequency of 0) would hold
  // the scale at nothing for good.
  m_currentScale = Mathf::Lerp(m_currentScale, m_targetScale, Mathf::Max(m_freqTimer, dt) / m_frequency);
  for (std::size_t i = 0; i < m_flickerScale.size() && i < m_baseScale.size(); ++i) {
    if (Transform* transform = m_flickerScale[i].Get()) transform->SetLocalScale(m_baseScale[i] * m_currentScale);
  }
  for (std::size_t i = 0; i < m_flickerLight.size() && i < m_baseIntensity.size(); ++i) {
    if (Light* light = m_flickerLight[i].Get()) light->SetIntensity(m_baseIntensity[i] * m_currentScale);
  }
}

void Flicker::RegisterType() {
  TypeRegistry::Register<Flicker>("Flicker")
      .Base<Component>()
      .Field("m_flickerScale", &Flicker::m_flickerScale)
      .Field("m_minScale", &Flicker::m_minScale)
      .Field("m_maxScale", &Flicker::m_maxScale)
      .Field("m_flickerLight", &Flicker::m_flickerLight)
      .Field("m_frequency", &Flicker::m_frequency);
}
