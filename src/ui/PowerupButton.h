// PowerupButton: the overlay button that fires one power-up. The HUD makes one per equipped
// power-up from its template; it shows the icon, the level as a fill bar (with a shine when it
// fills up), the uses left, the countdown while the power-up runs, and in mouse mode a badge with
// the key that fires it too. Clicks, the hot key and the blaster button all use the power-up.
//
// The button holds its power-up by a weak handle and follows it through the power-up's events
// (level, resource text, activation). A use runs on the catalogue's object, so removing the
// button never leaves an effect half-run.
//
// Contents: creation · using · look · hot-key labels · component · fields.
#pragma once

#include <string>
#include <string_view>

#include "combat/Powerup.h"
#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Ref.h"
#include "engine/input/KeyCode.h"
#include "engine/math/Vector2.h"
#include "input/ZuveZazInput.h"

namespace engine {
class Animation;
class GameObject;
class Image;
class Text;
}  // namespace engine

class PowerupButton : public engine::Component {
 public:
  // --- Creation -------------------------------------------------------------------------------
  // A copy of the HUD's button template, prepared for `powerup`; nullptr (logged) without a HUD
  // or a template.
  static engine::GameObject* Create(Powerup& powerup);
  // Links button and power-up, shows the icon, count, level and hot-key badge.
  void Prep(Powerup& powerup);

  // --- Using ----------------------------------------------------------------------------------
  // Uses the power-up: nothing with no uses left, outside combat and the tutorial, or paused.
  void Button_UsePowerup();

  // --- Look -----------------------------------------------------------------------------------
  // Uses left on this button; the label shows it in yellow, 0 in red (when the label is on).
  int Count() const { return m_uses; }
  void Count(int value);
  // Only the look (icon and level bar); uses are limited by Count.
  bool Enabled() const { return m_enabled; }
  void Enabled(bool value);
  // The countdown or resource label; its font size follows the text's length.
  std::string Text() const;
  void Text(const std::string& value);
  // The power-up ended: the label empties.
  void Finished();
  void ShowHotkey(bool show);
  void SetLevel();
  // The level bar's fill, 0..1; reaching 1 from below plays the shine.
  void SetLevel(float value);
  void LevelChangedHandler(int level);
  // The power-up this button fires (nullptr once it is gone).
  Powerup* GetPowerup() const { return m_powerup.Get(); }

  // --- Hot-key labels (what the badge shows) -----------------------------------------------------
  // The digit of a number-row key ("Alpha1" shows 1); any other key its whole name ("Space").
  static std::string HotkeyLabel(engine::KeyCode key);
  // A blaster button's name without "button" ("buttonA" shows A, "fire" stays "fire").
  static std::string BlasterLabel(ZuveZazInput::e_Button button);
  // Font size of the resource label for a text of `length` characters: 70 up to 2, 50 for 3,
  // 38 from 4.
  static float ResourceFontSize(std::size_t length);

  // --- Component ------------------------------------------------------------------------------
  void Awake() override;
  void Update() override;
  void OnDestroy() override;
  static void RegisterType();

  // --- Fields ---------------------------------------------------------------------------------
  engine::Ref<Powerup> m_powerup;
  engine::Ref<engine::Image> m_iconImage;            // child "ImageIcon"
  engine::Ref<engine::Image> m_levelFillBar;         // "LevelFillBar", anywhere below
  engine::Ref<engine::Animation> m_shineFX;          // "ShineFX", anywhere below
  engine::Ref<engine::Text> m_textResource;          // "Text_Resource"
  engine::Ref<engine::Text> m_textCount;             // "Text_Count"
  engine::Ref<engine::Text> m_textHotkey;            // "HotkeyText" under "ImageKeyboardKey"
  engine::Ref<engine::GameObject> m_keyboardButton;  // "ImageKeyboardKey": the hot-key badge
  bool m_enabled = true;
  int m_uses = 1;
  // The level bar's alpha when enabled and when disabled.
  static inline engine::Vector2 s_levelFillAlpha{0.666666f, 0.333333f};

 private:
  void Bind();
  void Unsubscribe();

  engine::EventToken m_levelToken = 0;
  engine::EventToken m_textToken = 0;
  engine::EventToken m_activatedToken = 0;
  bool m_subscribed = false;
};
