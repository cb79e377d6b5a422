// TargetComponent: one destructible part of a static target (an engine nacelle, a wing, a
// turret) with its own health. Every hit on it is a critical hit; when its health runs out the
// part's object is told "Destroy", which reaches this component and whatever else presents the
// destruction on that object (the wreck, the propeller winding down).
#pragma once

#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Ref.h"

class EnemyStaticTarget;

namespace engine {
class Collider;
class GameObject;
}  // namespace engine

class TargetComponent : public engine::Component {
 public:
  using Killed = engine::Event<>;

  // Health 0: the part is gone.
  bool Destroyed() const { return m_health <= 0; }
  // The starting health at an appearance of the owner (1 for the first): the first
  // appearance's health plus the per-wave increase for each earlier one, at most the cap.
  int StartingHealth(int appearanceNum) const;
  // The owner sets the part up for a new life (health by appearance, "Destroy" not yet heard).
  void Reset(int appearanceNum);
  // The owner makes itself known at its creation.
  void SetOwner(EnemyStaticTarget* owner);
  EnemyStaticTarget* Owner() const { return m_staticTarget.Get(); }

  // Tells the destruct elements, plays the explosion and raises OnKilled; once per life, so
  // parts that list themselves or each other among their destruct elements cannot recurse.
  virtual void Destroy();
  // A hit on the part (bullets, explosions' splash): see TargetComponent.cpp.
  virtual void ApplyDamage(int dmg);

  void Awake() override;
  void OnTriggerEnter(engine::Collider& other) override;
  static void RegisterType();

  int m_HitPoints = 0;          // health at the first appearance
  int m_HPincreasePerWave = 0;  // added per earlier appearance
  int m_maxHitPoints = 0;       // upper bound of the starting health
  int m_health = 0;
  std::vector<engine::Ref<engine::GameObject>> m_destructElements;
  engine::Ref<EnemyStaticTarget> m_staticTarget;
  Killed OnKilled;

 private:
  bool m_destroyHandled = false;  // "Destroy" was handled in this life
};
