/*
 * Draws the player's shields as a row of pictures. The static calls find the row through Instance,
 * read the health and repaint every shield, so a missed or repeated call cannot leave the row out
 * of step for long. Add and Remove take the affected shield from the health as it stands, so the
 * player's health must be changed before they are called.
 */
#include "ui/HealthBar.h"

#include <string>

#include "combat/FXManager.h"
#include "combat/Player.h"
#include "engine/core/GameObject.h"
#include "engine/core/Reflection.h"
#include "engine/core/Transform.h"
#include "engine/render/Sprite.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "foundation/GameSettings.h"
#include "foundation/SoundManager.h"
#include "ui/HUD.h"

using namespace engine;

HealthBar* HealthBar::Instance() {
  if (HealthBar* cached = instance.Get()) return cached;
  GameObject* object = GameObject::Find(c_ObjectName);
  HealthBar* found = object ? object->GetComponent<HealthBar>() : nullptr;
  // A failed search leaves the cache empty, so the next call searches again.
  instance.Reset(found);
  return found;
}

bool HealthBar::Visible() const {
  const CanvasGroup* group = m_group.Get();
  return group && group->Alpha() > 0.0f;
}

void HealthBar::Visible(bool visible) {
  if (CanvasGroup* group = m_group.Get()) group->SetAlpha(visible ? 1.0f : 0.0f);
}

Image* HealthBar::Bar(int index) const {
  if (index < 0 || index >= static_cast<int>(m_bars.size())) return nullptr;
  return m_bars[static_cast<std::size_t>(index)].Get();
}

void HealthBar::Set() { Set(Player::Health()); }

void HealthBar::Set(int points) {
  HealthBar* row = Instance();
  if (!row) return;
  // The flag is read at each repaint, so switching GodMode shows only after the next Set.
  const std::shared_ptr<Sprite> full =
      GameSettings::GodMode() ? row->m_shieldGoldTex.Shared() : row->m_ShieldTex.Shared();
  const std::shared_ptr<Sprite> empty = row->m_ShieldEmptyTex.Shared();
  for (int i = 0; i < GameSettings::PlayerHP; ++i) {
    // With 3 points, shields 0, 1 and 2 are full and the rest empty. Zero or fewer points empty
    // the whole row.
    if (Image* bar = row->Bar(i)) bar->SetSprite(i < points ? full : empty);
  }
}

void HealthBar::Add() {
  if (HealthBar* row = Instance()) {
    // Health already includes the gain: at 3 the new shield is number 2. At 0 the index is -1, for
    // which Bar gives nullptr.
    if (Image* gained = row->Bar(Player::Health() - 1)) {
      FXManager::AddFXToGameObject(FXManager::FxType::HealthBarAdd, gained->GetGameObject());
    }
  }
  SoundManager::PlayClip("HealthUp");
  Set();
}

void HealthBar::Remove() {
  const int health = Player::Health();
  // Health is already reduced: dropping from 3 to 2 shatters shield 2, the third one.
  if (health >= 0) Shatter(health);
  Set();
}

void HealthBar::Shatter(int index) {
  HealthBar* row = Instance();
  Image* bar = row ? row->Bar(index) : nullptr;
  if (bar) FXManager::AddFXToGameObject(FXManager::FxType::HealthBarShatter, bar->GetGameObject());
}

void HealthBar::Awake() {
  if (!instance.Get()) instance.Reset(this);
  m_group.Reset(GetComponent<CanvasGroup>());
  m_bars.clear();
  for (int i = 0; i < GameSettings::PlayerHP; ++i) {
    Transform* child = GetTransform().Find(std::to_string(i));
    // A missing child still takes a slot, empty, so that an index always means the same shield.
    m_bars.emplace_back(child ? child->GetGameObject().GetComponent<Image>() : nullptr);
  }
}

void HealthBar::Start() { HUD::healthBar.Reset(this); }

void HealthBar::OnApplicationQuit() { instance.Reset(nullptr); }

void HealthBar::RegisterType() {
  TypeRegistry::Register<HealthBar>("HealthBar")
      .Base<Component>()
      .Field("m_ShieldTex", &HealthBar::m_ShieldTex)
      .Field("m_ShieldEmptyTex", &HealthBar::m_ShieldEmptyTex)
      .Field("m_shieldGoldTex", &HealthBar::m_shieldGoldTex);
}
