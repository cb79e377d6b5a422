// WarBondsCounter: a balance label that follows every change of either war-bond count —
// earned or purchased, awarded or spent — and flashes its flare (a child "LensFlare") each time.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Ref.h"

namespace engine {
class Animation;
class Text;
}  // namespace engine

class WarBondsCounter : public engine::Component {
 public:
  // Label = Player::Coins, then the flare.
  void UpdateWarBondCount();
  void PlayFlare();

  void Start() override;
  void OnDestroy() override;
  static void RegisterType();

  engine::Ref<engine::Text> m_counterText;
  engine::Ref<engine::Animation> m_lensFlare;

 private:
  engine::EventToken m_token = 0;
  bool m_subscribed = false;
};
