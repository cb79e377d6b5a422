// The HUD and the results screens drawn for real (OpenGL through SDL's offscreen driver) after a
// switch to German made while they were up: the texts the code built in English are drawn in
// German, and still fit their places. Pictures go to /tmp/language/*.png to be looked at:
//   SDL_VIDEODRIVER=offscreen ASAN_OPTIONS=detect_leaks=0 build/<dir>/tests/ui/ui_results_gl_tests
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>

#include "ScreenShotSupport.h"
#include "combat/EnemyPlaneMgr.h"
#include "combat/Player.h"
#include "combat/Ranks.h"
#include "combat/Scorecard.h"
#include "combat/Wave.h"
#include "engine/audio/AudioSystem.h"
#include "engine/audio/null/NullAudio.h"
#include "engine/physics/PhysicsSystem.h"
#include "engine/render/Camera.h"
#include "engine/ui/Text.h"
#include "foundation/GameSettings.h"
#include "foundation/GameState.h"
#include "support/TempFolder.h"
#include "ui/HUD.h"
#include "ui/Localization.h"
#include "ui/MenuDifficulty.h"
#include "ui/MenuGameResults.h"
#include "ui/MenuWaveResults.h"

namespace {

using namespace test::screens;

class LanguageSwitchScreenshotTest : public test::screens::AspectShotTest {
 protected:
  LanguageSwitchScreenshotTest() : AspectShotTest("/tmp/language", 40) {}  // fades and flares done
  void SetUp() override {
    if (!Draw()) return;
    InstallPhysicsAndSilence();
    Launch();
  }
  void TearDown() override {
    engine::LocalizationManager::SetCurrentLanguageCode("en");
    EnemyPlaneMgr::CurrentWave(nullptr);
    GameSettings::GameMode = e_GameMode::Arcade;
    AspectShotTest::TearDown();
  }

  static void SwitchTo(const char* code) {
    ASSERT_TRUE(engine::LocalizationManager::SetCurrentLanguageCode(code));
    Localization::SetFont();
  }
  // Ink of a label: pixels far from the sky or paper behind it.
  static int Ink(const Picture& shot, const engine::Text& label) {
    return shot.Count(RectOf(label), [](const Color32& c) { return c.r + c.g + c.b < 200 || c.r + c.g + c.b > 690; });
  }
};

TEST_P(LanguageSwitchScreenshotTest, TheHudAndTheResultsDrawInTheLanguageSwitchedToWhileTheyWereUp) {
  engine::GameObject* cameraObject = engine::GameObject::Create("PlaneCamera");
  cameraObject->SetTag("MainCamera");
  auto* camera = cameraObject->AddComponent<engine::Camera>();
  camera->SetClearFlags(engine::Camera::e_ClearFlags::SolidColor);
  camera->SetBackgroundColor(engine::Color(0.45f, 0.62f, 0.82f, 1.0f));
  auto hudCanvas = engine::Resources::Load<engine::Template>("Templates/HUD/Canvas_HUD_Screen");
  auto uiCanvas = engine::Resources::Load<engine::Template>("Templates/UI/Canvas_UI");
  ASSERT_NE(hudCanvas, nullptr);
  ASSERT_NE(uiCanvas, nullptr);
  hudCanvas->Instantiate();
  engine::GameObject::Create("EventSystem")->AddComponent<engine::EventSystem>();
  uiCanvas->Instantiate();
  Step(2);

  // Wave 17 in combat, switched to German.
  GameSettings::GameMode = e_GameMode::Arcade;
  Player::Instance();
  Player::Health(GameSettings::PlayerHP);
  HUD::Init();
  HUD::Show();
  Scorecard::TotalScore(48215);  // the HUD shows the card's score each frame
  HUD::SetWave(17);
  HUD::ShowWave();
  Step(40);
  ASSERT_NO_FATAL_FAILURE(SwitchTo("de"));
  HUD* hud = HUD::Instance();
  ASSERT_NE(hud, nullptr);
  EXPECT_EQ(hud->m_waveText->GetText(), "Welle 17");
  const Picture hudShot = Shoot("hud_de");
  EXPECT_GT(Ink(hudShot, *hud->m_waveText), 100) << "the wave label draws";

  // Its results, counted in English, read after the switch.
  ASSERT_NO_FATAL_FAILURE(SwitchTo("en"));
  FlyWave(17, 120, 14, 4);
  Player::Rank(Ranks::RankAtWave(16));
  GameState::Instance()->m_gameState = e_GameState::BetweenWaves;
  ASSERT_NO_FATAL_FAILURE(RunWaveResults());
  MenuWaveResults& waves = *MenuWaveResults::Instance();
  const std::string englishRank = waves.m_rankText->GetText();
  ASSERT_NO_FATAL_FAILURE(SwitchTo("de"));
  EXPECT_EQ(waves.m_waveCompleteText->GetText(), "Welle 17 geschafft");
  EXPECT_NE(waves.m_rankText->GetText(), englishRank);
  EXPECT_EQ(waves.m_rankText->GetText().rfind("Dienstgrad: ", 0) == 0 ||
                waves.m_rankText->GetText().rfind("Neuer Dienstgrad: ", 0) == 0,
            true)
      << waves.m_rankText->GetText();
  const Picture waveShot = Shoot("wave_results_de");
  EXPECT_GT(Ink(waveShot, *waves.m_rankText), 100) << "the rank line draws";
  test::screens::ExpectOnScreen(RectOf(*waves.m_waveCompleteText), waveShot.width, waveShot.height, "the title");

  // The game's results, with a personal best, likewise.
  MenuWaveResults::Hide();
  ASSERT_NO_FATAL_FAILURE(SwitchTo("en"));
  TallyGame();
  GameState::Instance()->m_gameState = e_GameState::GameOver;
  ASSERT_NO_FATAL_FAILURE(RunGameResults());
  MenuGameResults& game = *MenuGameResults::Instance();
  ASSERT_EQ(game.m_personalBestText->GetText(), "New personal best!");
  ASSERT_NO_FATAL_FAILURE(SwitchTo("de"));
  EXPECT_EQ(game.m_personalBestText->GetText(), "Neue persönliche Bestleistung!");
  const Picture gameShot = Shoot("game_results_de");
  EXPECT_GT(gameShot.Count(RectOf(*game.m_personalBestText),
                           [](const Color32& c) { return c.r > 110 && c.g < 70 && c.b < 70; }),
            200)
      << "the personal best note draws";
}

// The settings, controls and difficulty screens, each switched to German while it is up.
TEST_P(LanguageSwitchScreenshotTest, TheScreenOnShowDrawsItsListsAndButtonsInTheLanguageSwitchedTo) {
  ASSERT_NO_FATAL_FAILURE(ShowMenus());
  struct Screen {
    Menus::e_Menu menu;
    const char* name;
    const char* control;  // a control whose text the code fills
  } screens[] = {{Menus::e_Menu::Settings, "settings_de", "ddl_aimAssist"},
                 {Menus::e_Menu::Controls, "controls_de", "ddl_InputMode"},
                 {Menus::e_Menu::Difficulty, "difficulty_de", "Button_1"}};
  for (const Screen& screen : screens) {
    ASSERT_NO_FATAL_FAILURE(SwitchTo("en"));
    if (screen.menu == Menus::e_Menu::Difficulty) {
      MenuDifficulty::Show();
    } else {
      Menus::ShowMenu(screen.menu);
    }
    Step(40);
    engine::GameObject* control = Menus::FindObject(screen.menu, screen.control);
    ASSERT_NE(control, nullptr) << screen.control;
    auto* label = control->GetComponentInChildren<engine::Text>(true);
    ASSERT_NE(label, nullptr) << screen.control;
    const std::string english = label->GetText();
    ASSERT_NO_FATAL_FAILURE(SwitchTo("de"));
    EXPECT_NE(label->GetText(), english) << screen.name;
    const Picture shot = Shoot(screen.name);
    EXPECT_GT(Ink(shot, *label), 100) << screen.name << ": " << label->GetText();
  }
}

INSTANTIATE_TEST_SUITE_P(Aspects, LanguageSwitchScreenshotTest,
                         ::testing::Values(Size{1280, 720, "16x9"}, Size{1024, 768, "4x3"}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
