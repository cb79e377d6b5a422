/*
 * Rocks one bone by a small sine turn about each of three axes. Update goes to UpdateRotation,
 * which calls Bob once per axis; Bob keeps its memory in the phase and old-angle members passed by
 * reference. Start settles the bone and clears that memory before the first turn.
 */
#include "combat/PitchAndRoll.h"

#include "engine/core/Reflection.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/math/Mathf.h"

using namespace engine;

namespace {
constexpr float c_TwoPi = 2.0f * Mathf::c_PI;

// One axis: advances the phase, and turns the bone back by last frame's angle and on by the new.
void Bob(Transform& bone, const Vector3& axis, float speed, float amount, float scaleSpeed, float scaleAmount,
         float& cycle, float& oldAngle) {
  cycle += speed * Time::DeltaTime() * scaleSpeed;
  // Keeps the phase small; a single subtraction is enough as long as a frame's step stays below
  // one full turn.
  if (cycle >= c_TwoPi) cycle -= c_TwoPi;
  const float angle = amount * Mathf::Sin(cycle) * scaleAmount;
  // Both turns share an axis, so they add up to the change alone: from 0.5 to 0.7 degrees the bone
  // moves 0.2.
  bone.Rotate(axis, -oldAngle, Space::Self);
  bone.Rotate(axis, angle, Space::Self);
  oldAngle = angle;
}
}  // namespace

void PitchAndRoll::Init(float value) {
  // At 0.5 the pitch gets speed 0.825 and amount 0.9; yaw is left as it was.
  m_pitchSpeed = Mathf::Lerp(defaultPitchSpeedRange.x, defaultPitchSpeedRange.y, value);
  m_pitchAmount = Mathf::Lerp(defaultPitchAmountRange.x, defaultPitchAmountRange.y, value);
  m_rollSpeed = Mathf::Lerp(defaultRollSpeedRange.x, defaultRollSpeedRange.y, value);
  m_rollAmount = Mathf::Lerp(defaultRollAmountRange.x, defaultRollAmountRange.y, value);
}

void PitchAndRoll::Start() {
  if (!m_rollBone) m_rollBone.Reset(&GetTransform());
  m_startPos = m_rollBone->LocalPosition();
  m_rollCycle = m_pitchCycle = m_yawCycle = 0.0f;
  // Zero old angles mean the first Bob takes nothing back from the bone's own pose.
  m_oldRollAngle = m_oldPitchAngle = m_oldYawAngle = 0.0f;
}

void PitchAndRoll::Update() { UpdateRotation(); }

void PitchAndRoll::UpdateRotation() {
  Transform* bone = m_rollBone.Get();
  if (!bone) return;
  Bob(*bone, Vector3::Right(), m_pitchSpeed, m_pitchAmount, m_speed, m_amount, m_pitchCycle, m_oldPitchAngle);
  Bob(*bone, Vector3::Forward(), m_rollSpeed, m_rollAmount, m_speed, m_amount, m_rollCycle, m_oldRollAngle);
  Bob(*bone, Vector3::Up(), m_yawSpeed, m_yawAmount, m_speed, m_amount, m_yawCycle, m_oldYawAngle);
}

void PitchAndRoll::RegisterType() {
  TypeRegistry::Register<PitchAndRoll>("PitchAndRoll")
      .Base<Component>()
      .Field("m_rollBone", &PitchAndRoll::m_rollBone)
      .Field("m_amount", &PitchAndRoll::m_amount)
      .Field("m_speed", &PitchAndRoll::m_speed)
      .Field("m_pitchSpeed", &PitchAndRoll::m_pitchSpeed)
      .Field("m_pitchAmount", &PitchAndRoll::m_pitchAmount)
      .Field("m_rollSpeed", &PitchAndRoll::m_rollSpeed)
      .Field("m_rollAmount", &PitchAndRoll::m_rollAmount)
      .Field("m_yawSpeed", &PitchAndRoll::m_yawSpeed)
      .Field("m_yawAmount", &PitchAndRoll::m_yawAmount)
      .Field("m_heightOffset", &PitchAndRoll::m_heightOffset);
}
