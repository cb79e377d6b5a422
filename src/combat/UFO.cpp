#include "combat/UFO.h"

#include <algorithm>
#include <cmath>

#include "combat/Player.h"
#include "combat/V2.h"
#include "combat/Wave.h"
#include "engine/core/GameObject.h"
#include "engine/core/Random.h"
#include "engine/core/Reflection.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/math/Mathf.h"
#include "engine/physics/Rigidbody.h"
#include "foundation/AirplaneSpec.h"

void UFO::OnSpawned() {
  EnemyPlane::OnSpawned();
  m_speed = 0.0f;
  m_pauseTime = 0.0f;
  m_pauseTimer = 0.0f;
  m_dir = engine::Vector3::Zero();
  m_launchZ = GetTransform().Position().z;
}

// The row it borrows belongs to a fighter; its copy makes it a special target that weaves.
void UFO::Start() {
  EnemyPlane::Start();
  Spec().Class = e_Class::UFO;
}

float UFO::Departure() const {
  return DepartDistance > 0.0f ? (m_launchZ - GetTransform().Position().z) / DepartDistance : 1.0f;
}

void UFO::Move(const engine::Vector3& delta) {
  const engine::Vector3 next = GetTransform().Position() + delta;
  if (m_rigidbody) {
    m_rigidbody->MovePosition(next);
  } else {
    GetTransform().SetPosition(next);
  }
}

void UFO::Weaving() {
  const float dt = engine::Time::DeltaTime();
  // Toward the player with the scenery: the guns look along +z, so falling back is -z. (Along
  // its own +z it would drift away and never come within reach.)
  Move(engine::Vector3(0.0f, 0.0f, -Player::Speed * FallbackSpeedFactor * dt));

  const engine::Vector3 position = GetTransform().Position();
  if (m_weaveTargetPos.x != 0.0f && std::abs(position.x - m_weaveTargetPos.x) >= c_arrivedDistance) {
    Fly();
    return;
  }
  m_pauseTimer += dt;
  if (m_pauseTimer < m_pauseTime) return;

  SetWeaveTarget();
  m_weaveTargetPos.z = position.z;
  const float a = Departure();
  if (a >= 1.0f) {
    // Past the guns it climbs away: it got through, like any attacker that passes.
    State(e_state::passed);
    std::shared_ptr<Wave> wave = GetWave();
    if (!(wave && wave->Type() == Wave::e_waveType::Practice)) HitPlayer();
    m_weaveTargetPos.y = c_departHeight;
  }
  const float s = engine::Mathf::Lerp(MinMovementScaleFactor, MaxMovementScaleFactor, std::clamp(a, 0.0f, 1.0f));
  m_weaveTargetPos.x *= s;
  m_weaveTargetPos.y *= s;
  m_dir = (m_weaveTargetPos - position).Normalized();
  m_pauseTime = engine::Random::Range(PauseTime.x, PauseTime.y);
  m_pauseTimer = 0.0f;
  m_speed = 0.0f;
}

void UFO::Passing() { Fly(); }

void UFO::Fly() {
  const float dt = engine::Time::DeltaTime();
  const float top = Spec().MaxSpeed;
  m_speed = std::min(top, m_speed + top * m_accelerationRate * dt);
  Move(m_dir * (m_speed * dt));
}

void UFO::Die(bool /*criticalHit*/) {
  V2::RewardSpecialKill(true);
  // No air burst: it falls as a dying plane and bursts where it hits.
  EnemyPlane::Die(false);
}

void UFO::RegisterType() {
  engine::TypeRegistry::Register<UFO>("UFO")
      .Base<EnemyPlane>()
      .Field("m_accelerationRate", &UFO::m_accelerationRate);
}
