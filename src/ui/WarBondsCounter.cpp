/*
 * Shows Player::Coins as the label's text and plays a LensFlare with each update. Start fills in
 * references that are still empty, refreshes once so the label is right before any change happens,
 * then subscribes to Player::OnWarBondsChanged. Each event runs UpdateWarBondCount, which ends in
 * PlayFlare, until OnDestroy unsubscribes.
 */
#include "ui/WarBondsCounter.h"

#include <string>

#include "combat/Player.h"
#include "engine/anim/Animation.h"
#include "engine/core/GameObject.h"
#include "engine/core/Reflection.h"
#include "engine/core/Transform.h"
#include "engine/ui/Text.h"
#include "foundation/Extensions.h"
#include "scenery/LensFlare.h"

void WarBondsCounter::Start() {
  if (!m_lensFlare.Get()) {
    if (engine::Transform* flare = Extensions::FindRecursive(GetTransform(), "LensFlare"))
      m_lensFlare.Reset(flare->GetGameObject().GetComponent<engine::Animation>());
  }
  if (!m_counterText.Get()) m_counterText.Reset(GetGameObject().GetComponent<engine::Text>());
  UpdateWarBondCount();
  // A repeated Start must not subscribe again: m_token holds one token, so the earlier
  // subscription could no longer be removed.
  if (!m_subscribed) {
    m_subscribed = true;
    m_token = Player::OnWarBondsChanged.Subscribe(*this, [this] { UpdateWarBondCount(); });
  }
}

void WarBondsCounter::OnDestroy() {
  // The callback captures this, so the subscription has to end with the counter.
  if (m_subscribed) Player::OnWarBondsChanged.Unsubscribe(m_token);
  m_subscribed = false;
}

void WarBondsCounter::UpdateWarBondCount() {
  if (engine::Text* label = m_counterText.Get()) label->SetText(std::to_string(Player::Coins()));
  PlayFlare();
}

void WarBondsCounter::PlayFlare() {
  engine::Animation* flare = m_lensFlare.Get();
  // A counter switched off (its screen hidden away) shows no flare.
  LensFlare* lensFlare = flare ? flare->GetGameObject().GetComponent<LensFlare>() : nullptr;
  if (lensFlare && GetGameObject().ActiveInHierarchy()) lensFlare->Play();
}

void WarBondsCounter::RegisterType() {
  engine::TypeRegistry::Register<WarBondsCounter>("WarBondsCounter")
      .Base<engine::Component>()
      .Field("m_counterText", &WarBondsCounter::m_counterText);
}
