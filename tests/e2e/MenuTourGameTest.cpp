// Every button of the main menu and of an arcade game's pause menu, pressed as a player presses
// them in the whole game (`brackwing --headless --debug`, started in "Loading"): each screen a
// button opens is the one on show, alone, and both its Back button and Escape lead back to where
// it was opened from. The buttons that leave (Exit, Quit, the tutorial) go last. On the way no
// button reaches a part of the game that is not there and nothing is logged as an error.
#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "HeadlessGame.h"
#include "engine/core/Application.h"
#include "engine/core/GameObject.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/input/InputSystem.h"
#include "engine/input/scripted/ScriptedInput.h"
#include "engine/platform/Platform.h"
#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"
#include "combat/Player.h"
#include "engine/ui/Dropdown.h"
#include "engine/ui/Text.h"
#include "foundation/GUIDebug.h"
#include "foundation/GameSettings.h"
#include "foundation/GameState.h"
#include "foundation/StandIns.h"
#include "input/InputMode.h"
#include "support/HeadlessEngine.h"
#include "ui/Menus.h"
#include "ui/TermCatalog.h"
#include "ui/PlaneID.h"

namespace {

using e_Menu = Menus::e_Menu;

// A button on screen `from` (its path under the screen) that opens screen `opens`, and the path
// under `opens` of the button that leads back: to `from`, or to the game itself (no screen) for
// one that closes the pause menu with it.
struct Stop {
  e_Menu from;
  const char* button;
  e_Menu opens;
  const char* back;
  bool backToPlay = false;
};

class MenuTourGameTest : public e2e::HeadlessGameTest {
 protected:
  void SetUp() override {
    engine::Platform::SetUrlOpenerForTests([this](const std::string& url) {
      m_urls.push_back(url);
      return true;
    });
    ASSERT_NO_FATAL_FAILURE(Boot(std::nullopt));
    // A device with a gyroscope, so the controls screen offers its calibration.
    Input().SetGyroSupported(true);
    ASSERT_NE(engine::SceneManager::Current().LoadScene("Loading"), nullptr);
    ASSERT_TRUE(StepUntil([&] { return m_watch->FramesToMainMenu() >= 0; }, 600)) << m_watch->Failure();
    ASSERT_TRUE(StepUntil([] { return Menus::IsShowing(e_Menu::Main); }, 300));
    Step(10);
  }
  void TearDown() override {
    HeadlessGameTest::TearDown();
    engine::Platform::SetUrlOpenerForTests({});
  }

  engine::ScriptedInput& Input() {
    return static_cast<engine::ScriptedInput&>(m_engine->GetSystem<engine::InputSystem>()->Backend());
  }

  // By its path under the screen; a bare name is looked for anywhere below (the lists' Back
  // buttons are made in code).
  static engine::GameObject* Under(e_Menu screen, const std::string& path) {
    engine::GameObject* top = Menus::GetMenuObj(screen);
    engine::Transform* at = top ? top->GetTransform().Find(path) : nullptr;
    if (!at && path.find('/') == std::string::npos) return Menus::FindObject(screen, path);
    return at ? &at->GetGameObject() : nullptr;
  }
  // The button at `path` under `screen`, pressed as a click does, then the frames it animates in.
  void Press(e_Menu screen, const std::string& path) {
    ASSERT_TRUE(Menus::IsShowing(screen)) << Menus::MenuName(screen) << " is not on show for " << path;
    engine::GameObject* object = Under(screen, path);
    ASSERT_NE(object, nullptr) << path;
    auto* button = object->GetComponent<engine::Button>();
    ASSERT_NE(button, nullptr) << path;
    ASSERT_TRUE(button->IsInteractable() && object->ActiveInHierarchy()) << path;
    button->Press();
    Step(12);
  }
  void Escape() {
    Input().TapKey(engine::KeyCode::Escape);
    Step(12);
  }
  // A screen fades by its canvas group; one without (the gyroscope picture) switches its canvas.
  static bool Drawn(engine::GameObject& screen) {
    if (!screen.ActiveInHierarchy()) return false;
    if (auto* group = screen.GetComponent<engine::CanvasGroup>()) return group->Alpha() > 0.0f;
    for (int i = 0; i < screen.GetTransform().ChildCount(); ++i) {
      if (screen.GetTransform().GetChild(i)->GetGameObject().ActiveInHierarchy()) return true;
    }
    return false;
  }
  // `screen` is the one open, drawn, taking clicks, and no other screen is drawn with it.
  static void ExpectAlone(e_Menu screen, const std::string& how) {
    EXPECT_EQ(Menus::CurrentMenu, screen) << how << ": " << Menus::MenuName(Menus::CurrentMenu) << " is open instead of "
                                          << Menus::MenuName(screen);
    EXPECT_TRUE(Menus::IsShowing(screen)) << how << ": " << Menus::MenuName(screen) << " is switched off";
    if (engine::GameObject* obj = Menus::GetMenuObj(screen)) {
      EXPECT_TRUE(Drawn(*obj)) << how << ": " << Menus::MenuName(screen) << " is not drawn";
      if (auto* group = obj->GetComponent<engine::CanvasGroup>()) {
        EXPECT_EQ(group->Alpha(), 1.0f) << how << ": " << Menus::MenuName(screen) << " is not drawn";
        EXPECT_TRUE(group->Interactable()) << how << ": " << Menus::MenuName(screen) << " takes no clicks";
      }
    }
    for (int v = 1; v < Menus::c_MenuCount; ++v) {
      const auto other = static_cast<e_Menu>(v);
      engine::GameObject* obj = other == screen ? nullptr : Menus::GetMenuObj(other);
      EXPECT_FALSE(obj && Drawn(*obj)) << how << ": " << Menus::MenuName(other) << " is drawn with "
                                        << Menus::MenuName(screen);
    }
  }
  // Opens each stop's screen and leaves it, once by its Back button and once by Escape.
  void Tour(const Stop& stop) {
    {
      const std::string how = Menus::MenuName(stop.from) + " " + stop.button;
      ASSERT_NO_FATAL_FAILURE(Press(stop.from, stop.button)) << how;
      ExpectAlone(stop.opens, how);
      ASSERT_NO_FATAL_FAILURE(Press(stop.opens, stop.back)) << how;
      if (stop.backToPlay) {
        EXPECT_EQ(Menus::CurrentMenu, e_Menu::none) << how << ", then " << stop.back;
        EXPECT_GT(engine::Time::TimeScale(), 0.0f) << how << ", then " << stop.back << ": the game runs on";
        Escape();
      }
      ExpectAlone(stop.from, how + ", then " + stop.back);
      ASSERT_NO_FATAL_FAILURE(Press(stop.from, stop.button)) << how;
      // In combat Escape is the pause key: from any screen it goes to the pause menu.
      const e_Menu escapeTo = GameState::State() == e_GameState::InCombat ? e_Menu::Game : stop.from;
      Escape();
      ExpectAlone(escapeTo, how + ", then Escape");
      if (escapeTo != stop.from) {
        ASSERT_NO_FATAL_FAILURE(GoTo(stop.from));
      }
      ASSERT_FALSE(HasFailure()) << how;
    }
  }
  // Each stop in turn, reached from the main menu (the pause menu in a game) as a player gets
  // there; the calibration screen's button shows only once the gyroscope is chosen.
  void TourAll(const std::vector<Stop>& stops) {
    for (const Stop& stop : stops) {
      ASSERT_NO_FATAL_FAILURE(GoTo(stop.from));
      if (stop.opens == e_Menu::GyroCalibration) {
        ASSERT_NO_FATAL_FAILURE(ChooseGyroAiming());
      }
      ASSERT_NO_FATAL_FAILURE(Tour(stop)) << Menus::MenuName(stop.from) << " " << stop.button;
    }
  }
  // From the main menu (the pause menu in a game) down to `screen` by the buttons a player takes.
  void GoTo(e_Menu screen) {
    const bool inGame = GameState::State() == e_GameState::InCombat;
    const e_Menu home = inGame ? e_Menu::Game : e_Menu::Main;
    for (int climb = 0; climb < 8 && Menus::CurrentMenu != home; ++climb) Escape();
    ASSERT_TRUE(Menus::IsShowing(home)) << Menus::MenuName(Menus::CurrentMenu) << " cannot be left";
    const char* settings = inGame ? "Panel/Content/Button_Settings" : "Panel/Content/Row/Button_Settings";
    std::vector<std::pair<e_Menu, const char*>> route;
    switch (screen) {
      case e_Menu::Play: route = {{home, "Panel/Content/Button_play"}}; break;
      case e_Menu::Shop: route = {{home, "Panel/Content/Button_Shop"}}; break;
      case e_Menu::About: route = {{home, "Panel/Content/Row/Button_About"}}; break;
      case e_Menu::Settings: route = {{home, settings}}; break;
      case e_Menu::Controls: route = {{home, settings}, {e_Menu::Settings, "Panel/Content/Button_Controls"}}; break;
      case e_Menu::PracticeMode: route = {{home, "Panel/Content/Button_PracticeMode"}}; break;
      default: break;
    }
    for (const auto& [from, button] : route) ASSERT_NO_FATAL_FAILURE(Press(from, button));
    ExpectAlone(screen, "on the way to " + Menus::MenuName(screen));
  }
  // Picks the gyroscope in the controls screen's list of input modes, as the player does; the
  // calibration button shows only for it.
  void ChooseGyroAiming() {
    ASSERT_TRUE(Menus::IsShowing(e_Menu::Controls));
    engine::GameObject* modes = Menus::FindObject(e_Menu::Controls, "ddl_InputMode");
    auto* list = modes ? modes->GetComponent<engine::Dropdown>() : nullptr;
    ASSERT_NE(list, nullptr);
    const std::string gyro = TermCatalog::Translate("SettingsMenu/InputGyro");
    int index = -1;
    for (std::size_t i = 0; i < list->Options().size(); ++i) {
      if (list->Options()[i].text == gyro) index = static_cast<int>(i);
    }
    ASSERT_GE(index, 0) << "no gyroscope among the input modes";
    list->SetValue(index);
    Step(12);
    ASSERT_EQ(InputMode::Mode(), e_inputMode::Gyro);
  }
  void ExpectNothingMissingOrWrong(const test::LogCapture& log) {
    EXPECT_TRUE(StandIns::Calls().empty()) << StandIns::Calls().front();
    for (const std::string& message : log.Messages()) {
      EXPECT_EQ(message.find("not part of this build yet"), std::string::npos) << message;
    }
    for (const std::string& message : m_errors.Messages()) ADD_FAILURE() << message;
  }

  test::LogCapture m_errors{engine::LogType::Error};
  std::vector<std::string> m_urls;
};

// Settings and what it leads to, the same from both menus.
std::vector<Stop> SettingsStops(e_Menu from, const char* settingsButton) {
  return {
      {from, settingsButton, e_Menu::Settings, "Panel/Content/Button_Back"},
      {e_Menu::Settings, "Panel/Content/Button_Controls", e_Menu::Controls, "Panel/Content/Button_Back"},
      {e_Menu::Controls, "Panel/Content/btn_GyroCalibration", e_Menu::GyroCalibration,
       "Canvas_GyroCalibration/Panel/Content/Button_Done"},
  };
}

TEST_F(MenuTourGameTest, EveryMainMenuButtonLeadsToItsScreenAndBack) {
  test::LogCapture log(engine::LogType::Warning);
  // Too few bonds for a blitz: its button leads to the bond screen (a blitz itself is a long flow).
  if (Player::Coins() > 9) {
    ASSERT_TRUE(Player::SpendCoins(Player::Coins() - 9));
  }
  // Outside the tournament edition there is no competitive entry to press.
  ASSERT_NE(Under(e_Menu::Main, "Panel/Content/Button_playCompetitive"), nullptr);
  EXPECT_FALSE(Under(e_Menu::Main, "Panel/Content/Button_playCompetitive")->ActiveInHierarchy());
  std::vector<Stop> stops = {
      {e_Menu::Main, "Panel/Content/Button_play", e_Menu::Play, "Panel/Content/Button_Back"},
      {e_Menu::Play, "Panel/Content/Button_Arcade_Row/Button_Arcade", e_Menu::Difficulty, "Panel/Content/Button_Back"},
      {e_Menu::Play, "Panel/Content/Button_Arcade_Row/Help", e_Menu::Notification, "Panel/Button_Close"},
      {e_Menu::Play, "Panel/Content/Button_Campaign_Row/Help", e_Menu::Notification, "Panel/Button_Close"},
      {e_Menu::Play, "Panel/Content/Button_Blitz_Row/Help", e_Menu::Notification, "Panel/Button_Close"},
      {e_Menu::Play, "Panel/Content/Button_Practice_Row/Help", e_Menu::Notification, "Panel/Button_Close"},
      {e_Menu::Play, "Panel/Content/Button_Blitz_Row/Button_Blitz", e_Menu::BuyBonds, "Panel/Button_Back"},
      {e_Menu::Main, "Panel/Content/Button_Shop", e_Menu::Shop, "Panel/Content/Button_Back"},
      {e_Menu::Shop, "Panel/Content/Button_WarBonds", e_Menu::BuyBonds, "Panel/Button_Back"},
      {e_Menu::Main, "Panel/Content/Button_HighScores", e_Menu::HighScores, "Panel/Button_Back"},
      {e_Menu::Main, "Panel/Content/Row/Button_Help", e_Menu::Notification, "Panel/Button_Close"},
      {e_Menu::Main, "Panel/Content/Row/Button_About", e_Menu::About, "Panel/Content/Button_Back"},
      {e_Menu::About, "Panel/Content/text_Version", e_Menu::Notification, "Panel/Button_Close"},
      {e_Menu::About, "Panel/Content/Button_PatchNotes", e_Menu::Notification, "Panel/Button_Close"},
  };
  for (const Stop& stop : SettingsStops(e_Menu::Main, "Panel/Content/Row/Button_Settings")) stops.push_back(stop);
  stops.push_back({e_Menu::Settings, "btn_DeleteSaves", e_Menu::YesNoDialog, "Panel/Buttons/Button_no"});
  ASSERT_NO_FATAL_FAILURE(TourAll(stops));

  // The settings' debug button shows and hides the debug overlay, and says which it will do.
  ASSERT_NO_FATAL_FAILURE(GoTo(e_Menu::Settings));
  for (bool shown : {!GUIDebug::DisplayDebug(), GUIDebug::DisplayDebug()}) {
    ASSERT_NO_FATAL_FAILURE(Press(e_Menu::Settings, "btn_ShowDebug"));
    EXPECT_EQ(GUIDebug::DisplayDebug(), shown);
    auto* label = Under(e_Menu::Settings, "btn_ShowDebug/Text");
    ASSERT_NE(label, nullptr);
    EXPECT_EQ(label->GetComponent<engine::Text>()->GetText(),
              TermCatalog::Translate(shown ? "SettingsMenu/HideDebug" : "SettingsMenu/ShowDebug"));
    ExpectAlone(e_Menu::Settings, "the debug button");
  }

  // The about screen's links are handed to the system's browser and mail program.
  ASSERT_NO_FATAL_FAILURE(GoTo(e_Menu::About));
  for (const char* link : {"Panel/Content/Button_Logo", "Panel/Content/Button_Feedback"}) {
    ASSERT_NO_FATAL_FAILURE(Press(e_Menu::About, link));
    ExpectAlone(e_Menu::About, link);
  }
  ASSERT_EQ(m_urls.size(), 2u);
  EXPECT_EQ(m_urls[0].rfind("https://", 0), 0u) << m_urls[0];
  EXPECT_EQ(m_urls[1].rfind("mailto:", 0), 0u) << m_urls[1];
  ASSERT_NO_FATAL_FAILURE(GoTo(e_Menu::Main));

  // The gallery is a stage of its own, with no screen over it; Close and Escape end it.
  PlaneID* gallery = PlaneID::Instance();
  ASSERT_NE(gallery, nullptr);
  for (bool byEscape : {false, true}) {
    ASSERT_NO_FATAL_FAILURE(Press(e_Menu::Main, "Panel/Content/Button_PlaneID"));
    EXPECT_TRUE(gallery->IsOpen());
    EXPECT_EQ(Menus::CurrentMenu, e_Menu::none);
    if (byEscape) {
      Escape();
    } else {
      engine::Transform* close = gallery->GetTransform().Find("Canvas_PlaneID/Button_Close");
      ASSERT_NE(close, nullptr);
      close->GetGameObject().GetComponent<engine::Button>()->Press();
      Step(12);
    }
    EXPECT_FALSE(gallery->IsOpen());
    ExpectAlone(e_Menu::Main, byEscape ? "gallery, then Escape" : "gallery, then Close");
  }

  // Escape on the main menu asks before it quits; No keeps the game running.
  Escape();
  ExpectAlone(e_Menu::YesNoDialog, "Escape on the main menu");
  ASSERT_NO_FATAL_FAILURE(Press(e_Menu::YesNoDialog, "Panel/Buttons/Button_no"));
  ExpectAlone(e_Menu::Main, "No to quitting");
  EXPECT_FALSE(engine::Application::IsQuitting());

  // The tutorial starts its own game; Exit ends the program.
  ASSERT_NO_FATAL_FAILURE(Press(e_Menu::Main, "Panel/Content/Button_tutorial"));
  EXPECT_EQ(GameSettings::GameMode, e_GameMode::Tutorial);
  EXPECT_EQ(GameState::State(), e_GameState::Tutorial);
  EXPECT_FALSE(Menus::IsShowing(e_Menu::Main));
  ExpectNothingMissingOrWrong(log);
}

TEST_F(MenuTourGameTest, TheMainMenuExitEndsTheProgram) {
  ASSERT_NO_FATAL_FAILURE(Press(e_Menu::Main, "Panel/Content/Row/Button_Exit"));
  EXPECT_TRUE(engine::Application::IsQuitting());
  for (const std::string& message : m_errors.Messages()) ADD_FAILURE() << message;
}

TEST_F(MenuTourGameTest, EveryPauseMenuButtonOfAnArcadeGameLeadsToItsScreenAndBackToTheGame) {
  test::LogCapture log(engine::LogType::Warning);
  ASSERT_NO_FATAL_FAILURE(Press(e_Menu::Main, "Panel/Content/Button_play"));
  ASSERT_NO_FATAL_FAILURE(Press(e_Menu::Play, "Panel/Content/Button_Arcade_Row/Button_Arcade"));
  ASSERT_NO_FATAL_FAILURE(Press(e_Menu::Difficulty, "Panel/Content/Button_1"));
  ASSERT_TRUE(StepUntil([] { return GameState::State() == e_GameState::InCombat; }, 3000))
      << GameState::StateName(GameState::State());
  ASSERT_EQ(GameSettings::GameMode, e_GameMode::Arcade);

  Escape();
  ExpectAlone(e_Menu::Game, "Escape in combat");
  EXPECT_EQ(engine::Time::TimeScale(), 0.0f) << "the game waits behind the pause menu";
  // Replays are for campaigns, practice settings and the power-up shop for practice games.
  for (const char* hidden : {"Panel/Content/Button_Replay", "Panel/Content/Button_PracticeMode",
                             "Panel/Content/Button_Powerups"}) {
    engine::GameObject* button = Under(e_Menu::Game, hidden);
    ASSERT_NE(button, nullptr) << hidden;
    EXPECT_FALSE(button->ActiveInHierarchy()) << hidden;
  }

  std::vector<Stop> stops = SettingsStops(e_Menu::Game, "Panel/Content/Button_Settings");
  stops.push_back({e_Menu::Game, "Panel/Content/Button_Help", e_Menu::Notification, "Panel/Button_Close"});
  ASSERT_NO_FATAL_FAILURE(TourAll(stops));
  ASSERT_NO_FATAL_FAILURE(GoTo(e_Menu::Settings));
  engine::GameObject* deleteSaves = Under(e_Menu::Settings, "btn_DeleteSaves");
  ASSERT_NE(deleteSaves, nullptr);
  EXPECT_FALSE(deleteSaves->ActiveInHierarchy()) << "no deleting the saves from within a game";
  ASSERT_NO_FATAL_FAILURE(Press(e_Menu::Settings, "Panel/Content/Button_Back"));
  ExpectAlone(e_Menu::Game, "Back from the settings");
  EXPECT_EQ(engine::Time::TimeScale(), 0.0f) << "the screens of the pause menu keep the game paused";

  // Resume and Escape both go back to the game, which runs on.
  ASSERT_NO_FATAL_FAILURE(Press(e_Menu::Game, "Panel/Content/Button_Resume"));
  EXPECT_EQ(Menus::CurrentMenu, e_Menu::none);
  EXPECT_GT(engine::Time::TimeScale(), 0.0f);
  EXPECT_EQ(GameState::State(), e_GameState::InCombat);
  Escape();
  ExpectAlone(e_Menu::Game, "Escape after resuming");
  Escape();
  EXPECT_EQ(Menus::CurrentMenu, e_Menu::none);
  EXPECT_GT(engine::Time::TimeScale(), 0.0f);

  // Quit ends the game and returns to the main menu.
  Escape();
  ASSERT_NO_FATAL_FAILURE(Press(e_Menu::Game, "Panel/Content/Button_Quit"));
  ASSERT_TRUE(StepUntil([] { return Menus::IsShowing(e_Menu::Main); }, 600)) << GameState::StateName(GameState::State());
  Step(12);
  ExpectAlone(e_Menu::Main, "Quit");
  EXPECT_FALSE(GameState::InGame());
  ExpectNothingMissingOrWrong(log);
}

// The pause menu's buttons of the other modes: a game started from the mode screen, and each of
// its own buttons to its screen and back.
struct ModePause {
  const char* name;
  const char* playButton;
  e_GameMode mode;
  std::vector<Stop> stops;
};

class MenuTourModeTest : public MenuTourGameTest, public ::testing::WithParamInterface<ModePause> {};

TEST_P(MenuTourModeTest, ThePauseMenuButtonsOfTheModeLeadToTheirScreensAndBack) {
  test::LogCapture log(engine::LogType::Warning);
  ASSERT_NO_FATAL_FAILURE(Press(e_Menu::Main, "Panel/Content/Button_play"));
  ASSERT_NO_FATAL_FAILURE(Press(e_Menu::Play, GetParam().playButton));
  ASSERT_EQ(GameSettings::GameMode, GetParam().mode);
  ASSERT_TRUE(StepUntil([] { return GameState::State() == e_GameState::InCombat && Menus::CurrentMenu == e_Menu::none; },
                        3000))
      << GameState::StateName(GameState::State()) << " under " << Menus::MenuName(Menus::CurrentMenu);
  Escape();
  ExpectAlone(e_Menu::Game, "Escape in combat");
  ASSERT_NO_FATAL_FAILURE(TourAll(GetParam().stops));
  ASSERT_NO_FATAL_FAILURE(GoTo(e_Menu::Game));
  EXPECT_EQ(engine::Time::TimeScale(), 0.0f) << "the screens of the pause menu keep the game paused";
  ASSERT_NO_FATAL_FAILURE(Press(e_Menu::Game, "Panel/Content/Button_Quit"));
  ASSERT_TRUE(StepUntil([] { return Menus::IsShowing(e_Menu::Main); }, 600)) << GameState::StateName(GameState::State());
  ExpectNothingMissingOrWrong(log);
}

INSTANTIATE_TEST_SUITE_P(
    Modes, MenuTourModeTest,
    ::testing::Values(
        ModePause{"Practice",
                  "Panel/Content/Button_Practice_Row/Button_Practice",
                  e_GameMode::Practice,
                  {{e_Menu::Game, "Panel/Content/Button_PracticeMode", e_Menu::PracticeMode, "Panel/Content/Button_Back"},
                   {e_Menu::PracticeMode, "Panel/Content/Button_SelectPlanes", e_Menu::SelectPlanes, "Button_Back"},
                   {e_Menu::PracticeMode, "Panel/Content/Button_SelectWorld", e_Menu::SelectWorld, "Button_Back"},
                   // The power-up shop tops up the stock and goes straight back to the practice.
                   {e_Menu::Game, "Panel/Content/Button_Powerups", e_Menu::PreWave, "Button_Ready", true}}},
        ModePause{"Campaign",
                  "Panel/Content/Button_Campaign_Row/Button_Campaign",
                  e_GameMode::Campaign,
                  {{e_Menu::Game, "Panel/Content/Button_Replay", e_Menu::ReplayWave, "Panel/Content/Button_Back"}}}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
