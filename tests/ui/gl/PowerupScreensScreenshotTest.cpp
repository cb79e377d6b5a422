// The power-up screens drawn for real (OpenGL through SDL's offscreen driver) at 16:9 and 4:3:
// the overlay over a world with two power-up buttons (one counting down, hot-key badges in mouse
// mode), the pre-wave shop before wave 11 with its buy panel open, and the introduction of a
// power-up once its presentation is over. Pictures go to /tmp/powerups/<name>_<aspect>.png:
//   SDL_VIDEODRIVER=offscreen ASAN_OPTIONS=detect_leaks=0 build/<dir>/tests/ui/ui_powerups_gl_tests
// The checks catch what a broken layout or template does (a button or panel off the screen, an
// icon or label that does not draw).
#include <gtest/gtest.h>

#include <filesystem>
#include <iostream>
#include <memory>
#include <string>
#include <vector>

#include "combat/EnemyPlaneMgr.h"
#include "combat/Player.h"
#include "combat/Powerup.h"
#include "combat/Powerups.h"
#include "combat/Scorecard.h"
#include "engine/anim/AnimationModule.h"
#include "engine/audio/AudioSystem.h"
#include "engine/audio/null/NullAudio.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/JsonValue.h"
#include "engine/core/SceneLoader.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Template.h"
#include "engine/core/Transform.h"
#include "engine/i18n/LocalizationManager.h"
#include "engine/input/InputSystem.h"
#include "engine/physics/PhysicsSystem.h"
#include "engine/render/Camera.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/Renderer.h"
#include "engine/storage/PlainStore.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiSystem.h"
#include "foundation/GameSettings.h"
#include "foundation/GameState.h"
#include "foundation/GameTypes.h"
#include "foundation/World.h"
#include "input/InputMode.h"
#include "support/OffscreenGl.h"
#include "ScreenShotSupport.h"
#include "support/TempFolder.h"
#include "ui/HUD.h"
#include "ui/HealthBar.h"
#include "ui/MenuPreWave.h"
#include "ui/Menus.h"
#include "ui/PowerupButton.h"
#include "ui/PowerupIntro.h"

namespace {

using namespace test::screens;
using P = Powerup::e_Type;

// Green is not tested, so the red and blue limits do the work: (20, 30, 60) passes, while a bright
// blue such as (30, 60, 200) fails on the 120 limit.
bool Navy(const Color32& c) { return c.b > c.r + 20 && c.r < 80 && c.b < 120; }
// Neither paper nor grey: a picture in colour.
bool Coloured(const Color32& c) {
  // The spread between the strongest and weakest channel stands in for saturation: (200, 150, 60)
  // spreads 140 and counts, a grey (128, 128, 128) spreads 0 and does not. Pixels that Paper
  // accepts are left out even when their spread passes 60, so bare paper behind an icon does not
  // count as icon.
  const int hi = std::max({c.r, c.g, c.b});
  const int lo = std::min({c.r, c.g, c.b});
  return hi - lo > 60 && !Paper(c);
}

// SetUp builds the state the three tests share: the game launched, the Powerups object in a scene,
// campaign mode, and known levels and counts. Each test then sets its wave and levels, opens its
// screen, steps the frames it needs and takes the picture. The pixel checks read that picture, so
// whatever changes the screen has to come before Shoot.
class PowerupScreensScreenshotTest : public test::screens::AspectShotTest {
 protected:
  PowerupScreensScreenshotTest() : AspectShotTest("/tmp/powerups", 0) {}
  void SetUp() override {
    // TearDown still runs after this early return, so it must not rely on anything built below.
    if (!Draw()) return;
    InstallPhysicsAndSilence();
    Launch();
    // The tests fetch their power-ups through Powerups::GetPowerup, so this object has to exist
    // before any of them starts.
    Build(R"({ "objects": [
      { "name": "EventSystem", "components": [ { "type": "EventSystem" } ] },
      { "template": "Templates/Combat/Powerups", "name": "Powerups" } ] })");
    Step();
    GameSettings::GameMode = e_GameMode::Campaign;
    Player::Instance();
    // The player's levels and counts are static and TearDown leaves them alone, so they are set
    // afresh here. A test that does not override the counts, such as the shop's, runs with the 4
    // in the second slot.
    Player::PowerupLevels({0, 0, 0, 0, 0, 0, 0, 0});
    Player::PowerupCounts({0, 4, 0, 0, 0, 0, 0, 0});
  }
  void TearDown() override {
    // The mode is static too and would carry over into the next test.
    GameSettings::GameMode = e_GameMode::Arcade;
    AspectShotTest::TearDown();
  }
  static void Build(const char* text) {
    // ASSERT_TRUE needs a function returning void, so malformed JSON is recorded as a failure and
    // ends Build before the value is dereferenced.
    auto level = engine::JsonValue::Parse(text);
    ASSERT_TRUE(level.has_value());
    engine::SceneLoader::BuildScene(*engine::SceneManager::Current().CreateScene("Shot"), *level, "Shot");
  }
  void ExpectOnScreen(const Rect& r, const std::string& what) const {
    // The qualification is needed: this member hides the free function of the same name inside the
    // class.
    test::screens::ExpectOnScreen(r, GetParam().width, GetParam().height, what);
  }
};

TEST_P(PowerupScreensScreenshotTest, TheOverlayShowsTwoPowerUpButtonsOverTheWorld) {
  engine::GameObject* cameraObject = engine::GameObject::Create("PlaneCamera");
  cameraObject->SetTag("MainCamera");
  auto* camera = cameraObject->AddComponent<engine::Camera>();
  camera->SetFieldOfView(45.0f);
  camera->SetFarClipPlane(12000.0f);
  camera->SetClearFlags(engine::Camera::e_ClearFlags::Skybox);
  // The world is only a backdrop. If its template does not load, the test goes on, as the checks
  // look at the overlay alone.
  if (auto world = engine::Resources::Load<engine::Template>("Worlds/World01")) {
    world->Instantiate();
    World::LoadSky();
  }
  Build(R"({ "objects": [ { "template": "Templates/HUD/Canvas_HUD_Screen", "name": "Canvas_HUD_Screen" } ] })");
  Step(3);
  // Mouse mode is what brings up the hot-key badges asserted further down.
  GameSettings::Instance()->m_inputMode = e_inputMode::Mouse;
  GameSettings::Instance()->m_powerupButtonPos = HUD::e_PowerupButtonPosition::Bottom;
  // The wave number and levels have to be in place before EquipPowerups chooses the buttons.
  EnemyPlaneMgr::WaveNumber(11);
  Player::PowerupLevels({0, 9, 4, 0, 0, 0, 0, 0});
  Player::PowerupCounts({0, 4, 12, 0, 0, 0, 0, 0});
  HUD::Init();
  HUD::Show();
  Player::EquipPowerups();  // wave 11: the first two power-ups
  HUD::SetWave(11);
  HUD::ShowWave();
  Scorecard::TotalScore(48210);
  HealthBar::Set(4);
  HUD::SetHeatBar(0.35f, false);
  // The label must still read 14 after the 40 frames that follow; the last checks compare it.
  Powerups::GetPowerup(P::WaterCooling)->Time(14.0f);  // counting down
  Step(40);
  const Picture shot = Shoot("hud_two_buttons");

  HUD* hud = HUD::Instance();
  ASSERT_NE(hud, nullptr);
  // Fatal on purpose, since the countdown check below indexes the second button.
  ASSERT_EQ(hud->PowerupButtons().size(), 2u);
  for (const auto& entry : hud->PowerupButtons()) {
    const PowerupButton* button = entry->GetComponent<PowerupButton>();
    const Rect r = RectOf(*entry);
    const std::string name(Powerup::TypeName(button->GetPowerup()->m_type));
    ExpectOnScreen(r, name);
    // The height is scaled to a 720-line screen, so both sizes face one limit: at 1024x768 a
    // button must be taller than about 85.3 pixels (80 * 768 / 720).
    EXPECT_GT(r.height * 720.0f / static_cast<float>(GetParam().height), 80.0f) << "a finger's width: " << name;
    // The share follows the button's area: a 100x100 button needs more than 1500 coloured pixels.
    EXPECT_GT(shot.Count(r, Coloured), static_cast<int>(r.width * r.height * 0.15f)) << "its icon draws: " << name;
    // The pointer is tested before ActiveSelf, and the assertion is fatal because the next line
    // dereferences the badge.
    ASSERT_TRUE(button->m_keyboardButton && button->m_keyboardButton->ActiveSelf()) << "mouse mode: the badge";
    EXPECT_GT(shot.Count(RectOf(*button->m_keyboardButton), Paper), 200) << name;
  }
  const PowerupButton* water = hud->PowerupButtons()[1]->GetComponent<PowerupButton>();
  EXPECT_EQ(water->Text(), "14");
  EXPECT_GT(shot.Count(RectOf(water->m_textResource->GetGameObject()), Light), 150) << "the countdown draws";
}

TEST_P(PowerupScreensScreenshotTest, TheShopBeforeWaveElevenShowsItsTilesAndTheBuyPanel) {
  ShowCanvas();
  GameState::Instance()->m_gameState = e_GameState::BetweenWaves;
  // Wave and levels are set before Show, so that the shop opens with them.
  EnemyPlaneMgr::WaveNumber(11);
  Player::PowerupLevels({0, 3, 7, 0, 0, 0, 0, 0});
  Player::CoinsEarned(64);
  MenuPreWave::Show(false);
  Step(12);
  const Picture shop = Shoot("shop_wave11");
  MenuPreWave& s = *MenuPreWave::Instance();
  engine::GameObject* screen = Menus::GetMenuObj(Menus::e_Menu::PreWave);
  ASSERT_NE(screen, nullptr);
  const Rect panel = RectOf(screen->GetTransform().Find("Panel")->GetGameObject());
  ExpectOnScreen(panel, "the sheet");
  EXPECT_GT(shop.Count(panel, Paper), static_cast<int>(panel.width * panel.height * 0.2f));
  int tiles = 0;
  for (engine::Transform* tile : MenuPreWave::m_powerupButtonsRoot->Children()) {
    // A tile already marked for destruction can still be among the children; counting it would
    // spoil the total of two.
    if (tile->GetGameObject().IsDestroyRequested()) continue;
    ++tiles;
    const Rect r = RectOf(tile->GetGameObject());
    ExpectOnScreen(r, tile->GetGameObject().Name());
    EXPECT_GT(shop.Count(r, Coloured), static_cast<int>(r.width * r.height * 0.08f)) << "icon and band draw";
  }
  // Also catches an empty shop, where the loop above would have checked nothing.
  EXPECT_EQ(tiles, 2);
  const Rect ready = RectOf(screen->GetTransform().Find("Button_Ready")->GetGameObject());
  EXPECT_GT(shop.Count(ready, Olive), static_cast<int>(ready.width * ready.height * 0.3f));
  EXPECT_GT(shop.Count(ready, Light), 150);
  EXPECT_GT(shop.Count(RectOf(s.m_titleText->GetGameObject()), Light), 300) << "the wave's title draws";

  // The panel is opened by a direct call, not a click on a tile, and needs its own picture because
  // the first was taken before it opened.
  s.ShowBuyPowerupsPanel(*Powerups::GetPowerup(P::WaterCooling));
  Step(3);
  const Picture panelShot = Shoot("shop_buy_panel");
  const Rect card = RectOf(s.m_buyPowerupsPanel->GetTransform().Find("Card")->GetGameObject());
  ExpectOnScreen(card, "the buy panel");
  EXPECT_GT(panelShot.Count(card, Paper), static_cast<int>(card.width * card.height * 0.2f));
  for (const auto& pack : s.m_buyPowerupButtons) {
    const Rect r = RectOf(*pack);
    ExpectOnScreen(r, pack->Name());
    EXPECT_GT(panelShot.Count(r, Navy), 80) << "its price draws: " << pack->Name();
  }
}

TEST_P(PowerupScreensScreenshotTest, TheIntroductionPresentsThePowerUpOnItsCard) {
  ShowCanvas();
  GameState::Instance()->m_gameState = e_GameState::BetweenWaves;
  EnemyPlaneMgr::WaveNumber(9);
  PowerupIntro::Show(Powerups::GetPowerup(P::WaterCooling), true);
  Step(90);  // the presentation is over
  const Picture shot = Shoot("powerup_intro");
  PowerupIntro& intro = *PowerupIntro::Instance();
  engine::GameObject* screen = Menus::GetMenuObj(Menus::e_Menu::PowerupIntro);
  const Rect panel = RectOf(screen->GetTransform().Find("Panel")->GetGameObject());
  ExpectOnScreen(panel, "the card");
  EXPECT_GT(shot.Count(panel, Paper), static_cast<int>(panel.width * panel.height * 0.2f));
  // Limits for pictures scale with their area, while the two for text below are fixed counts, so
  // the same 300 pixels are asked at both screen sizes.
  const Rect icon = RectOf(intro.m_icon->GetGameObject());
  EXPECT_GT(shot.Count(icon, Coloured), static_cast<int>(icon.width * icon.height * 0.2f)) << "the icon draws";
  EXPECT_GT(shot.Count(RectOf(intro.m_nameText->GetGameObject()), Olive), 300) << "the name draws";
  EXPECT_GT(shot.Count(RectOf(intro.m_descriptionText->GetGameObject()), Navy), 300) << "the description draws";
}

// Each test runs once per size. The name becomes the test's suffix, and since GoogleTest allows
// only letters, digits and underscores there, it is 16x9 and not 16:9.
INSTANTIATE_TEST_SUITE_P(Aspects, PowerupScreensScreenshotTest,
                         ::testing::Values(Size{1280, 720, "16x9"}, Size{1024, 768, "4x3"}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
