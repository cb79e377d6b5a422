/*
 * Holds the one-way change of a target from live to killed or escaped. Both ways out check both
 * flags, so at most one of the two events is raised, and only once.
 */
#include "combat/BombTarget.h"

#include "combat/DeathEffect.h"
#include "engine/core/GameObject.h"
#include "engine/core/Reflection.h"
#include "engine/physics/Collider.h"

using namespace engine;

void BombTarget::Start() { m_deathEffect.Reset(GetComponent<DeathEffect>()); }

void BombTarget::Kill() {
  // Gone already, one way or the other: a late bomb must not count it a second time.
  if (m_killed || m_escaped) return;
  // The flag is set before the effect and the event, so a listener that calls back in changes
  // nothing.
  m_killed = true;
  // Covers a kill that comes before Start has looked the effect up.
  if (!m_deathEffect) m_deathEffect.Reset(GetComponent<DeathEffect>());
  if (DeathEffect* effect = m_deathEffect.Get()) effect->Play();
  OnDestroyed.Raise(*this);
}

void BombTarget::Escape() {
  if (m_killed || m_escaped) return;
  m_escaped = true;
  OnEscaped.Raise(*this);
}

void BombTarget::OnTriggerEnter(Collider& other) {
  if (other.GetGameObject().Name() != "TargetEscapeBox") return;
  // With 3 hit points, 2 bombs aimed at it let it escape; with 3 it stays live.
  if (m_targetedBombCount < m_hitPoints) Escape();
}

void BombTarget::RegisterType() {
  TypeRegistry::Register<BombTarget>("BombTarget").Base<Component>().Field("m_hitPoints", &BombTarget::m_hitPoints);
}
