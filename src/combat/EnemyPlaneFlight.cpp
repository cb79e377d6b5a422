// EnemyPlane flight: the approach step (attack trigger, throttle, homing) and the fighters'
// weave between points of the first two attack boxes. This is where the enemy planes' flight
// character lives; the numbers that shape it are the rows' WeavePower, RollPower, EnginePower
// and MaxSpeed and the templates' masses and drag.
#include <algorithm>
#include <cmath>

#include "combat/EnemyPlane.h"
#include "combat/EnemyPlaneMgr.h"
#include "combat/Wave.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/math/Mathf.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Rigidbody.h"
#include "foundation/AirplaneSpec.h"
#include "foundation/BuildInfo.h"
#include "foundation/GUIDebug.h"
#include "foundation/GameSettings.h"

namespace {

constexpr float c_passLine = -200.0f;         // z below which a plane is past the player
constexpr float c_slowThrottle = 0.1f;        // throttle of a plane over its top speed
constexpr float c_retargetDistance = 100.0f;  // a weave target this close is replaced
constexpr float c_fullForceBank = 45.0f;      // degrees of bank for the full lateral force
constexpr float c_rollFadeBank = 30.0f;       // degrees of bank at which the roll torque is gone
constexpr float c_reversalRatio = 0.5f;       // past half way to the target the roll reverses

// The body turns against an inertia of its mass times its box, so the roll and levelling torques
// are taken per unit of mass (as the death roll's are): RollPower gives the same roll rate to a
// light fighter and a heavy twin. The homing and the engine stay plain forces; the templates'
// masses and drag are chosen for them.
float BodyMass(const engine::Rigidbody* body) { return body ? body->Mass() : 1.0f; }

}  // namespace

void EnemyPlane::Approaching() {
  const engine::Vector3 position = GetTransform().Position();
  // Attack runs are rationed across all planes: one start every c_minTimeBetweenAttacks.
  const float now = engine::Time::TimeSinceLevelLoad();
  if (m_attackPlayer && position.z <= static_cast<float>(AttackDistance) &&
      now >= EnemyPlaneMgr::s_lastAttackTime + EnemyPlaneMgr::c_minTimeBetweenAttacks) {
    State(e_state::attacking);
    EnemyPlaneMgr::s_lastAttackTime = now;
    return;
  }

  if (m_physicsDriven) {
    if (m_attackPlayer) {
      std::shared_ptr<Wave> wave = GetWave();
      m_throttle = DistanceFactor() * 0.5f * (wave ? wave->m_throttleMult : 1.0f);
    } else {
      m_throttle = 1.0f;
    }
    if (m_smoked) {
      m_throttle *= GameSettings::DamagedSpeedMultiplier;
    } else if (m_currentSpeed > Spec().MaxSpeed) {
      m_throttle = c_slowThrottle;
    }
    if (position.z < c_passLine) State(e_state::passed);
  }

  if (!Weaves()) {
    // Everything but fighters homes on its steering target in the x-y plane.
    AddForce(engine::Vector3(m_weaveTargetPos.x - position.x, m_weaveTargetPos.y - position.y, 0.0f) *
             m_verticalThrust);
    return;
  }
  UpdateWeaveTargetPos();
  Weaving();
}

void EnemyPlane::UpdateWeaveTargetPos() {
  const engine::Vector3 position = GetTransform().Position();
  m_weaveTargetPos.z = position.z;
  m_weaveDistance = engine::Vector3::Distance(position, m_weaveTargetPos);
  if (m_debugWeaveTarget && BuildInfo::Debug() && GUIDebug::DisplayDebug()) {
    m_debugWeaveTarget->SetPosition(m_weaveTargetPos);
  }
}

void EnemyPlane::SetWeaveTarget() {
  const auto& boxes = EnemyPlaneMgr::AttackBoxes();
  const std::size_t index = static_cast<std::size_t>(m_weaveEndBoxIdx);
  if (index < boxes.size() && boxes[index]) m_weaveTargetPos = EnemyPlaneMgr::GetPointInBox(*boxes[index]);
  m_weaveEndBoxIdx = m_weaveEndBoxIdx == 0 ? 1 : 0;
  m_weaveDistance = engine::Vector3::Distance(GetTransform().Position(), m_weaveTargetPos);
}

void EnemyPlane::Weaving() {
  const engine::Transform& transform = GetTransform();
  const engine::Vector3 position = transform.Position();
  const engine::Vector3 forward = transform.Forward();

  // Measured against the target held before this step.
  const float d = std::max(std::fabs(position.x - m_weaveTargetPos.x), std::fabs(position.y - m_weaveTargetPos.y));
  if (m_weaveTargetPos.x == 0.0f || d < c_retargetDistance) SetWeaveTarget();

  // A plane sitting on its target has no distance to divide by: no lateral pull that step.
  const float ratio = m_weaveDistance > 1e-3f ? d / m_weaveDistance : 0.0f;

  bool rollForward = m_weaveTargetPos.x >= position.x;
  if (ratio < c_reversalRatio) rollForward = !rollForward;
  const engine::Vector3 axis = rollForward ? forward : -forward;

  float roll = transform.LocalEulerAngles().z;
  if (roll < 0.0f) roll += 360.0f;
  const float bank = roll > 180.0f ? 360.0f - roll : roll;
  const bool bankedRightWay = rollForward != (roll >= 180.0f);
  const float k = bankedRightWay ? engine::Mathf::Clamp01(bank / c_fullForceBank) : 0.0f;

  const AirplaneSpec& spec = Spec();
  const float smokeFactor = m_smoked ? GameSettings::DamagedSpeedMultiplier : 1.0f;
  AddForce((m_weaveTargetPos - position).Normalized() *
           (spec.WeavePower * smokeFactor * ratio * m_weaveSpeed * k * WeavePull));

  const float mass = BodyMass(m_rigidbody.Get());
  const float r = k > 0.0f ? engine::Mathf::Clamp01(1.0f - bank / c_rollFadeBank) : 1.0f;
  AddTorque(axis * (spec.RollPower * m_weaveSpeed * r * mass));

  float worldRoll = transform.EulerAngles().z;
  if (worldRoll < 0.0f) worldRoll += 360.0f;
  const engine::Vector3 levelAxis = worldRoll > 180.0f ? forward : -forward;
  const float levelAngle = worldRoll > 180.0f ? 360.0f - worldRoll : worldRoll;
  AddTorque(levelAxis * (levelAngle / 180.0f * 2.0f * spec.RollPower * m_weaveSpeed * mass));
}
