// What a new player met on the screens, drawn for real (OpenGL through SDL's offscreen driver) at
// 16:9 and 4:3: the help notice with one line and with a page, the overlay's score and the game
// results after en -> ru -> en at run time, the Russian main menu, and a tip over the touch
// overlay. Pictures go to /tmp/shots/uipolish/<name>_<aspect>.png to be looked at:
//   SDL_VIDEODRIVER=offscreen ASAN_OPTIONS=detect_leaks=0 build/<dir>/tests/ui/ui_screens_gl_tests --gtest_filter='*Polish*'
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>

#include "ScreenShotSupport.h"
#include "combat/EnemyPlaneMgr.h"
#include "combat/Player.h"
#include "combat/Ranks.h"
#include "combat/Scorecard.h"
#include "engine/audio/AudioSystem.h"
#include "engine/audio/null/NullAudio.h"
#include "engine/core/JsonValue.h"
#include "engine/core/SceneLoader.h"
#include "engine/core/SceneManager.h"
#include "engine/physics/PhysicsSystem.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Text.h"
#include "support/TempFolder.h"
#include "ui/CovertArt.h"
#include "ui/HUD.h"
#include "ui/HealthBar.h"
#include "ui/Localization.h"
#include "combat/Wave.h"
#include "ui/MenuGameResults.h"
#include "ui/MenuInfoDialog.h"
#include "ui/MenuWaveResults.h"
#include "ui/MenuMain.h"
#include "ui/Notifications.h"
#include "ui/SpinUpNumber.h"
#include "ui/TermCatalog.h"
#include "ui/ToastMessage.h"

namespace {

using namespace test::screens;

bool Ink(const Color32& c) { return c.r < 90 && c.b < 110; }
bool Cream(const Color32& c) { return c.r > 215 && c.g > 205 && c.b > 170; }
// The overlay's cream letters, dimmed by the results' backdrop.
bool Pale(const Color32& c) { return c.r > 80 && c.g > 80 && c.b > 70; }

class PolishScreenshotTest : public test::screens::AspectShotTest {
 protected:
  PolishScreenshotTest() : AspectShotTest("/tmp/shots/uipolish") {}
  void SetUp() override {
    if (!Draw()) return;
    InstallPhysicsAndSilence();
    test::screens::StartGame();
    // The level's language switcher, as Level01 holds it.
    engine::GameObject::Create("Localization")->AddComponent<Localization>();
    Step();
  }
  void TearDown() override {
    engine::LocalizationManager::SetCurrentLanguageCode("en");
    EnemyPlaneMgr::CurrentWave(nullptr);
    GameSettings::GameMode = e_GameMode::Arcade;
    AspectShotTest::TearDown();
  }
  // The overlay as the level holds it, under the menus' canvas.
  void ShowOverlay() {
    auto level = engine::JsonValue::Parse(R"({ "objects": [
      { "name": "PrefabManager",
        "components": [ { "type": "PrefabManager", "m_prefabs": ["Templates/HUD/OffScreenMarker", null, null, null] } ] },
      { "template": "Templates/HUD/Canvas_HUD_Screen", "name": "Canvas_HUD_Screen" } ] })");
    ASSERT_TRUE(level);
    engine::SceneLoader::BuildScene(*engine::SceneManager::Current().CreateScene("Overlay"), *level, "Overlay");
    Step(3);
  }
};

// One line of mode help sat in a sheet made for a page, against the banner, beside a scrollbar
// filled by its handle. The sheet now fits its text with a margin under the banner, and the bar
// shows only when the text scrolls.
TEST_P(PolishScreenshotTest, TheHelpSheetFitsItsTextAndShowsTheBarOnlyWhenItScrolls) {
  ShowMenus();
  MenuMain::Show();
  Notifications::ShowGameModeHelp(e_GameMode::Practice);
  const Picture shortHelp = Shoot("help_short");
  const Rect sheet = At(e_Menu::Notification, "Panel");
  const Rect banner = At(e_Menu::Notification, "Panel/Banner");
  const Rect view = At(e_Menu::Notification, "Panel/Scroll View/Viewport");
  const float scale = static_cast<float>(GetParam().height) / 1080.0f;
  engine::GameObject* bar = Menus::FindObject(e_Menu::Notification, "Notification Scrollbar Vertical");
  ASSERT_NE(bar, nullptr);
  EXPECT_FALSE(bar->ActiveInHierarchy()) << "nothing scrolls";
  EXPECT_LT(sheet.height, GetParam().height * 0.6f) << "a sheet sized for one line";
  EXPECT_GE(banner.yMin() - view.yMax(), 20.0f * scale) << "the text keeps clear of the banner";
  EXPECT_GT(shortHelp.Count(view, Ink), 300) << "the line is drawn";
  Notifications::Instance()->CloseNotification();

  Notifications::ShowHelp(false);
  const Picture longHelp = Shoot("help_long");
  EXPECT_GT(At(e_Menu::Notification, "Panel").height, sheet.height * 1.5f);
  const bool scrolls = At(e_Menu::Notification, "Panel/Scroll View/Viewport/Content").height >
                       At(e_Menu::Notification, "Panel/Scroll View/Viewport").height + 1.0f;
  EXPECT_EQ(bar->ActiveInHierarchy(), scrolls) << "the bar shows exactly when the text scrolls";
  EXPECT_LE(At(e_Menu::Notification, "Panel").height, static_cast<float>(GetParam().height)) << "on the screen";
  EXPECT_GT(longHelp.Count(At(e_Menu::Notification, "Panel/Scroll View/Viewport"), Ink), 2000);
  Notifications::Instance()->CloseNotification();
  Step(12);

  // Notes longer than any screen: the sheet stops at the screen's height and the bar comes.
  Notifications::Notice notes;
  notes.title = "Patch notes";
  for (int i = 1; i <= 40; ++i) notes.text += "Line " + std::to_string(i) + " of the notes.\n";
  Notifications::ShowNotification(&notes, e_Menu::Main);
  Shoot("help_scrolls");
  EXPECT_TRUE(bar->ActiveInHierarchy()) << "the text scrolls";
  EXPECT_LE(At(e_Menu::Notification, "Panel").height, static_cast<float>(GetParam().height));
  Notifications::Instance()->CloseNotification();
  Step(12);

  engine::LocalizationManager::SetCurrentLanguageCode("ru");
  Notifications::ShowGameModeHelp(e_GameMode::Arcade);
  Shoot("help_short_ru");
  EXPECT_FALSE(bar->ActiveInHierarchy());
  Notifications::Instance()->CloseNotification();
  Step(12);

  // The information box sizes itself to its text the same way.
  engine::LocalizationManager::SetCurrentLanguageCode("en");
  MenuInfoDialog::ShowInfo("Short Message.", true);
  const Picture info = Shoot("info_short");
  const Rect box = At(e_Menu::InfoDialog, "Panel");
  EXPECT_LT(box.height, GetParam().height * 0.5f);
  EXPECT_GT(info.Count(At(e_Menu::InfoDialog, "Panel/Text"), Ink), 200);
}

// After en -> ru -> en the score and every results number vanished in Russian, and Russian drew
// letters and digits from two faces. Each language here is switched through the language
// facility alone, as the settings screen does.
TEST_P(PolishScreenshotTest, TheScoreAndTheResultsNumbersShowInEveryLanguageOfARoundTrip) {
  ShowOverlay();
  ShowMenus();
  CovertArt::Hide(0.0f);
  Player::Instance();
  Player::Rank(Ranks::RankAtWave(16));
  Scorecard::Reset();
  TallyGame();
  EnemyPlaneMgr::WaveNumber(17);
  HUD::Init();
  HUD::Show();
  HUD::SetWave(17);
  HUD::ShowWave();
  HealthBar::Set(2);
  GameState::Instance()->m_gameState = e_GameState::GameOver;
  ASSERT_NO_FATAL_FAILURE(RunGameResults());
  Step(40);
  MenuGameResults& results = *MenuGameResults::Instance();
  HUD* hud = HUD::Instance();
  ASSERT_NE(hud, nullptr);
  ASSERT_NE(hud->m_scoreText.Get(), nullptr);

  const char* codes[] = {"en", "ru", "en"};
  for (int i = 0; i < 3; ++i) {
    SCOPED_TRACE(codes[i]);
    engine::LocalizationManager::SetCurrentLanguageCode(codes[i]);
    Step(3);
    const Picture shot = Shoot("score_results_" + std::to_string(i + 1) + "_" + codes[i]);
    const Rect scoreRect = RectOf(*hud->m_scoreText);
    EXPECT_GT(shot.Count(scoreRect, Pale), 150) << "the overlay's score";
    for (SpinUpNumber* spinner : {results.m_finalScoreSpinner.Get(), results.m_hitsSpinner.Get(),
                                  results.m_planesDestroyedSpinner.Get(), results.m_wavesSurvivedSpinner.Get()}) {
      ASSERT_NE(spinner, nullptr);
      const engine::Text* label = spinner->GetComponent<engine::Text>();
      ASSERT_NE(label, nullptr);
      EXPECT_GT(shot.Count(RectOf(*label), [](const Color32& c) { return c.r + c.g + c.b < 300; }), 60)
          << spinner->GetGameObject().Name() << " \"" << label->GetText() << "\" is drawn";
    }
  }
}

// The Russian main menu drew the plain fallback face, with the settings label edge to edge on
// its small button.
TEST_P(PolishScreenshotTest, TheRussianMainMenuIsInTheRoundFaceWithRoomOnTheSmallButtons) {
  ShowMenus();
  engine::LocalizationManager::SetCurrentLanguageCode("ru");
  MenuMain::Show();
  const Picture shot = Shoot("main_ru");
  engine::GameObject* settings = Menus::FindObject(e_Menu::Main, "Button_Settings");
  ASSERT_NE(settings, nullptr);
  engine::GameObject* row = &settings->GetTransform().Parent()->GetGameObject();
  for (engine::Transform* child : row->GetTransform().Children()) {
    engine::Transform* labelTransform = child->Find("Text");
    if (!labelTransform) continue;
    auto* label = labelTransform->GetGameObject().GetComponent<engine::Text>();
    SCOPED_TRACE(label->GetText());
    EXPECT_EQ(label->GetFont()->Name(), Localization::c_CyrillicFontName);
    // The letters stay off the button's left and right edges.
    const Rect button = RectOf(*child->GetGameObject().GetComponent<engine::RectTransform>());
    // A strip a little narrower than the margin the label keeps, inside the button's border.
    const float edge = button.width * 0.045f;
    const Rect inside(button.x + 2.0f, button.y + 3.0f, edge, button.height - 6.0f);
    EXPECT_EQ(shot.Count(inside, Cream), 0) << "left edge";
    EXPECT_EQ(shot.Count(Rect(button.xMax() - 2.0f - edge, inside.y, edge, inside.height), Cream), 0) << "right edge";
  }
}

// A tip in touch play over the overlay: the toast in the toasts' face, clear of the fire buttons,
// the power-up buttons and the shield row.
TEST_P(PolishScreenshotTest, ATipInTouchPlayKeepsClearOfTheFireButtonsAndTheShields) {
  ShowOverlay();
  ShowMenus();
  CovertArt::Hide(0.0f);
  GameSettings::Instance()->m_inputMode = e_inputMode::Touch;
  GameSettings::Instance()->m_fireButtons = HUD::e_FireButtons::Both;
  GameSettings::Instance()->m_powerupButtonPos = HUD::e_PowerupButtonPosition::Bottom;
  Player::Instance();
  GameState::Instance()->m_gameState = e_GameState::InCombat;
  HUD::Init();
  HUD::Show();
  Scorecard::TotalScore(1250);
  HealthBar::Set(3);
  Player::TipNum(4);
  ToastMessage::ShowTip();
  const Picture shot = Shoot("tip_touch");
  engine::Transform* box = ToastMessage::Instance()->GetTransform().Find("DialogBox");
  ASSERT_NE(box, nullptr);
  const Rect tip = RectOf(*box->GetGameObject().GetComponent<engine::RectTransform>());
  EXPECT_GT(shot.Count(tip, test::screens::Paper), static_cast<int>(tip.width * tip.height * 0.4f)) << "the tip shows";
  for (const char* path : {"FireButtons/FireButtonLeft", "FireButtons/FireButtonRight", "CenterCameraButton", "HealthBar",
                           "HeatBarFrame"}) {
    engine::Transform* control = HUD::Instance()->GetTransform().Find(path);
    ASSERT_NE(control, nullptr) << path;
    ASSERT_TRUE(control->GetGameObject().ActiveInHierarchy()) << path;
    EXPECT_FALSE(tip.Overlaps(RectOf(*control->GetGameObject().GetComponent<engine::RectTransform>()))) << path;
  }
  // Every tip in the face of the other toasts, in Russian too.
  auto* text = box->Find("MessageText")->GetGameObject().GetComponent<engine::Text>();
  EXPECT_EQ(text->GetFont()->Name(), "Komika Axis SDF");
  engine::LocalizationManager::SetCurrentLanguageCode("ru");
  ToastMessage::ShowTip();
  Shoot("tip_touch_ru");
  EXPECT_EQ(text->GetFont()->Name(), Localization::c_CyrillicFontName);
  const Rect tipRu = RectOf(*box->GetGameObject().GetComponent<engine::RectTransform>());
  for (const char* path : {"FireButtons/FireButtonLeft", "FireButtons/FireButtonRight", "HealthBar"}) {
    engine::Transform* control = HUD::Instance()->GetTransform().Find(path);
    EXPECT_FALSE(tipRu.Overlaps(RectOf(*control->GetGameObject().GetComponent<engine::RectTransform>()))) << path;
  }
}

// The campaign wave results over the overlay, with the war-bond box.
TEST_P(PolishScreenshotTest, TheCampaignBondBoxIsLabelledAndClearOfTheShields) {
  ShowOverlay();
  ShowMenus();
  CovertArt::Hide(0.0f);
  GameSettings::GameMode = e_GameMode::Campaign;
  Player::Instance();
  Player::Health(GameSettings::PlayerHP);
  Player::CoinsEarned(120);
  FlyWave(9, 640, 85, 10);
  HUD::Init();
  HUD::Show();
  HealthBar::Set(3);
  GameState::Instance()->m_gameState = e_GameState::BetweenWaves;
  ASSERT_NO_FATAL_FAILURE(RunWaveResults());
  Step(40);
  const Picture shot = Shoot("wave_results_bonds");
  MenuWaveResults& results = *MenuWaveResults::Instance();
  ASSERT_NE(results.m_coinsPanel.Get(), nullptr);
  const Rect bonds = results.m_coinsPanel->GetComponent<engine::RectTransform>()->WorldRect();
  engine::Transform* shields = HUD::Instance()->GetTransform().Find("HealthBar");
  ASSERT_NE(shields, nullptr);
  EXPECT_FALSE(bonds.Overlaps(RectOf(*shields->GetGameObject().GetComponent<engine::RectTransform>())));
  engine::Transform* label = results.m_coinsPanel->GetTransform().Find("lbl_Coins");
  ASSERT_NE(label, nullptr);
  EXPECT_EQ(label->GetGameObject().GetComponent<engine::Text>()->GetText(), TermCatalog::Translate("Shop/WarBonds"));
  EXPECT_GT(shot.Count(RectOf(*label->GetGameObject().GetComponent<engine::RectTransform>()), Cream), 100)
      << "the label is drawn";
}

INSTANTIATE_TEST_SUITE_P(Aspects, PolishScreenshotTest,
                         ::testing::Values(Size{1280, 720, "16x9"}, Size{1024, 768, "4x3"}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
