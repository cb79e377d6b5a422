/*
 * Turns bullet hits on one part into score, lost health and a single destruction. A trigger
 * contact goes to the owning target when there is one, otherwise straight to ApplyDamage.
 * ApplyDamage reaches Destroy through the object's "Destroy" message, not by a call, so other
 * components on the object hear it too. Reset has to run before each new life, as it alone lets
 * Destroy act again.
 */
#include "combat/TargetComponent.h"

#include <algorithm>

#include "combat/Bullet.h"
#include "combat/EnemyStaticTarget.h"
#include "combat/Scorecard.h"
#include "engine/core/GameObject.h"
#include "engine/core/Reflection.h"
#include "engine/core/Transform.h"
#include "engine/physics/Collider.h"
#include "foundation/GameSettings.h"
#include "foundation/SoundManager.h"
#include "ui/HUD.h"

namespace {
constexpr int c_explosionSoundRange = 4000;
}

int TargetComponent::StartingHealth(int appearanceNum) const {
  const int earlier = std::max(0, appearanceNum - 1);
  // With 100 hit points, 25 more per wave and a cap of 160, appearance 1 gives 100, appearance 3
  // gives 150 and appearance 4 gives 160 instead of 175. An appearance of 0 or below counts as the
  // first.
  return std::min(m_maxHitPoints, m_HitPoints + m_HPincreasePerWave * earlier);
}

void TargetComponent::Reset(int appearanceNum) {
  m_health = StartingHealth(appearanceNum);
  m_destroyHandled = false;
}

void TargetComponent::SetOwner(EnemyStaticTarget* owner) { m_staticTarget.Reset(owner); }

void TargetComponent::Awake() {
  // A part outside any static target (a scene prop) still has its health from the start.
  m_health = StartingHealth(1);
}

void TargetComponent::ApplyDamage(int dmg) {
  // A bullet that arrives after the kill scores nothing and sends no second message.
  if (Destroyed()) return;
  HUD::ShowHit(true);
  Scorecard::LevelCritHits(Scorecard::LevelCritHits() + 1);
  Scorecard::TotalCritHits(Scorecard::TotalCritHits() + 1);
  Scorecard::LevelHits(Scorecard::LevelHits() + 1);
  if (!GameSettings::PracticeMode()) Scorecard::AddPoints(GameSettings::PointsPerHit());
  Scorecard::TotalHits(Scorecard::TotalHits() + 1);
  const int left = m_health - dmg;
  // What a killing hit has beyond the part's health is lost, not passed on.
  m_health = std::max(0, left);
  // Health is stored before the message goes out, so its receivers already see Destroyed() as
  // true.
  if (left <= 0) GetGameObject().SendMessage("Destroy");
}

void TargetComponent::Destroy() {
  if (m_destroyHandled) return;
  m_destroyHandled = true;
  // The message can also come from another part's destruct list while this one still has health;
  // zeroing it makes Destroyed() agree.
  m_health = 0;
  for (const auto& element : m_destructElements) {
    if (engine::GameObject* object = element.Get()) object->SendMessage("Destroy");
  }
  SoundManager::PlayClipAtPosition(GetTransform().Position(), "Explosion", c_explosionSoundRange);
  OnKilled.Raise();
}

void TargetComponent::OnTriggerEnter(engine::Collider& other) {
  const Bullet* bullet = other.GetGameObject().GetComponent<Bullet>();
  if (!bullet) return;
  if (EnemyStaticTarget* owner = m_staticTarget.Get()) {
    owner->TakeBullet(*bullet, this);
  } else {
    ApplyDamage(bullet->Damage());
  }
}

void TargetComponent::RegisterType() {
  engine::TypeRegistry::Register<TargetComponent>("TargetComponent")
      .Base<engine::Component>()
      .Field("m_HitPoints", &TargetComponent::m_HitPoints)
      .Field("m_HPincreasePerWave", &TargetComponent::m_HPincreasePerWave)
      .Field("m_maxHitPoints", &TargetComponent::m_maxHitPoints)
      .Field("m_destructElements", &TargetComponent::m_destructElements)
      .Method("Destroy", &TargetComponent::Destroy);
}
