/*
 * Flies one bomb from its release to its burst. Drop fixes the whole flight in advance: a straight
 * line, its length, the burst height and a time limit. Update then only adds speed along that line
 * until one of the limits is met, and Detonate ends it. The nose-down turn runs beside this as a
 * routine and has no effect on the path.
 */
#include "combat/Bomb.h"

#include <cmath>

#include "combat/BombTarget.h"
#include "combat/Bombardier.h"
#include "combat/FXManager.h"
#include "engine/core/Reflection.h"
#include "engine/core/Template.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/math/Mathf.h"
#include "engine/math/Quaternion.h"
#include "foundation/World.h"

using namespace engine;

void Bomb::Drop(const Vector3& targetPoint, BombTarget* target) {
  const Vector3 from = GetTransform().Position();
  // From rest, d = g * t * t / 2, so t = sqrt(2 * d / g): 500 units at gravity 10 take 10 s. At a
  // scroll speed of 30 the aim point then lies 300 further along z.
  const float distance = Vector3::Distance(from, targetPoint);
  // No positive gravity gives no fall time to lead by: the bomb aims straight at the point.
  m_fallTime = s_gravity > 0.0f ? std::sqrt(2.0f * distance / s_gravity) : 0.0f;
  m_aimPoint = targetPoint + Vector3(0.0f, 0.0f, m_fallTime * World::ScrollSpeed());
  const Vector3 toAim = m_aimPoint - from;
  m_distance = toAim.Magnitude();
  // A zero distance has no direction to normalise, so straight down stands in.
  m_dir = m_distance > 0.0f ? toAim / m_distance : Vector3::Down();
  m_detonateY = targetPoint.y;
  m_velocity = 0.0f;
  m_travelled = 0.0f;
  m_age = 0.0f;
  // Twice the expected fall leaves room for the longer, led path: a 15 s fall gets 30 s, a 5 s
  // fall the minimum of 20 s.
  m_lifetime = std::isfinite(m_fallTime) && s_gravity > 0.0f ? Mathf::Max(c_MinLifetime, 2.0f * m_fallTime)
                                                             : c_MinLifetime;
  m_target.Reset(target);
  // Counted at release, not at the burst, because BombTarget weighs this number when it reaches
  // the escape box.
  if (target) ++target->m_targetedBombCount;
  if (Template* marker = Bombardier::BombMarkerPrefab()) {
    m_marker.Reset(marker->Instantiate(targetPoint, Quaternion::Identity(), Bombardier::ScrollWithGround()));
  }
}

void Bomb::Start() { StartRoutine(iRotateToDown()); }

Routine Bomb::iRotateToDown() {
  const Quaternion from = GetTransform().Rotation();
  const Quaternion to = Quaternion::Euler(-90.0f, 0.0f, 0.0f);
  float elapsed = 0.0f;
  while (elapsed < s_rotateToDownTime) {
    const float t = elapsed / s_rotateToDownTime;
    // Eases out: halfway through the time, 1 - 0.5 * 0.5 = 0.75 of the turn is done.
    GetTransform().SetRotation(Quaternion::Slerp(from, to, 1.0f - (1.0f - t) * (1.0f - t)));
    co_await NextFrame();
    elapsed += Time::DeltaTime();
  }
  // The loop stops before t reaches 1, so the exact end pose is set here; a turn time of 0 comes
  // straight to it.
  GetTransform().SetRotation(to);
}

void Bomb::Update() {
  if (m_detonated) return;
  const float dt = Time::DeltaTime();
  m_age += dt;
  m_velocity += s_gravity * dt;
  const float step = m_velocity * dt;
  m_travelled += step;
  GetTransform().Translate(m_dir * step, Space::World);
  // Falling onto the point, reaching it along any other line, or running out of time: each ends
  // the flight, so a bomb aimed level or upwards, or without gravity, still bursts.
  const bool down = m_dir.y < 0.0f && GetTransform().Position().y <= m_detonateY;
  if (down || m_travelled >= m_distance || m_age >= m_lifetime) Detonate();
}

void Bomb::Detonate() {
  if (m_detonated) return;
  // Set first, so a second call can't repeat the effect or the kill.
  m_detonated = true;
  FXManager::AddFXAtPosition(FXManager::FxType::BombExplosion, GetTransform().Position());
  if (BombTarget* target = m_target.Get()) {
    if (!target->m_killed) target->Kill();
  }
  if (GameObject* marker = m_marker.Get()) Object::Destroy(marker);
  Object::Destroy(&GetGameObject());
}

void Bomb::RegisterType() {
  TypeRegistry::Register<Bomb>("Bomb")
      .Base<Component>()
      .Field("s_gravity", &Bomb::s_gravity)
      .Field("s_rotateToDownTime", &Bomb::s_rotateToDownTime);
}
