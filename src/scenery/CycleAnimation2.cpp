/*
 * Wobbles an object's position and either spins or wobbles its angles. Start decides which of the
 * two motions run and picks the starting phases; Update then advances them. The position goes
 * through CycleAnimation's static helpers as a relative offset, while the angles are written
 * outright, replacing what other code set. m_rotCycle therefore holds degrees when spinning and a
 * sine phase in PingPong.
 */
#include "scenery/CycleAnimation2.h"

#include <cmath>

#include "engine/core/Random.h"
#include "engine/core/Reflection.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/math/Mathf.h"
#include "scenery/CycleAnimation.h"

using namespace engine;

namespace {
bool AnyNonZero(const Vector3& v) { return v.x != 0.0f || v.y != 0.0f || v.z != 0.0f; }
float RandomDegrees() { return static_cast<float>(Random::Range(0, 360)); }
float RandomPhase() { return Random::Range(-CycleAnimation::c_TwoPi, CycleAnimation::c_TwoPi); }
// fmod keeps the sign of its input, so negative spins need the extra turn: 750 becomes 30, and -30
// becomes 330.
float WrapDegrees(float angle) {
  angle = std::fmod(angle, 360.0f);
  return angle < 0.0f ? angle + 360.0f : angle;
}
float WrapPhase(float phase) { return phase >= CycleAnimation::c_TwoPi ? phase - CycleAnimation::c_TwoPi : phase; }
}  // namespace

void CycleAnimation2::Start() {
  // Update goes by these flags and not by the speeds, so a speed raised from zero after Start does
  // not set the object moving by itself.
  m_rotates = AnyNonZero(m_rotSpeed);
  m_moves = AnyNonZero(m_moveSpeed);
  if (m_randomizeCycle) {
    if (m_rotSpeed.x != 0.0f) m_rotCycle.x = RandomDegrees();
    if (m_rotSpeed.y != 0.0f) m_rotCycle.y = RandomDegrees();
    if (m_rotSpeed.z != 0.0f) m_rotCycle.z = RandomDegrees();
    if (m_moveSpeed.x != 0.0f) m_moveCycle.x = RandomPhase();
    if (m_moveSpeed.y != 0.0f) m_moveCycle.y = RandomPhase();
    if (m_moveSpeed.z != 0.0f) m_moveCycle.z = RandomPhase();
  } else {
    // An Incremental spin carries on from the angles the object already has instead of jumping to
    // zero.
    m_rotCycle = GetTransform().LocalEulerAngles();
  }
}

void CycleAnimation2::Update() {
  // A zero or negative multiplier freezes the object in its last pose; it does not run the motion
  // backwards.
  if (m_speedMultiplier <= 0.0f) return;
  const float step = Time::DeltaTime() * m_speedMultiplier;
  Transform& transform = GetTransform();
  if (m_moves) {
    CycleAnimation::Shift(transform, m_prevPos, CycleAnimation::Advance(m_moveCycle, m_moveSpeed, m_moveAmount, step));
  }
  if (!m_rotates) return;
  m_rotCycle += m_rotSpeed * step;
  if (m_animType == e_type::PingPong) {
    m_rotCycle = Vector3(WrapPhase(m_rotCycle.x), WrapPhase(m_rotCycle.y), WrapPhase(m_rotCycle.z));
    transform.SetLocalEulerAngles(Vector3(m_rotAmount.x * Mathf::Sin(m_rotCycle.x),
                                          m_rotAmount.y * Mathf::Sin(m_rotCycle.y),
                                          m_rotAmount.z * Mathf::Sin(m_rotCycle.z)));
  } else {
    m_rotCycle = Vector3(WrapDegrees(m_rotCycle.x), WrapDegrees(m_rotCycle.y), WrapDegrees(m_rotCycle.z));
    transform.SetLocalEulerAngles(m_rotCycle);
  }
}

void CycleAnimation2::RegisterType() {
  TypeRegistry::RegisterEnum<e_type>("CycleAnimation2.e_type", {{"Incremental", 0}, {"PingPong", 1}});
  TypeRegistry::Register<CycleAnimation2>("CycleAnimation2")
      .Base<Component>()
      .Field("m_animType", &CycleAnimation2::m_animType)
      .Field("m_speedMultiplier", &CycleAnimation2::m_speedMultiplier)
      .Field("m_randomizeCycle", &CycleAnimation2::m_randomizeCycle)
      .Field("m_rotSpeed", &CycleAnimation2::m_rotSpeed)
      .Field("m_rotAmount", &CycleAnimation2::m_rotAmount)
      .Field("m_moveSpeed", &CycleAnimation2::m_moveSpeed)
      .Field("m_moveAmount", &CycleAnimation2::m_moveAmount);
}
