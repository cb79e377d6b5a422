/*
 * Tests the in-game overlay at two levels. The HudLayoutRules tests call static functions of HUD
 * with plain values and need no scene, while the HudSceneTest tests drive a live overlay through
 * its fixture and read the state of its parts. Scene tests usually write the shared settings, call
 * the HUD, run frames with Step where the result takes time, and then check. Settings, the current
 * menu and the time scale are global, so tests that change the menu or the time scale set them
 * back before they end.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "HudFixture.h"
#include "combat/Gun.h"
#include "engine/core/Resources.h"
#include "engine/core/Template.h"
#include "engine/core/Time.h"
#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/GridLayoutGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "input/InputMode.h"
#include "ui/Menus.h"

namespace {

using engine::Color;
using FB = HUD::e_FireButtons;
using Pos = HUD::e_PowerupButtonPosition;
// Short aliases keep each row of the case tables below on one line.
constexpr auto G = e_inputMode::Gyro;
constexpr auto T = e_inputMode::Touch;
constexpr auto M = e_inputMode::Mouse;
constexpr auto B = e_inputMode::Blaster;

// Compares channel by channel with a tolerance of 0.002, so that rounding in a blend does not fail
// a test. The label tells which check a failing channel belongs to.
void ExpectColor(const Color& got, const Color& expected, const char* what) {
  EXPECT_NEAR(got.r, expected.r, 2e-3f) << what;
  EXPECT_NEAR(got.g, expected.g, 2e-3f) << what;
  EXPECT_NEAR(got.b, expected.b, 2e-3f) << what;
  EXPECT_NEAR(got.a, expected.a, 2e-3f) << what;
}

// LayOutFireButtons returns which buttons show and also corrects the fire and panel choices passed
// to it, so each row gives the inputs, the visible buttons and both corrected values. In the third
// row, Both with Side in touch mode comes back as Left with Right, and only the left button shows.
TEST(HudLayoutRules, FireButtonsAndThePowerupPanelNeverShareASide) {
  struct Case {
    const char* what;
    e_inputMode mode;
    FB fire;
    Pos panel;
    bool left, right;  // which fire buttons show
    // The values the call must leave in its two arguments; they equal the inputs where nothing
    // conflicts.
    FB fireAfter;
    Pos panelAfter;
  } cases[] = {
      {"touch, none, bottom: both show", T, FB::None, Pos::Bottom, true, true, FB::None, Pos::Bottom},
      {"gyro, none: no button, the panel untouched", G, FB::None, Pos::Side, false, false, FB::None, Pos::Side},
      {"both, side: the panel goes right, the buttons left", T, FB::Both, Pos::Side, true, false, FB::Left, Pos::Right},
      {"right, side: the panel goes left", T, FB::Right, Pos::Side, false, true, FB::Right, Pos::Left},
      {"left, side: the panel goes right", G, FB::Left, Pos::Side, true, false, FB::Left, Pos::Right},
      {"panel left, both: the buttons go right", T, FB::Both, Pos::Left, false, true, FB::Right, Pos::Left},
      {"panel left, left: the button moves right", G, FB::Left, Pos::Left, false, true, FB::Right, Pos::Left},
      {"panel right, both: the buttons go left", G, FB::Both, Pos::Right, true, false, FB::Left, Pos::Right},
      {"panel right, left: no conflict", T, FB::Left, Pos::Right, true, false, FB::Left, Pos::Right},
      {"touch, none, panel right: left still shows", T, FB::None, Pos::Right, true, false, FB::None, Pos::Right},
      {"touch, none, side: the panel goes left, right shows", T, FB::None, Pos::Side, false, true, FB::None, Pos::Left},
      {"gyro, both, bottom", G, FB::Both, Pos::Bottom, true, true, FB::Both, Pos::Bottom},
      {"mouse: no button, nothing changes", M, FB::Both, Pos::Side, false, false, FB::Both, Pos::Side},
      {"blaster: no button, nothing changes", B, FB::Left, Pos::Left, false, false, FB::Left, Pos::Left},
  };
  for (const Case& c : cases) {
    // Working copies, because the call writes to its arguments and the table row is const.
    FB fire = c.fire;
    Pos panel = c.panel;
    const HUD::FireButtonsShown shown = HUD::LayOutFireButtons(c.mode, fire, panel);
    EXPECT_EQ(shown.left, c.left) << c.what;
    EXPECT_EQ(shown.right, c.right) << c.what;
    EXPECT_EQ(fire, c.fireAfter) << c.what;
    EXPECT_EQ(panel, c.panelAfter) << c.what;
  }
}

// In the touch and gyro rows the fire buttons decide the side: a right button puts the panel on
// the left even when Right is stored. In the mouse and blaster rows no fire button is in the way,
// so the stored position decides, and Left with Left stays on the left.
TEST(HudLayoutRules, TheSidePanelMovesAwayFromTheFireButtons) {
  struct Case {
    e_inputMode mode;
    FB fire;
    Pos panel;
    bool left;
  } cases[] = {
      {T, FB::Right, Pos::Right, true},  {T, FB::Left, Pos::Left, false},  {T, FB::Left, Pos::Side, false},
      {T, FB::Both, Pos::Side, true},    {G, FB::Left, Pos::Right, false}, {M, FB::Left, Pos::Left, true},
      {B, FB::Right, Pos::Right, false},
  };
  for (const Case& c : cases) {
    // The rows carry no label, so a failure prints the three inputs as numbers in the order mode,
    // fire, panel.
    EXPECT_EQ(HUD::SidePanelOnLeft(c.mode, c.fire, c.panel), c.left)
        << static_cast<int>(c.mode) << " " << static_cast<int>(c.fire) << " " << static_cast<int>(c.panel);
  }
}

// The colour is two blends joined at half heat: green to yellow up to 0.5, then yellow to red up
// to 1. At 0.25 the bar is midway through the first blend, so red is 0.5 and green is (1 + 0.92) /
// 2 = 0.96. Overheating overrides the level, even at zero.
TEST(HudLayoutRules, HeatBarRunsGreenYellowRedAndOverheatIsRed) {
  const Color yellow = Color::Yellow();
  struct Case {
    float level;
    bool overheated;
    Color expected;
  } cases[] = {
      {0.0f, false, Color::Green()}, {0.25f, false, Color(0.5f, (1.0f + yellow.g) / 2.0f, yellow.b / 2.0f, 1.0f)},
      {0.5f, false, yellow},         {0.75f, false, Color(1.0f, yellow.g / 2.0f, yellow.b / 2.0f, 1.0f)},
      {1.0f, false, Color::Red()},   {1.4f, false, Color::Red()},  // blends are limited
      {0.1f, true, Color::Red()},    {0.0f, true, Color::Red()},
  };
  // The engine's yellow is not the pure (1, 1, 0). The expected blends are computed from it, so
  // its values are pinned here; otherwise a changed yellow would shift both sides of the
  // comparison unnoticed.
  EXPECT_NEAR(yellow.g, 0.92f, 2e-3f);
  EXPECT_NEAR(yellow.b, 0.016f, 1e-3f);
  for (const Case& c : cases) ExpectColor(HUD::HeatBarColor(c.level, c.overheated), c.expected, "heat");
}

// Adds nothing to the fixture; it only gives the scene tests a suite name of their own.
class HudSceneTest : public test::HudTest {};

// PressFires takes just the pointer id and reads the mode, the mouse setting and the open menu
// from global state. The mouse setting counts only in mouse mode: the second row still fires with
// it off.
TEST_F(HudSceneTest, OnlyTheLeftButtonOrATouchFiresAndNotUnderAScreen) {
  struct Case {
    const char* what;
    e_inputMode mode;
    bool mouseButtonFires;
    Menus::e_Menu menu;
    // Zero is a finger here; -1, -2 and -3 are the left, right and middle mouse buttons.
    int pointer;
    bool fires;
  } cases[] = {
      {"touch finger", T, true, Menus::e_Menu::none, 0, true},
      {"left mouse in touch mode", T, false, Menus::e_Menu::none, -1, true},
      {"right mouse never", T, true, Menus::e_Menu::none, -2, false},
      {"middle mouse never", G, true, Menus::e_Menu::none, -3, false},
      {"mouse mode, the button fires", M, true, Menus::e_Menu::none, -1, true},
      {"mouse mode, the button aims", M, false, Menus::e_Menu::none, -1, false},
      {"under the pause screen", T, true, Menus::e_Menu::Game, 0, false},
      {"under the wave results", G, true, Menus::e_Menu::WaveResults, -1, false},
  };
  GameSettings* settings = GameSettings::Instance();
  for (const Case& c : cases) {
    settings->m_inputMode = c.mode;
    settings->m_mouseButtonFires = c.mouseButtonFires;
    Menus::CurrentMenu = c.menu;
    EXPECT_EQ(HUD::PressFires(c.pointer), c.fires) << c.what;
  }
  // The last row leaves the wave results open, which would stop presses from firing in whatever
  // runs next.
  Menus::CurrentMenu = Menus::e_Menu::none;
}

TEST_F(HudSceneTest, TheOverlayFindsItsPartsAndStartsHidden) {
  // Must be an ASSERT, since every later line dereferences hud.
  ASSERT_NE(hud, nullptr);
  EXPECT_NE(hud->m_heatBar.Get(), nullptr);
  EXPECT_NE(hud->m_scoreText.Get(), nullptr);
  EXPECT_NE(hud->m_waveText.Get(), nullptr);
  EXPECT_NE(hud->m_menuButton.Get(), nullptr);
  EXPECT_NE(hud->m_fullScreenButton.Get(), nullptr);
  EXPECT_NE(hud->m_fireButtonLeft.Get(), nullptr);
  EXPECT_NE(hud->m_fireButtonRight.Get(), nullptr);
  EXPECT_NE(hud->m_gyroIndicator.Get(), nullptr);
  EXPECT_NE(hud->m_powerupButtonRoot_bottom.Get(), nullptr);
  EXPECT_NE(hud->m_powerupButtonRoot_side.Get(), nullptr);
  // SetHeatBar scales this full width by the heat, so a zero here would leave the bar empty at
  // every level.
  EXPECT_GT(hud->m_heatBarMaxWidth, 0.0f);
  // The overlay is hidden by transparency, not by deactivation, so it must also stop blocking
  // raycasts or it would swallow presses while invisible.
  EXPECT_EQ(hud->m_canvas->Alpha(), 0.0f);
  EXPECT_FALSE(hud->m_canvas->BlocksRaycasts());
  EXPECT_FALSE(hud->m_hitIndicator->ActiveSelf());
  EXPECT_FALSE(hud->m_hitIndicatorCrit->ActiveSelf());
  EXPECT_EQ(HUD::PanelSize, engine::Vector2(1280, 720));

  HUD::Show();
  EXPECT_EQ(hud->m_canvas->Alpha(), 1.0f);
  EXPECT_TRUE(hud->m_canvas->Interactable());
  EXPECT_TRUE(hud->m_gyroIndicator->ActiveSelf());
  // Hiding only clears the alpha, so the Button has to be disabled too; a transparent button could
  // otherwise still be clicked.
  HUD::HideMenuButton();
  EXPECT_EQ(hud->m_menuButton->Alpha(), 0.0f);
  EXPECT_FALSE(hud->m_menuButton->GetGameObject().GetComponent<engine::Button>()->Enabled());
  HUD::ShowMenuButton();
  EXPECT_EQ(hud->m_menuButton->Alpha(), 1.0f);
  EXPECT_TRUE(hud->m_menuButton->GetGameObject().GetComponent<engine::Button>()->Enabled());
}

// Follows one conflicting choice, Both with Side in touch mode, from the settings through the
// layout and back into the settings.
TEST_F(HudSceneTest, LayingOutTheFireButtonsShowsThemAndCorrectsTheSettings) {
  GameSettings* settings = GameSettings::Instance();
  settings->m_inputMode = T;
  settings->m_fireButtons = FB::Both;
  settings->m_powerupButtonPos = Pos::Side;
  // Writes the corrected pair, Left and Right, back to the settings. SetPowerupButtonsPos comes
  // after it and so works with the corrected position.
  HUD::SetInputMode();
  EXPECT_TRUE(hud->m_fireButtonLeft->ActiveSelf());
  EXPECT_FALSE(hud->m_fireButtonRight->ActiveSelf());
  EXPECT_EQ(settings->m_fireButtons, FB::Left);
  EXPECT_EQ(settings->m_powerupButtonPos, Pos::Right);
  EXPECT_FALSE(hud->m_fullScreenButton->ActiveSelf());
  HUD::SetPowerupButtonsPos();
  auto* grid = hud->m_powerupButtonRoot_side->GetGameObject().GetComponent<engine::GridLayoutGroup>();
  ASSERT_NE(grid, nullptr);
  // With the panel on the right, the grid fills from its lower right corner.
  EXPECT_EQ(grid->StartCorner(), engine::GridLayoutGroup::e_Corner::LowerRight);

  InputMode::Mode(G);  // the full-screen button fires in gyroscope mode
  EXPECT_TRUE(hud->m_fullScreenButton->ActiveSelf());
  // The mode is changed through InputMode here, not by writing the setting, and the overlay must
  // follow without a further HUD call.
  InputMode::Mode(M);
  EXPECT_FALSE(hud->m_fireButtonLeft->ActiveSelf());
  EXPECT_FALSE(hud->m_fireButtonRight->ActiveSelf());
  EXPECT_FALSE(hud->m_fullScreenButton->ActiveSelf());
}

// Runs the whole path from a simulated touch through the button to the gun, first with no screen
// open and then under the wave results.
TEST_F(HudSceneTest, AFingerOnAFireButtonHoldsTheTriggerUnlessAScreenCoversTheOverlay) {
  auto guns = engine::Resources::Load<engine::Template>("Templates/Combat/PlayerGun");
  ASSERT_TRUE(guns && guns->Instantiate());
  GameSettings* settings = GameSettings::Instance();
  settings->m_inputMode = T;
  settings->m_fireButtons = FB::Both;
  // Bottom keeps the panel clear of both sides, so Both stays as chosen and the left button shows.
  settings->m_powerupButtonPos = Pos::Bottom;
  HUD::Show();
  GameState::State(e_GameState::InCombat);  // the guns fire only in a game
  Menus::CurrentMenu = Menus::e_Menu::none;
  Step();
  const engine::Vector2 leftButton(30 + 85, 30 + 85);  // the centre of "FireButtons/FireButtonLeft"
  input->BeginTouch(0, leftButton);
  // Input takes effect when a frame runs, so a Step stands between each touch change and its
  // check.
  Step();
  EXPECT_TRUE(Gun::Firing());
  input->EndTouch(0);
  Step();
  EXPECT_FALSE(Gun::Firing());

  Menus::CurrentMenu = Menus::e_Menu::WaveResults;
  // The same spot under an open screen, with a new finger id, must leave the trigger alone.
  input->BeginTouch(1, leftButton);
  Step();
  EXPECT_FALSE(Gun::Firing());
  input->EndTouch(1);
  Step();
  Menus::CurrentMenu = Menus::e_Menu::none;
}

TEST_F(HudSceneTest, HeatBarWidthAndColourFollowTheHeat) {
  HUD::SetHeatBar(0.5f, false);
  EXPECT_NEAR(hud->m_heatBar->SizeDelta().x, hud->m_heatBarMaxWidth * 0.5f, 1e-3f);
  ExpectColor(hud->m_heatBarImage->GetColor(), Color::Yellow(), "half heat");
  // Only the width may follow the heat; the height is kept to show that the second call leaves it
  // alone.
  const float height = hud->m_heatBar->SizeDelta().y;
  HUD::SetHeatBar(0.9f, true);
  EXPECT_NEAR(hud->m_heatBar->SizeDelta().x, hud->m_heatBarMaxWidth * 0.9f, 1e-3f);
  EXPECT_EQ(hud->m_heatBar->SizeDelta().y, height);
  // At 0.9 without overheating the colour would still be a blend towards red; the flag makes it
  // fully red while the width stays at 0.9.
  ExpectColor(hud->m_heatBarImage->GetColor(), Color::Red(), "overheated");
}

// The indicator grows from a scale of at least 0.8 to at most 1.2 and then hides. With steps of
// 0.05 s it is still visible at 0.10 s and hidden once four steps have run.
TEST_F(HudSceneTest, AHitPulsesItsIndicatorForAnEighthOfASecond) {
  // The second pass also relies on the first having hidden its indicator, since the other one must
  // be inactive.
  for (bool critical : {false, true}) {
    engine::GameObject* indicator = critical ? hud->m_hitIndicatorCrit.Get() : hud->m_hitIndicator.Get();
    engine::GameObject* other = critical ? hud->m_hitIndicator.Get() : hud->m_hitIndicatorCrit.Get();
    HUD::ShowHit(critical);
    EXPECT_TRUE(indicator->ActiveSelf());
    EXPECT_FALSE(other->ActiveSelf());
    float last = indicator->GetTransform().LocalScale().x;
    EXPECT_GE(last, 0.8f);
    Step(1, 0.05);
    const float grown = indicator->GetTransform().LocalScale().x;
    EXPECT_GT(grown, last);
    EXPECT_LE(grown, 1.2f);
    Step(1, 0.05);
    EXPECT_TRUE(indicator->ActiveSelf());  // 0.1 s in
    Step(2, 0.05);                         // past 0.125 s: the frame after the last step hides it
    EXPECT_FALSE(indicator->ActiveSelf());
  }

  // While the game is paused the pulse stands still.
  engine::Time::SetTimeScale(0.0f);
  HUD::ShowHit(false);
  // Half a second of frames, four times the pulse's length, must not end it at time scale zero.
  Step(10, 0.05);
  EXPECT_TRUE(hud->m_hitIndicator->ActiveSelf());
  engine::Time::SetTimeScale(1.0f);
  Step(5, 0.05);
  EXPECT_FALSE(hud->m_hitIndicator->ActiveSelf());
}

TEST_F(HudSceneTest, TheWaveLabelShowsOnlyWhereWavesAreShown) {
  GameSettings::GameMode = e_GameMode::Arcade;
  HUD::SetWave(7, false);
  const std::string arcade = hud->m_waveText->GetText();
  // Looks only for the number after a space, so the wording before it is free to change.
  EXPECT_NE(arcade.find(" 7"), std::string::npos) << arcade;
  HUD::SetWave(2, true);
  EXPECT_NE(hud->m_waveText->GetText(), arcade);

  // The label fades in at a wave's launch and out when it is survived, in real time.
  auto* fade = hud->m_waveText->GetGameObject().GetComponent<engine::CanvasGroup>();
  ASSERT_NE(fade, nullptr);
  HUD::ShowWave();
  // 30 steps of 0.02 s make 0.6 s, which has to be enough for the fade to finish.
  Step(30, 0.02);
  EXPECT_FLOAT_EQ(fade->Alpha(), 1.0f);
  // Stopping game time before the fade-out shows that it runs on real time, unlike the hit pulse
  // above.
  engine::Time::SetTimeScale(0.0f);
  HUD::HideWave();
  Step(30, 0.02);
  EXPECT_FLOAT_EQ(fade->Alpha(), 0.0f);
  engine::Time::SetTimeScale(1.0f);

  for (e_GameMode mode : {e_GameMode::Practice, e_GameMode::Competitive, e_GameMode::Blitz}) {
    GameSettings::GameMode = mode;
    // A marker text: if SetWave wrote anything in these modes, it would be replaced.
    hud->m_waveText->SetText("unchanged");
    HUD::SetWave(9, false);
    EXPECT_EQ(hud->m_waveText->GetText(), "unchanged");
  }
}

// Adds five buttons at the bottom, moves them to the side by a changed setting, then removes them
// all.
TEST_F(HudSceneTest, PowerupButtonsFillTheBottomRowsAndMoveToTheSidePanelInOrder) {
  GameSettings* settings = GameSettings::Instance();
  settings->m_inputMode = T;
  settings->m_powerupButtonPos = Pos::Bottom;
  std::vector<engine::GameObject*> buttons;
  for (int i = 0; i < 5; ++i) {
    buttons.push_back(engine::GameObject::Create("Button" + std::to_string(i)));
    ASSERT_EQ(HUD::AddPowerupButton(*buttons.back(), true), buttons.back());
  }
  engine::Transform* row1 = hud->m_powerupButtonRoot_bottom->Find("1");
  engine::Transform* row2 = hud->m_powerupButtonRoot_bottom->Find("2");
  // The first row takes three buttons and the remaining two go to the second.
  EXPECT_EQ(row1->ChildCount(), 3);
  EXPECT_EQ(row2->ChildCount(), 2);

  settings->m_powerupButtonPos = Pos::Right;
  // Show applies the new position and moves the existing buttons over; comparing addresses below
  // proves they are the same objects in the order they were added.
  HUD::Show();
  engine::Transform* side = hud->m_powerupButtonRoot_side.Get();
  ASSERT_EQ(side->ChildCount(), 5);
  for (int i = 0; i < 5; ++i) EXPECT_EQ(side->GetChild(i), &buttons[static_cast<std::size_t>(i)]->GetTransform());
  EXPECT_EQ(hud->PowerupButtons().size(), 5u);

  HUD::RemoveAllPowerupButtons();
  EXPECT_TRUE(hud->PowerupButtons().empty());
  // The list empties at once, but the objects leave the panel only after a frame has run.
  Step();
  EXPECT_EQ(side->ChildCount(), 0);
  EXPECT_NE(hud->m_powerupButtonRoot_bottom->Find("1"), nullptr);  // the groups themselves stay

  // An index outside the power-up list adds nothing.
  HUD::AddPowerupButton(-1, true);
  HUD::AddPowerupButton(99, true);
  EXPECT_TRUE(hud->PowerupButtons().empty());
}

}  // namespace
