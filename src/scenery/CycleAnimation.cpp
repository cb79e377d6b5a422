/*
 * Swings an object's position and angles on sine waves, one phase per axis. Each Update runs
 * Advance for the move and again for the turn, applying the negated last offset before the new
 * one. Advance and Shift are static and keep their state in the caller's vectors, so
 * CycleAnimation2 shares them.
 */
#include "scenery/CycleAnimation.h"

#include "engine/core/Reflection.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/math/Mathf.h"

using namespace engine;

namespace {
// Takes off one turn at most: 6.5 becomes about 0.217, the same point on the sine.
float Wrap(float phase) { return phase >= CycleAnimation::c_TwoPi ? phase - CycleAnimation::c_TwoPi : phase; }
}  // namespace

Vector3 CycleAnimation::Advance(Vector3& cycle, const Vector3& speed, const Vector3& amount, float dtTimesMultiplier) {
  cycle = Vector3(Wrap(cycle.x + speed.x * dtTimesMultiplier), Wrap(cycle.y + speed.y * dtTimesMultiplier),
                  Wrap(cycle.z + speed.z * dtTimesMultiplier));
  // From phase 0, speed 2 and a step of 0.5 give phase 1, so amount 10 yields about 8.41.
  return Vector3(amount.x * Mathf::Sin(cycle.x), amount.y * Mathf::Sin(cycle.y), amount.z * Mathf::Sin(cycle.z));
}

void CycleAnimation::Shift(Transform& transform, Vector3& previous, const Vector3& offset) {
  transform.Translate(-previous, Space::Self);
  transform.Translate(offset, Space::Self);
  previous = offset;
}

void CycleAnimation::Update() {
  const float step = Time::DeltaTime() * m_speedMultiplier;
  Transform& transform = GetTransform();
  Shift(transform, m_prevPos, Advance(m_moveCycle, m_moveSpeed, m_moveAmount, step));
  const Vector3 angle = Advance(m_rotCycle, m_rotSpeed, m_rotAmount, step);
  transform.Rotate(-m_prevRotAngle, Space::Self);
  transform.Rotate(angle, Space::Self);
  m_prevRotAngle = angle;
}

void CycleAnimation::RegisterType() {
  TypeRegistry::Register<CycleAnimation>("CycleAnimation")
      .Base<Component>()
      .Field("m_speedMultiplier", &CycleAnimation::m_speedMultiplier)
      .Field("m_rotSpeed", &CycleAnimation::m_rotSpeed)
      .Field("m_rotAmount", &CycleAnimation::m_rotAmount)
      .Field("m_moveSpeed", &CycleAnimation::m_moveSpeed)
      .Field("m_moveAmount", &CycleAnimation::m_moveAmount);
}
