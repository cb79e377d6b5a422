#include "scenery/SunGlint.h"

#include "combat/FXManager.h"
#include "engine/core/Reflection.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/math/Mathf.h"

using namespace engine;

void SunGlint::OnSpawned() {
  m_timer = 0.0f;
  Pose(0.0f);
}

void SunGlint::Update() {
  m_timer += Time::DeltaTime();
  // Past its end (or with no duration at all) the glint is done: it leaves at its size of 0 rather
  // than taking a last pose past the end, which would be a negative scale (or 0 / 0).
  if (m_duration <= 0.0f || m_timer > m_duration) {
    Pose(1.0f);
    FXManager::Despawn(&GetTransform());
    return;
  }
  Pose(m_timer / m_duration);
}

void SunGlint::Pose(float t) {
  t = Mathf::Clamp01(t);
  const float scale = m_maxSize * 2.0f * (t <= 0.5f ? t : 1.0f - t);
  Transform& transform = GetTransform();
  transform.SetLocalScale(Vector3(scale, scale, scale));
  transform.SetLocalEulerAngles(Vector3(0.0f, 0.0f, t * m_rotationAmount));
}

void SunGlint::RegisterType() {
  TypeRegistry::Register<SunGlint>("SunGlint")
      .Base<Component>()
      .Field("m_maxSize", &SunGlint::m_maxSize)
      .Field("m_duration", &SunGlint::m_duration)
      .Field("m_rotationAmount", &SunGlint::m_rotationAmount);
}
