/*
 * Scales both speeds by the chosen delta time each frame and adds the results to the object's
 * pose.
 */
#include "scenery/XFormer.h"

#include "engine/core/Reflection.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"

using namespace engine;

void XFormer::Update() {
  const float dt = m_ignoreTimeScale ? Time::UnscaledDeltaTime() : Time::DeltaTime();
  Transform& transform = GetTransform();
  // Drifting before turning uses the axes as they stood before this frame's turn; a zero speed
  // skips its write to the transform.
  if (m_moveSpeed != Vector3::Zero()) transform.Translate(m_moveSpeed * dt, Space::Self);
  if (m_rotateSpeed != Vector3::Zero())
    transform.SetLocalEulerAngles(transform.LocalEulerAngles() + m_rotateSpeed * dt);
}

void XFormer::RegisterType() {
  TypeRegistry::Register<XFormer>("XFormer")
      .Base<Component>()
      .Field("m_ignoreTimeScale", &XFormer::m_ignoreTimeScale)
      .Field("m_moveSpeed", &XFormer::m_moveSpeed)
      .Field("m_rotateSpeed", &XFormer::m_rotateSpeed);
}
