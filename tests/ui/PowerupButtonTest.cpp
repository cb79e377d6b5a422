// The overlay's power-up buttons as the HUD makes them (the shipped HUD and button templates, the
// shipped catalogue): the count by mode, the countdown's font sizes, the hot-key badge by input
// mode and key, presses by click and key and when they are ignored, the level bar's shine, the
// counts the HUD refreshes from the stock, and effects that end with their wave even when the
// buttons are rebuilt while they run.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "../foundation/SceneText.h"
#include "HudFixture.h"
#include "combat/Player.h"
#include "combat/Powerup.h"
#include "combat/Powerups.h"
#include "combat/Scorecard.h"
#include "engine/anim/Animation.h"
#include "engine/anim/AnimationModule.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "input/InputMode.h"
#include "ui/PowerupButton.h"

namespace {

using P = Powerup::e_Type;

class PowerupButtonTest : public test::HudTest {
 protected:
  PowerupButtonTest() {
    engine::InstallAnimation(*m_engine);  // the button's shine
    test::BuildSceneText("Catalogue",
                         R"({ "objects": [ { "template": "Templates/Combat/Powerups", "name": "Powerups" } ] })");
    Step();
    Player::Instance();
    Player::PowerupLevels(std::vector<int>(Player::c_PowerupSlots, 0));
    Player::PowerupCounts(std::vector<int>(Player::c_PowerupSlots, 0));
    Scorecard::PowerupsUsed(std::vector<int>(Player::c_PowerupSlots, 0));
    GameSettings::GameMode = e_GameMode::Campaign;
    InputMode::Mode(e_inputMode::Touch);
  }
  ~PowerupButtonTest() override {
    GameSettings::GodMode(false);
    GameSettings::fireRateMult = 1.0f;
    InputMode::Mode(e_inputMode::Touch);
  }

  static Powerup& Get(P type) { return *Powerups::GetPowerup(type); }
  // A button for `type` placed on the overlay as a wave's equipping places it.
  PowerupButton* Add(P type) {
    HUD::AddPowerupButton(Powerups::GetPowerupIndex(type), true);
    engine::GameObject* object = hud->PowerupButtons().empty() ? nullptr : hud->PowerupButtons().back().Get();
    return object ? object->GetComponent<PowerupButton>() : nullptr;
  }
  static int Used(P type) { return Scorecard::PowerupsUsed()[static_cast<std::size_t>(type)]; }
  void SetCombat() { GameState::Instance()->m_gameState = e_GameState::InCombat; }
  static bool Active(const engine::Ref<engine::GameObject>& object) { return object && object->ActiveSelf(); }
  static bool Active(const engine::Text* label) { return label && label->GetGameObject().ActiveSelf(); }
};

TEST_F(PowerupButtonTest, TheCountdownLabelIsSizedByItsLengthAsThePowerUpCountsDown) {
  PowerupButton* button = Add(P::RapidFire);
  ASSERT_NE(button, nullptr);
  const struct {
    float seconds;
    const char* shown;
    float size;
  } cases[] = {{9.5f, "9", 70}, {10.0f, "10", 70}, {100.0f, "100", 50}, {1000.0f, "1000", 38}};
  for (const auto& c : cases) {
    Get(P::RapidFire).Time(c.seconds);  // what the countdown writes each second
    EXPECT_EQ(button->Text(), c.shown);
    EXPECT_EQ(button->m_textResource->FontSize(), c.size) << c.shown;
  }
  Get(P::RapidFire).Finish();
  EXPECT_EQ(button->Text(), "");
}

TEST_F(PowerupButtonTest, TheBadgeShowsADigitOnlyForNumberRowKeysAndOnlyInMouseMode) {
  const struct {
    engine::KeyCode key;
    const char* label;
  } keys[] = {{engine::KeyCode::Alpha1, "1"},
              {engine::KeyCode::Alpha0, "0"},
              {engine::KeyCode::Space, "Space"},  // five letters: no sixth to read
              {engine::KeyCode::F, "F"},
              {engine::KeyCode::None, ""}};
  for (const auto& k : keys) EXPECT_EQ(PowerupButton::HotkeyLabel(k.key), k.label);
  EXPECT_EQ(PowerupButton::BlasterLabel(ZuveZazInput::e_Button::buttonA), "A");
  EXPECT_EQ(PowerupButton::BlasterLabel(ZuveZazInput::e_Button::fire), "fire");

  // Made in touch mode: no badge until the mode turns to the mouse; the blaster hides it again.
  PowerupButton* touch = Add(P::FlakAttack);
  ASSERT_NE(touch, nullptr);
  EXPECT_FALSE(Active(touch->m_keyboardButton));
  InputMode::Mode(e_inputMode::Mouse);
  HUD::SetInputMode();
  EXPECT_TRUE(Active(touch->m_keyboardButton));
  InputMode::Mode(e_inputMode::Blaster);
  HUD::SetInputMode();
  EXPECT_FALSE(Active(touch->m_keyboardButton));

  // Made in mouse mode: the key's digit; in blaster mode: the blaster button.
  InputMode::Mode(e_inputMode::Mouse);
  PowerupButton* mouse = Add(P::RapidFire);
  EXPECT_TRUE(Active(mouse->m_keyboardButton));
  EXPECT_EQ(mouse->m_textHotkey->GetText(), "6");
  Get(P::ShieldBoost).m_hotKey = engine::KeyCode::Space;
  EXPECT_EQ(Add(P::ShieldBoost)->m_textHotkey->GetText(), "Space");
  InputMode::Mode(e_inputMode::Blaster);
  PowerupButton* blaster = Add(P::WaterCooling);
  EXPECT_TRUE(Active(blaster->m_keyboardButton));
  EXPECT_EQ(blaster->m_textHotkey->GetText(), "B");
}

TEST_F(PowerupButtonTest, AnArcadeButtonCountsItsOwnUsesAndShowsNoNumberForASingleUse) {
  GameSettings::GameMode = e_GameMode::Arcade;
  PowerupButton* single = Add(P::FighterSupport);
  ASSERT_NE(single, nullptr);
  EXPECT_EQ(single->Count(), 1);
  EXPECT_FALSE(Active(single->m_textCount.Get())) << "a one-use button shows no number";

  Get(P::RapidFire).m_intialCount = 3;
  PowerupButton* three = Add(P::RapidFire);
  EXPECT_EQ(three->m_textCount->GetText(), "3");
  EXPECT_EQ(three->m_textCount->GetColor(), engine::Color::Yellow());
  SetCombat();
  for (int use = 0; use < 3; ++use) {
    three->Button_UsePowerup();
    Step();
  }
  EXPECT_EQ(Used(P::RapidFire), 3);
  EXPECT_EQ(three->m_textCount->GetText(), "0");
  EXPECT_EQ(three->m_textCount->GetColor(), engine::Color::Red());
  // At 0 a click does nothing, whatever the button looks like.
  three->Enabled(true);
  three->Button_UsePowerup();
  Step();
  EXPECT_EQ(Used(P::RapidFire), 3);
  EXPECT_EQ(Player::PowerupCount(P::RapidFire), 0) << "the stock never goes below 0";
}

TEST_F(PowerupButtonTest, PressesCountOnlyInCombatUnpausedAndAKeyAndAClickInOneFrameUseItTwice) {
  Player::AddPowerup(P::WaterCooling, 5, false);
  PowerupButton* button = Add(P::WaterCooling);
  ASSERT_NE(button, nullptr);
  ASSERT_EQ(button->Count(), 5);

  GameState::Instance()->m_gameState = e_GameState::BetweenWaves;
  button->Button_UsePowerup();
  input->TapKey("Alpha2");
  Step();
  EXPECT_EQ(Used(P::WaterCooling), 0) << "between waves";

  SetCombat();
  GameState::Pause();
  button->Button_UsePowerup();
  input->TapKey("Alpha2");
  Step();
  GameState::Unpause();
  EXPECT_EQ(Used(P::WaterCooling), 0) << "while paused";

  // The hot key alone.
  input->TapKey("Alpha2");
  Step();
  EXPECT_EQ(Used(P::WaterCooling), 1);
  EXPECT_EQ(Player::PowerupCount(P::WaterCooling), 4);
  EXPECT_EQ(GameSettings::gunHeatRateMult, Powerups::c_waterCoolingHeatMult);
  // The key and a click in the same frame: two uses, nothing merged.
  input->TapKey("Alpha2");
  button->Button_UsePowerup();
  Step();
  EXPECT_EQ(Used(P::WaterCooling), 3);
  EXPECT_EQ(button->Count(), 2);
  EXPECT_EQ(Player::PowerupCount(P::WaterCooling), 2);
}

TEST_F(PowerupButtonTest, ADisabledButtonStillFiresWhileItsCountIsAboveZero) {
  PowerupButton* button = Add(P::RapidFire);  // no stock: count 0, disabled
  ASSERT_NE(button, nullptr);
  EXPECT_FALSE(button->Enabled());
  EXPECT_EQ(button->m_iconImage->GetSprite(), Get(P::RapidFire).m_iconInactive.Get());
  EXPECT_NEAR(button->m_levelFillBar->GetColor().a, PowerupButton::s_levelFillAlpha.y, 1e-4f);
  button->Count(2);
  SetCombat();
  button->Button_UsePowerup();
  Step();
  EXPECT_EQ(Used(P::RapidFire), 1);
  EXPECT_EQ(GameSettings::fireRateMult, Powerups::c_rapidFireRateMult);
}

TEST_F(PowerupButtonTest, TheStockRefreshRecountsEveryButtonAndItsLook) {
  PowerupButton* flak = Add(P::FlakAttack);
  PowerupButton* water = Add(P::WaterCooling);
  ASSERT_TRUE(flak && water);
  Player::AddPowerup(P::FlakAttack, 2, false);
  HUD::UpdatePowerupButtonCounts();
  EXPECT_EQ(flak->Count(), 2);
  EXPECT_TRUE(flak->Enabled());
  EXPECT_EQ(flak->m_iconImage->GetSprite(), Get(P::FlakAttack).m_iconActive.Get());
  EXPECT_NEAR(flak->m_levelFillBar->GetColor().a, PowerupButton::s_levelFillAlpha.x, 1e-4f);
  EXPECT_EQ(water->Count(), 0);
  EXPECT_FALSE(water->Enabled());
  EXPECT_EQ(water->m_textCount->GetColor(), engine::Color::Red());
}

TEST_F(PowerupButtonTest, TheShinePlaysOnceWhenTheLevelBarFillsUp) {
  PowerupButton* button = Add(P::RapidFire);
  ASSERT_NE(button, nullptr);
  engine::Animation* shine = button->m_shineFX.Get();
  ASSERT_NE(shine, nullptr);
  Get(P::RapidFire).Level(8);
  EXPECT_NEAR(button->m_levelFillBar->FillAmount(), 8.0f / 9.0f, 1e-4f);
  EXPECT_FALSE(shine->IsPlaying());
  Get(P::RapidFire).Level(9);
  EXPECT_EQ(button->m_levelFillBar->FillAmount(), 1.0f);
  EXPECT_TRUE(shine->IsPlaying());
  shine->Stop();
  Get(P::RapidFire).Level(9);
  EXPECT_FALSE(shine->IsPlaying()) << "already full";
}

// Rebuilding the overlay's buttons (a wave's equipping, the tutorial) while rapid fire or the
// shield boost runs: both still end with the wave, within a frame.
TEST_F(PowerupButtonTest, RebuildingTheButtonsNeverLeavesRapidFireOrGodModeOn) {
  Player::AddPowerup(P::RapidFire, 1, false);
  Player::AddPowerup(P::ShieldBoost, 1, false);
  SetCombat();
  Add(P::RapidFire)->Button_UsePowerup();
  Add(P::ShieldBoost)->Button_UsePowerup();
  Step(5);
  ASSERT_EQ(GameSettings::fireRateMult, Powerups::c_rapidFireRateMult);
  ASSERT_TRUE(GameSettings::GodMode());
  HUD::RemoveAllPowerupButtons();
  Step();
  HUD::AddPowerupButton(Powerups::GetPowerupIndex(P::RapidFire), true);
  Step(5);
  GameState::State(e_GameState::WaveComplete);
  Step();
  EXPECT_EQ(GameSettings::fireRateMult, 1.0f) << "rapid fire ends with its wave";
  EXPECT_FALSE(GameSettings::GodMode()) << "so does the shield boost";
}

TEST_F(PowerupButtonTest, AButtonWhosePowerUpIsGoneDoesNothing) {
  Player::AddPowerup(P::RapidFire, 3, false);
  PowerupButton* button = Add(P::RapidFire);
  ASSERT_NE(button, nullptr);
  engine::GameObject::Destroy(&Get(P::RapidFire).GetGameObject());
  Step();
  EXPECT_EQ(button->GetPowerup(), nullptr);
  SetCombat();
  button->Button_UsePowerup();
  input->TapKey("Alpha6");
  Step();
  button->SetLevel();
  EXPECT_EQ(Player::PowerupCount(P::RapidFire), 3);
}

}  // namespace
