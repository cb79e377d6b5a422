// The tutorial, headless, on the real level, screens and tutorial scene: started from the main
// menu's button and played by clicking each lesson box's close button, as the player does (or
// tapping the box, or Return). Its boxes keep clear of the HUD at both screen shapes.
// Finished, it records its completion and hands back to the main menu; quit from the pause menu
// half-way, it records nothing and takes its scene away; played again, it loads the scene anew,
// also when the replay comes before the last scene has finished going.
#include <gtest/gtest.h>
#include <stdlib.h>

#include <algorithm>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "HeadlessGame.h"
#include "StartupWatch.h"
#include "combat/Competitive.h"
#include "combat/Gun.h"
#include "combat/Powerups.h"
#include "combat/Scorecard.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/JsonValue.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneLoader.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/i18n/LocalizationManager.h"
#include "engine/input/InputSystem.h"
#include "engine/input/scripted/ScriptedInput.h"
#include "engine/storage/TaggedFile.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "foundation/BuildInfo.h"
#include "foundation/GameSettings.h"
#include "foundation/GameState.h"
#include "foundation/LoadScreen.h"
#include "foundation/World.h"
#include "input/InputMode.h"
#include "input/Lesson.h"
#include "input/Tutorial.h"
#include "support/HeadlessEngine.h"
#include "ui/CovertArt.h"
#include "ui/HUD.h"
#include "ui/HealthBar.h"
#include "ui/Menus.h"
#include "ui/PowerupButton.h"
#include "ui/ToastMessage.h"

namespace {

using e_Menu = Menus::e_Menu;
constexpr double c_Step = 0.02;

std::string English(const std::string& key) {
  const std::string* text = engine::LocalizationManager::FindTerm(key, "en");
  return text ? *text : key;
}

// The heading a lesson text shows for a "Heading: body" term.
std::string Heading(const std::string& term) {
  const std::string text = English("Tutorial/" + term);
  return "<b>" + text.substr(0, text.find(':')) + "</b>";
}

// The body a lesson text shows for a "Heading: body" term.
std::string Body(const std::string& term) {
  const std::string text = English("Tutorial/" + term);
  return text.substr(text.find(':') + 2);
}

// What the HUD showed while one lesson box was open.
struct Seen {
  std::string text;
  std::string score;  // the HUD's score label
  float heat = 0.0f;
  bool overheated = false;
  int fullShields = 0;
  std::vector<int> shattering;       // shields with a shatter effect on them
  std::vector<std::string> buttons;  // power-up type names, in order
  float lastButtonLevel = -1.0f;
  bool paused = false;
  bool hudShown = false;
  std::vector<std::string> pointers;  // the tutorial's pointers on show
};

class TutorialGameTest : public e2e::HeadlessGameTest {
 protected:
  void SetUp() override {
    ASSERT_NO_FATAL_FAILURE(Boot(std::nullopt));
    engine::SceneManager::Current().LoadScene("Loading");
    ASSERT_TRUE(StepUntil([&] { return m_watch->FramesToMainMenu() >= 0; }, 600));
    ASSERT_TRUE(StepUntil([] { return Menus::IsShowing(e_Menu::Main); }, 300));
  }
  void TearDown() override {
    HeadlessGameTest::TearDown();
  }

  engine::ScriptedInput& Input() {
    return static_cast<engine::ScriptedInput&>(m_engine->GetSystem<engine::InputSystem>()->Backend());
  }

  // A screen's button pressed as the player does; no frame is stepped.
  static void PressNow(e_Menu menu, const char* name) {
    ASSERT_TRUE(Menus::IsShowing(menu)) << Menus::MenuName(menu) << " is not on show for " << name;
    engine::GameObject* object = Menus::FindObject(menu, name);
    ASSERT_NE(object, nullptr) << name;
    auto* button = object->GetComponent<engine::Button>();
    ASSERT_NE(button, nullptr) << name;
    ASSERT_TRUE(button->IsInteractable()) << name;
    button->Press();
  }
  void Press(e_Menu menu, const char* name) {
    ASSERT_NO_FATAL_FAILURE(PressNow(menu, name));
    Step(2);
  }

  // The HUD's pause button clicked, as the player opens the pause screen during the tutorial.
  void ClickPauseButton() {
    // The cover art takes a second to clear and catches clicks until it has.
    ASSERT_TRUE(StepUntil([] { return !CovertArt::Canvas()->Enabled(); }, 200));
    HUD* hud = HUD::Instance();
    ASSERT_NE(hud, nullptr);
    ASSERT_NE(hud->m_menuButton.Get(), nullptr);
    const engine::Rect r = engine::RectTransform::Of(hud->m_menuButton->GetGameObject())->WorldRect();
    Input().ClickMouse(engine::Vector2(r.x + r.width * 0.5f, r.y + r.height * 0.5f));
    Step(2);
    ASSERT_EQ(Menus::CurrentMenu, e_Menu::Game);
  }

  static bool PauseButtonShown() {
    HUD* hud = HUD::Instance();
    engine::CanvasGroup* group = hud ? hud->m_menuButton.Get() : nullptr;
    auto* button = group ? group->GetGameObject().GetComponent<engine::Button>() : nullptr;
    return group && button && group->Alpha() > 0.0f && button->Enabled();
  }

  static std::string ToastText() {
    ToastMessage* toast = ToastMessage::Instance();
    engine::Text* label = toast ? toast->m_text.Get() : nullptr;
    return label ? label->GetText() : std::string();
  }

  // Waits for the next lesson box and for its opening to end (it grows from nothing).
  bool WaitForLesson(int maxFrames = 400) {
    if (!StepUntil([] { return ToastMessage::Visible(); }, maxFrames)) return false;
    Step(static_cast<int>(ToastMessage::c_AnimationSeconds / c_Step) + 2);
    return ToastMessage::Visible();
  }

  // A click in the middle of the lesson box's close button, then a frame for what it started:
  // the next text opens in that same frame, so a close shows as a box gone or a new text.
  void CloseLesson() {
    ToastMessage* toast = ToastMessage::Instance();
    ASSERT_NE(toast, nullptr);
    engine::Transform* close = toast->GetTransform().Find("DialogBox/Button_Close");
    ASSERT_NE(close, nullptr);
    const engine::Rect r = engine::RectTransform::Of(close->GetGameObject())->WorldRect();
    const std::string before = ToastText();
    Input().ClickMouse(engine::Vector2(r.x + r.width * 0.5f, r.y + r.height * 0.5f));
    Step(1);
    ASSERT_TRUE(!ToastMessage::Visible() || ToastText() != before) << "the click on the close button closed " << before;
  }

  static Seen Look() {
    Seen seen;
    seen.text = ToastText();
    seen.heat = Gun::Heat();
    seen.overheated = Gun::Instance() && Gun::Instance()->m_overheated;
    seen.paused = GameState::Paused();
    HealthBar* row = HealthBar::Instance();
    for (const auto& bar : row ? row->m_bars : std::vector<engine::Ref<engine::Image>>{}) {
      if (bar.Get() && bar->GetSprite() == row->m_ShieldTex.Get()) ++seen.fullShields;
    }
    for (std::size_t i = 0; row && i < row->m_bars.size(); ++i) {
      const engine::Image* bar = row->m_bars[i].Get();
      if (bar && bar->GetTransform().ChildCount() > 0) seen.shattering.push_back(static_cast<int>(i));
    }
    if (HUD* hud = HUD::Instance()) {
      engine::CanvasGroup* group = hud->m_canvas.Get();
      seen.hudShown = group && group->Alpha() > 0.99f;
      if (engine::Text* score = hud->m_scoreText.Get()) seen.score = score->GetText();
      for (const auto& entry : hud->PowerupButtons()) {
        PowerupButton* button = entry.Get() ? entry->GetComponent<PowerupButton>() : nullptr;
        if (!button || !button->GetPowerup()) continue;
        seen.buttons.emplace_back(Powerup::TypeName(button->GetPowerup()->m_type));
        if (engine::Image* fill = button->m_levelFillBar.Get()) seen.lastButtonLevel = fill->FillAmount();
      }
    }
    if (engine::GameObject* canvas = engine::GameObject::Find(Tutorial::c_CanvasName)) {
      for (engine::Transform* pointer : canvas->GetTransform().Children()) {
        if (pointer->GetGameObject().ActiveSelf()) seen.pointers.push_back(pointer->GetGameObject().Name());
      }
    }
    return seen;
  }

  // Plays lesson boxes until none comes any more, closing each; what each showed, in order.
  std::vector<Seen> PlayThrough(int maxLessons = 40) {
    std::vector<Seen> seen;
    while (static_cast<int>(seen.size()) < maxLessons && WaitForLesson()) {
      seen.push_back(Look());
      CloseLesson();
      if (HasFatalFailure()) break;
    }
    return seen;
  }

  static bool TutorialSceneLoaded() { return engine::SceneManager::Current().IsSceneLoaded(Tutorial::c_SceneName); }
  static int TutorialScenes() {
    int count = 0;
    for (const auto& scene : engine::SceneManager::Current().Scenes()) count += scene->Name() == Tutorial::c_SceneName;
    return count;
  }

};

TEST_F(TutorialGameTest, FromTheMainMenuEveryLessonRunsInOrderThenCompletionIsStoredAndTheMenuReturns) {
  test::LogCapture errors(engine::LogType::Error);
  // A desktop without a touch screen: mouse mode, where the touch lesson shows and the gyroscope
  // lesson does not.
  ASSERT_EQ(InputMode::Mode(), e_inputMode::Mouse);
  ASSERT_FALSE(Tutorial::Completed());
  Scorecard::TotalScore(12450);  // as the last game left the card

  ASSERT_NO_FATAL_FAILURE(Press(e_Menu::Main, "Button_tutorial"));
  EXPECT_EQ(GameSettings::GameMode, e_GameMode::Tutorial);
  EXPECT_EQ(GameState::State(), e_GameState::Tutorial);
  EXPECT_TRUE(GameState::InGame());
  const std::vector<Seen> seen = PlayThrough();
  ASSERT_FALSE(HasFatalFailure());

  // Every lesson's text, in the scene's order: the headings of the terms, the power-ups by their
  // own names.
  const std::vector<std::string> expected = {Heading("Welcome"),
                                             Heading("AimingTouch"),
                                             Heading("Firing"),
                                             Heading("Heat01"),
                                             Heading("Heat02"),
                                             Heading("Shields"),
                                             Heading("CriticalHits01"),
                                             English("Tutorial/CriticalHits02"),
                                             Heading("Scoring"),
                                             Heading("Powerups"),
                                             "<b>" + English("Powerups/FlakAttack_Title") + ":</b>",
                                             Heading("PowerupLevels"),
                                             "<b>" + English("Powerups/RapidFire_Title") + ":</b>",
                                             Heading("Complete")};
  ASSERT_EQ(seen.size(), expected.size());
  const std::string continueLine = English("Tutorial/Continue");
  for (std::size_t i = 0; i < seen.size(); ++i) {
    SCOPED_TRACE(seen[i].text);
    EXPECT_NE(seen[i].text.find(expected[i]), std::string::npos) << i;
    EXPECT_NE(seen[i].text.find(continueLine), std::string::npos) << "every box ends with the continue line";
    EXPECT_FALSE(seen[i].paused) << "a lesson box does not pause the game";
    EXPECT_TRUE(seen[i].hudShown);
    EXPECT_EQ(seen[i].score, "0") << "the tutorial scores from nothing, whatever the last game left";
  }
  // What the lessons did to the HUD while their boxes were open.
  EXPECT_EQ(seen[0].fullShields, 4) << "the tutorial starts with four of five shields";
  // A mouse player is told the mouse's own way to aim and fire, and no pointer points at fire
  // buttons the HUD does not show.
  EXPECT_NE(seen[1].text.find(Body("AimingMouse")), std::string::npos) << seen[1].text;
  EXPECT_NE(seen[2].text.find(Body("FiringMouse")), std::string::npos) << seen[2].text;
  EXPECT_TRUE(seen[2].pointers.empty()) << "no fire button shows in mouse mode";
  EXPECT_FALSE(seen[3].overheated);
  EXPECT_TRUE(seen[4].overheated) << "the overheating text overheats the guns";
  EXPECT_EQ(seen[5].fullShields, 3) << "the shield lesson breaks one";
  EXPECT_EQ(seen[5].shattering, std::vector<int>{4}) << "the shatter plays on the fifth shield";
  EXPECT_EQ(seen[5].pointers, std::vector<std::string>{"Pointer_Shields"});
  EXPECT_NE(seen[8].text.find("10000"), std::string::npos) << "points per kill, with no match loaded";
  EXPECT_EQ(seen[8].text.find('{'), std::string::npos) << seen[8].text;
  EXPECT_EQ(seen[9].buttons, std::vector<std::string>{"FlakAttack"});
  EXPECT_EQ(seen[10].buttons, std::vector<std::string>{"FlakAttack"});
  const std::vector<std::string> upToRapidFire = {"FlakAttack", "WaterCooling",   "ExplosiveShells",
                                                  "Rockets",    "FighterSupport", "RapidFire"};
  EXPECT_EQ(seen[11].buttons, upToRapidFire);
  EXPECT_FLOAT_EQ(seen[12].lastButtonLevel, 0.5f);
  EXPECT_TRUE(seen[13].pointers.empty()) << "each lesson puts its pointers away";

  // The end: stored, back at the main menu, the scene gone with its world, nothing left paused.
  ASSERT_TRUE(StepUntil([] { return Menus::IsShowing(e_Menu::Main); }, 300));
  EXPECT_TRUE(Tutorial::Completed());
  EXPECT_EQ(GameState::State(), e_GameState::MainMenu);
  ASSERT_TRUE(StepUntil([] { return !TutorialSceneLoaded(); }, 10));
  EXPECT_EQ(Tutorial::Instance(), nullptr);
  EXPECT_EQ(World::Instance(), nullptr) << "the tutorial's world goes with its scene";
  EXPECT_FALSE(ToastMessage::Visible());
  EXPECT_FALSE(GameState::Paused());
  EXPECT_FLOAT_EQ(engine::Time::TimeScale(), 1.0f);
  EXPECT_GT(CovertArt::CanvasGroup()->Alpha(), 0.0f) << "the cover art comes back over the overlay";
  HUD* hud = HUD::Instance();
  ASSERT_NE(hud, nullptr);
  EXPECT_FALSE(PauseButtonShown()) << "no pause button over the main menu";
  EXPECT_TRUE(errors.Messages().empty()) << errors.Messages().front();
}

TEST_F(TutorialGameTest, QuittingHalfWayStoresNothingAndUnloadsTheSceneAndTheNextPlayLoadsItAgain) {
  test::LogCapture log(engine::LogType::Log);
  ASSERT_NO_FATAL_FAILURE(Press(e_Menu::Main, "Button_tutorial"));
  for (int lesson = 0; lesson < 3; ++lesson) {
    ASSERT_TRUE(WaitForLesson());
    ASSERT_NO_FATAL_FAILURE(CloseLesson());
  }
  ASSERT_TRUE(WaitForLesson());
  ASSERT_NO_FATAL_FAILURE(ClickPauseButton());
  EXPECT_FALSE(ToastMessage::Visible() && ToastMessage::Instance()->m_toastGroup->Alpha() > 0.0f)
      << "the pause screen hides the lesson box";
  ASSERT_NO_FATAL_FAILURE(Press(e_Menu::Game, "Button_Quit"));

  ASSERT_TRUE(StepUntil([] { return Menus::IsShowing(e_Menu::Main); }, 300));
  EXPECT_FALSE(Tutorial::Completed()) << "quitting is not finishing";
  EXPECT_FALSE(PauseButtonShown()) << "no pause button over the main menu";
  EXPECT_FALSE(ToastMessage::Visible());
  EXPECT_FALSE(GameState::Paused());
  ASSERT_TRUE(StepUntil([] { return !TutorialSceneLoaded(); }, 10));
  Step(200);
  EXPECT_FALSE(ToastMessage::Visible()) << "no lesson goes on after the quit";

  // Played again: the scene is loaded anew and the lessons start from the first.
  ASSERT_NO_FATAL_FAILURE(Press(e_Menu::Main, "Button_tutorial"));
  ASSERT_TRUE(WaitForLesson());
  EXPECT_NE(ToastText().find(Heading("Welcome")), std::string::npos) << ToastText();
  EXPECT_TRUE(TutorialSceneLoaded());
  int loads = 0;
  for (const std::string& message : log.Messages())
    loads += message.find("Loading tutorial scenefile") != std::string::npos;
  EXPECT_EQ(loads, 2);
}

// The quit queues the scene's unload for the next frame; a replay in the same frame must not take
// the leaving copy for the tutorial, or its lessons would vanish with it and leave the player
// before a box nobody waits on.
TEST_F(TutorialGameTest, APlayRightAfterAQuitRunsTheLessonsOnAFreshSceneToTheEnd) {
  ASSERT_NO_FATAL_FAILURE(Press(e_Menu::Main, "Button_tutorial"));
  ASSERT_TRUE(WaitForLesson());
  ASSERT_NO_FATAL_FAILURE(CloseLesson());
  ASSERT_TRUE(WaitForLesson());
  ASSERT_NO_FATAL_FAILURE(ClickPauseButton());
  ASSERT_NO_FATAL_FAILURE(PressNow(e_Menu::Game, "Button_Quit"));
  ASSERT_TRUE(TutorialSceneLoaded()) << "the unload waits for the next frame";
  ASSERT_NO_FATAL_FAILURE(PressNow(e_Menu::Main, "Button_tutorial"));

  const std::vector<Seen> seen = PlayThrough();
  ASSERT_FALSE(HasFatalFailure());
  ASSERT_FALSE(seen.empty());
  EXPECT_NE(seen.front().text.find(Heading("Welcome")), std::string::npos) << seen.front().text;
  EXPECT_NE(seen.back().text.find(Heading("Complete")), std::string::npos) << seen.back().text;
  ASSERT_TRUE(StepUntil([] { return Menus::IsShowing(e_Menu::Main); }, 300));
  EXPECT_TRUE(Tutorial::Completed());
  ASSERT_TRUE(StepUntil([] { return TutorialScenes() == 0; }, 10));
}

// Quit while the scene is still on its way: the copy that arrives goes again, and the loading
// indicator does not stay over the menu.
TEST_F(TutorialGameTest, AQuitDuringTheSceneLoadLeavesNoTutorialBehind) {
  ASSERT_NO_FATAL_FAILURE(PressNow(e_Menu::Main, "Button_tutorial"));
  Step(1);
  ASSERT_FALSE(TutorialSceneLoaded());
  GameState::QuitGame();
  ASSERT_TRUE(StepUntil([] { return Menus::IsShowing(e_Menu::Main); }, 300));
  Step(20);
  EXPECT_EQ(TutorialScenes(), 0);
  EXPECT_EQ(Tutorial::Instance(), nullptr);
  EXPECT_FALSE(ToastMessage::Visible());
  LoadScreen* loading = LoadScreen::Instance();
  ASSERT_NE(loading, nullptr);
  ASSERT_NE(loading->m_loadingInfo.Get(), nullptr);
  EXPECT_FALSE(loading->m_loadingInfo->ActiveSelf());
}

// The continue line holds: a tap anywhere on the box, Return, keypad Enter and pad A each move on
// by exactly one text, as the close button does. Space, which holds the guns' trigger, does not.
TEST_F(TutorialGameTest, ATapOnTheBoxReturnOrPadAContinuesByOneTextAndSpaceDoesNot) {
  const int pad = Input().ConnectGamepad();
  ASSERT_NO_FATAL_FAILURE(Press(e_Menu::Main, "Button_tutorial"));
  ASSERT_TRUE(WaitForLesson());
  ASSERT_TRUE(StepUntil([] { return !CovertArt::Canvas()->Enabled(); }, 200)) << "the cover art catches clicks";
  Step(2);

  const std::string before = ToastText();
  Input().TapKey(engine::KeyCode::Space);
  Step(3);
  EXPECT_TRUE(ToastMessage::Visible());
  EXPECT_EQ(ToastText(), before) << "Space fires the guns and leaves the lesson up";
  Gun::Heat(0.0f);

  struct Way {
    const char* name;
    std::function<void()> act;
  };
  const Way ways[] = {
      {"a click on the box, away from its close button",
       [&] {
         engine::Transform* box = ToastMessage::Instance()->GetTransform().Find("DialogBox");
         const engine::Rect r = engine::RectTransform::Of(box->GetGameObject())->WorldRect();
         Input().ClickMouse(engine::Vector2(r.x + r.width * 0.25f, r.y + r.height * 0.3f));
       }},
      {"Return", [&] { Input().TapKey(engine::KeyCode::Return); }},
      {"keypad Enter", [&] { Input().TapKey(engine::KeyCode::KeypadEnter); }},
      {"pad A",
       [&] {
         Input().SetGamepadButton(pad, engine::GamepadButton::South, true);
         m_engine->StepFrame(c_Step);
         Input().SetGamepadButton(pad, engine::GamepadButton::South, false);
       }},
  };
  // The lessons in mouse mode: welcome, aiming, firing, gun heat, overheating.
  const std::vector<std::string> next = {Heading("AimingMouse"), Heading("Firing"), Heading("Heat01"),
                                         Heading("Heat02")};
  for (std::size_t i = 0; i < std::size(ways); ++i) {
    SCOPED_TRACE(ways[i].name);
    ASSERT_TRUE(WaitForLesson());
    ways[i].act();
    Step(3);
    ASSERT_TRUE(ToastMessage::Visible());
    EXPECT_NE(ToastText().find(next[i]), std::string::npos) << ToastText();
  }
}

// Every lesson box keeps clear of the fire buttons, the shield row, the power-up row and the
// pointers of its lesson, on a wide and on a 4:3 screen, with both fire buttons showing (touch).
TEST_F(TutorialGameTest, EveryLessonBoxKeepsClearOfTheHudAtBothScreenShapes) {
  struct Shape {
    int width, height;
  };
  for (const Shape shape : {Shape{1280, 720}, Shape{1024, 768}}) {
    SCOPED_TRACE(std::to_string(shape.width) + "x" + std::to_string(shape.height));
    Input().ResizeWindow(shape.width, shape.height);
    GameSettings::Instance()->m_inputMode = e_inputMode::Touch;
    GameSettings::Instance()->m_fireButtons = HUD::e_FireButtons::Both;
    GameSettings::Instance()->m_powerupButtonPos = HUD::e_PowerupButtonPosition::Bottom;
    Step(2);
    ASSERT_TRUE(Menus::IsShowing(e_Menu::Main));
    ASSERT_NO_FATAL_FAILURE(Press(e_Menu::Main, "Button_tutorial"));
    int boxes = 0;
    while (WaitForLesson()) {
      Step(2);  // the HUD lays out what the lesson just added
      ++boxes;
      SCOPED_TRACE(ToastText());
      ToastMessage* toast = ToastMessage::Instance();
      const engine::Rect box =
          engine::RectTransform::Of(toast->GetTransform().Find("DialogBox")->GetGameObject())->WorldRect();
      EXPECT_GE(box.yMin(), 0.0f);
      EXPECT_LE(box.yMax(), static_cast<float>(shape.height));
      HUD* hud = HUD::Instance();
      std::vector<const engine::GameObject*> parts;
      for (const char* path : {"FireButtons/FireButtonLeft", "FireButtons/FireButtonRight", "HealthBar"}) {
        const engine::Transform* part = hud->GetTransform().Find(path);
        ASSERT_NE(part, nullptr) << path;
        parts.push_back(&part->GetGameObject());
      }
      for (const auto& button : hud->PowerupButtons()) parts.push_back(button.Get());
      for (engine::Transform* pointer : engine::GameObject::Find(Tutorial::c_CanvasName)->GetTransform().Children()) {
        parts.push_back(&pointer->GetGameObject());
      }
      for (const engine::GameObject* part : parts) {
        if (!part || !part->ActiveInHierarchy()) continue;
        const engine::Rect r = engine::RectTransform::Of(*part)->WorldRect();
        const bool overlaps =
            r.xMin() < box.xMax() && box.xMin() < r.xMax() && r.yMin() < box.yMax() && box.yMin() < r.yMax();
        EXPECT_FALSE(overlaps) << part->Name() << " under the box";
      }
      ASSERT_NO_FATAL_FAILURE(CloseLesson());
    }
    EXPECT_EQ(boxes, 14);
    ASSERT_TRUE(StepUntil([] { return Menus::IsShowing(e_Menu::Main); }, 300));
    ASSERT_TRUE(StepUntil([] { return !TutorialSceneLoaded(); }, 10));
  }
}

// --- Lessons one by one, on the booted game ------------------------------------------------------

class LessonTest : public TutorialGameTest {
 protected:
  void SetUp() override {
    TutorialGameTest::SetUp();
    Tutorial::continueText = "<continue>";
  }
  // A lesson object of its own, outside any tutorial scene.
  static Lesson* MakeLesson(const std::vector<std::string>& textNames) {
    engine::GameObject* object = engine::GameObject::Create("Lesson_Test");
    auto* lesson = object->AddComponent<Lesson>();
    lesson->m_textNames = textNames;
    return lesson;
  }
  static std::string T(const std::string& key) { return English(key); }
};

TEST_F(LessonTest, TextsComeFromTheirTermsWithHeadingsFullKeysAndThePowerupsOwnWords) {
  Lesson* plain = MakeLesson({});
  Lesson* rapidFire = MakeLesson({});
  rapidFire->m_powerup = true;
  rapidFire->m_powerupName = "RapidFire";
  Powerup* pup = Powerups::GetPowerup("RapidFire");
  ASSERT_NE(pup, nullptr);
  const std::string welcome = T("Tutorial/Welcome");
  const std::size_t colon = welcome.find(':');
  struct Case {
    Lesson* lesson;
    std::string name;
    std::string shown;
  };
  const Case cases[] = {
      // A name with "/" is a whole key, and a text without ":" is one plain paragraph.
      {plain, "HUD/Wave", T("HUD/Wave") + "<continue>"},
      {plain, "CriticalHits02", T("Tutorial/CriticalHits02") + "<continue>"},
      {plain, "Welcome",
       "<size=+4><b>" + welcome.substr(0, colon) + "</b><size=-4>\n\n" + welcome.substr(colon + 2) + "<continue>"},
      // In a power-up lesson the power-up's own name shows its title and use; other names their terms.
      {rapidFire, "RapidFire", "<b>" + pup->Name() + ":</b>\n" + pup->Description() + "<continue>"},
      {rapidFire, "HUD/Wave", T("HUD/Wave") + "<continue>"},
  };
  for (const Case& c : cases) EXPECT_EQ(c.lesson->ComposeText(c.name), c.shown) << c.name;
  EXPECT_NE(pup->Description().find("10"), std::string::npos) << "the description carries its seconds";
  // Past the second colon nothing shows.
  EXPECT_EQ(Lesson::Headed("Heading: one: two"), "<size=+4><b>Heading</b><size=-4>\n\none");
}

TEST_F(LessonTest, ScoringFillsInTheMatchPointsWithOrWithoutTheCompetitiveScene) {
  ASSERT_EQ(Competitive::Instance(), nullptr) << "no match loaded outside competitive games";
  Lesson* lesson = MakeLesson({"Scoring"});
  std::string text = lesson->ComposeText("Scoring");
  lesson->RunSpecialAction("Scoring", text);
  EXPECT_NE(text.find("scores 1, a critical hit 100 and a kill 10000 points"), std::string::npos) << text;
  EXPECT_NE(text.find("worth 1."), std::string::npos) << text;

  auto* match = engine::GameObject::Create("Competitive")->AddComponent<Competitive>();
  match->m_pointsPerHit = 2;
  match->m_pointsPerCritHit = 250;
  match->m_pointsPerKill = 5000;
  match->m_pointsPerSecond = 3.0f;
  text = lesson->ComposeText("Scoring");
  lesson->RunSpecialAction("Scoring", text);
  EXPECT_NE(text.find("scores 2, a critical hit 250 and a kill 5000 points"), std::string::npos) << text;
  EXPECT_NE(text.find("worth 3."), std::string::npos) << text;
}

// The fire pointers follow the buttons the HUD shows, not the layout setting alone, and a player
// with no fire button on screen is told what fires instead.
TEST_F(LessonTest, SpecialActionsSetUpTheFirePointersTheGunsAndTheShields) {
  Lesson* lesson = MakeLesson({"Firing"});
  engine::GameObject* left = engine::GameObject::Create("Pointer_FireLeft");
  engine::GameObject* right = engine::GameObject::Create("Pointer_FireRight");
  lesson->m_showObjects = {engine::Ref<engine::GameObject>(left), engine::Ref<engine::GameObject>(right)};
  using F = HUD::e_FireButtons;
  using P = HUD::e_PowerupButtonPosition;
  using M = e_inputMode;
  struct Case {
    M mode;
    F layout;
    P panel;
    bool mouseButtonFires;
    bool left, right;
    const char* text;  // the term whose body the box shows
  };
  const Case cases[] = {
      {M::Touch, F::Both, P::Bottom, true, true, true, "Firing"},
      {M::Touch, F::Left, P::Bottom, true, true, false, "Firing"},
      {M::Touch, F::Right, P::Bottom, true, false, true, "Firing"},
      // The power-up panel on the left pushes the left button across.
      {M::Touch, F::Left, P::Left, true, false, true, "Firing"},
      // Touch has no other way to fire: "None" still shows both.
      {M::Touch, F::None, P::Bottom, true, true, true, "Firing"},
      {M::Gyro, F::None, P::Bottom, true, false, false, "Firing"},
      {M::Mouse, F::Both, P::Bottom, true, false, false, "FiringMouse"},
      {M::Mouse, F::Both, P::Bottom, false, false, false, "FiringSpace"},
      {M::Blaster, F::Left, P::Bottom, true, false, false, "FiringBlaster"},
  };
  GameSettings* settings = GameSettings::Instance();
  const M mode = settings->m_inputMode;
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(static_cast<int>(c.mode)) + "/" + std::to_string(static_cast<int>(c.layout)) + "/" +
                 std::to_string(static_cast<int>(c.panel)) + "/" + std::to_string(c.mouseButtonFires));
    settings->m_inputMode = c.mode;
    settings->m_fireButtons = c.layout;
    settings->m_powerupButtonPos = c.panel;
    GameSettings::MouseButtonFires(c.mouseButtonFires);
    lesson->ShowChildren(true);
    std::string text = lesson->ComposeText("Firing");
    lesson->RunSpecialAction("Firing", text);
    EXPECT_EQ(left->ActiveSelf(), c.left);
    EXPECT_EQ(right->ActiveSelf(), c.right);
    EXPECT_EQ(text, lesson->ComposeText(c.text));
    EXPECT_EQ(settings->m_fireButtons, c.layout) << "the lesson only reads the setting";
  }
  settings->m_inputMode = mode;
  GameSettings::MouseButtonFires(true);
  lesson->ShowChildren(false);
  EXPECT_FALSE(left->ActiveSelf() || right->ActiveSelf());

  std::string text;
  lesson->RunSpecialAction("Heat01", text);
  EXPECT_FLOAT_EQ(Gun::Heat(), 0.0f) << "the first heat text only explains";
  lesson->RunSpecialAction("Heat02", text);
  EXPECT_FLOAT_EQ(Gun::Heat(), 2.0f);
}

// A power-up name the catalogue does not know is a scene mistake: it is told once and left out,
// and the rest of the lesson goes on with the HUD as it was.
TEST_F(LessonTest, AnUnknownPowerupIsLoggedOnceAndSkipped) {
  test::LogCapture warnings(engine::LogType::Warning);
  HUD::RemoveAllPowerupButtons();
  HUD::AddPowerupButton(0, true);
  HUD::AddPowerupButton(1, true);
  Lesson* lesson = MakeLesson({"Powerups", "Nuke", "Complete"});
  lesson->m_powerup = true;
  lesson->m_powerupName = "Nuke";
  std::vector<std::string> shown;
  lesson->StartRoutine(lesson->iPlayLesson());
  for (int box = 0; box < 5 && ToastMessage::Visible(); ++box) {
    shown.push_back(ToastText());
    ToastMessage::Hide();
    Step(1);
  }
  EXPECT_FALSE(ToastMessage::Visible());
  ASSERT_EQ(shown.size(), 2u) << "the unknown power-up's own text is left out";
  EXPECT_NE(shown[0].find(Heading("Powerups")), std::string::npos) << shown[0];
  EXPECT_NE(shown[1].find(Heading("Complete")), std::string::npos) << shown[1];
  EXPECT_EQ(HUD::Instance()->PowerupButtons().size(), 2u) << "the buttons stay as they were";
  int told = 0;
  for (const std::string& message : warnings.Messages()) told += message.find("\"Nuke\"") != std::string::npos;
  EXPECT_EQ(told, 1);
}

// Only the gyroscope lesson is hidden outside gyroscope mode: touch, mouse and blaster players
// all get the touch lesson. A lesson for one edition never shows in the other.
TEST_F(LessonTest, LessonsOfOtherModesAndEditionsStayHidden) {
  struct ModeCase {
    e_inputMode mode;
    bool touchLesson, gyroLesson;
  };
  const ModeCase modes[] = {{e_inputMode::Gyro, false, true},
                            {e_inputMode::Touch, true, false},
                            {e_inputMode::Mouse, true, false},
                            {e_inputMode::Blaster, true, false}};
  const e_inputMode before = GameSettings::Instance()->m_inputMode;
  for (const ModeCase& c : modes) {
    GameSettings::Instance()->m_inputMode = c.mode;
    engine::Scene* scene =
        engine::SceneManager::Current().LoadScene(Tutorial::c_SceneName, engine::LoadSceneMode::Additive);
    ASSERT_NE(scene, nullptr);
    Step(1);
    Tutorial* tutorial = Tutorial::Instance();
    ASSERT_NE(tutorial, nullptr);
    ASSERT_EQ(tutorial->GetGameObject().GetScene(), scene);
    std::vector<std::string> active;
    for (const auto& lesson : tutorial->Lessons()) {
      if (lesson->GetGameObject().ActiveSelf()) active.push_back(lesson->GetGameObject().Name());
    }
    auto has = [&](const char* name) { return std::find(active.begin(), active.end(), name) != active.end(); };
    EXPECT_EQ(has("Lesson_AimingTouch"), c.touchLesson) << static_cast<int>(c.mode);
    EXPECT_EQ(has("Lesson_AimingGyro"), c.gyroLesson) << static_cast<int>(c.mode);
    EXPECT_TRUE(has("Lesson_Welcome") && has("Lesson_Complete"));
    engine::SceneManager::Current().UnloadSceneNow(*scene);
  }
  GameSettings::Instance()->m_inputMode = before;

  auto document = engine::JsonValue::Parse(R"({ "objects": [ { "name": "Tutorial",
      "components": [ { "type": "Tutorial" } ],
      "children": [
        { "name": "Everywhere", "components": [ { "type": "Lesson", "m_textNames": ["Welcome"] } ] },
        { "name": "Standard", "components": [ { "type": "Lesson", "m_limitSKU": "standard" } ] },
        { "name": "Tournament", "components": [ { "type": "Lesson", "m_limitSKU": "Vazuva" } ] } ] } ] })");
  ASSERT_TRUE(document.has_value());
  using SKU = BuildInfo::e_SKU;
  struct EditionCase {
    SKU sku;
    bool standard, tournament;
  };
  const SKU running = BuildInfo::SKU();
  for (const EditionCase& c : {EditionCase{SKU::standard, true, false}, EditionCase{SKU::Vazuva, false, true}}) {
    BuildInfo::SetSKU(c.sku);
    engine::Scene* scene = engine::SceneManager::Current().CreateScene("Editions");
    engine::SceneLoader::BuildScene(*scene, *document, "Editions");
    Step(1);
    Tutorial* tutorial = Tutorial::Instance();
    ASSERT_NE(tutorial, nullptr);
    ASSERT_EQ(tutorial->Lessons().size(), 3u);
    EXPECT_TRUE(tutorial->Lessons()[0]->GetGameObject().ActiveSelf());
    EXPECT_EQ(tutorial->Lessons()[1]->GetGameObject().ActiveSelf(), c.standard) << static_cast<int>(c.sku);
    EXPECT_EQ(tutorial->Lessons()[2]->GetGameObject().ActiveSelf(), c.tournament) << static_cast<int>(c.sku);
    engine::SceneManager::Current().UnloadSceneNow(*scene);
  }
  BuildInfo::SetSKU(running);
}

}  // namespace
