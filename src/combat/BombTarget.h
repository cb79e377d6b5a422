// BombTarget: a ground target of the bomb-aiming exercise. A bomb's burst kills it outright (its
// death effect plays); one that reaches the escape box ("TargetEscapeBox") with fewer bombs on
// their way to it than its hit points escapes. Either happens once: an escaped target cannot
// be killed, nor a killed one escape.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Ref.h"

class DeathEffect;

class BombTarget : public engine::Component {
 public:
  int m_hitPoints = 1;
  bool m_killed = false;
  bool m_escaped = false;
  int m_targetedBombCount = 0;  // bombs aimed at it
  engine::Ref<DeathEffect> m_deathEffect;
  engine::Event<BombTarget&> OnDestroyed;
  engine::Event<BombTarget&> OnEscaped;

  void Kill();
  void Escape();

  void Start() override;
  void OnTriggerEnter(engine::Collider& other) override;
  static void RegisterType();
};
