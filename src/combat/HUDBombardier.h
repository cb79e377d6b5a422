// HUDBombardier: the bomb-aiming exercise's two counters, bombs left and targets left, as plain
// digits. BombardierInput: the sight's controls — pointer or stick to steer, "Fire1" to drop.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Ref.h"

namespace engine {
class Text;
}
class Bombardier;

class HUDBombardier : public engine::Component {
 public:
  engine::Ref<engine::Text> m_bombCountText;
  engine::Ref<engine::Text> m_targetCountText;

  void Start() override;
  void OnDestroy() override;
  static void RegisterType();

 private:
  engine::EventToken m_bombToken = 0;
  engine::EventToken m_targetToken = 0;
};

class BombardierInput : public engine::Component {
 public:
  float m_deadZone = 0.1f;
  engine::Ref<Bombardier> m_bombardier;

  void Start() override;
  void Update() override;
  static void RegisterType();
};
