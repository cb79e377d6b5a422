/*
 * Turns a fighter's roll rate into the opacity of its contrails.
 */
#include "combat/EnemyFighter.h"

#include <cmath>

#include "engine/core/Reflection.h"
#include "engine/math/Mathf.h"
#include "engine/physics/Rigidbody.h"

void EnemyFighter::LateUpdate() {
  if (m_state == e_state::dying || !m_rigidbody) return;
  // Either roll direction counts. A rate of 0.45 gives 2 * 0.25 = 0.5, and 0.7 or more gives full
  // opacity.
  const float rollRate = std::fabs(m_rigidbody->AngularVelocity().z);
  SetContrails(engine::Mathf::Clamp01(2.0f * engine::Mathf::Clamp01(rollRate - 0.2f)));
}

void EnemyFighter::RegisterType() { engine::TypeRegistry::Register<EnemyFighter>("EnemyFighter").Base<EnemyPlane>(); }
