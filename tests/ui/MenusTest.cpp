// The screen manager: which screen Back returns to (the quit question on Main, the fall-back to
// Game or Main, a fixed back screen, screens that never become the previous one), Escape
// toggling the pause menu only in combat, a screen value without a screen, a screen switched
// off at the first frame, the screen clock while paused, the silent and notifying setters, and
// the sounds of buttons, screens and toasts.
#include <gtest/gtest.h>

#include "ScreensFixture.h"
#include <set>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/SpawnPool.h"
#include "engine/core/Template.h"
#include "engine/core/Time.h"
#include "engine/ui/Dropdown.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Toggle.h"
#include "ui/MenuGame.h"
#include "ui/MenuMain.h"
#include "ui/MenuYesNoDialog.h"
#include "ui/ToastMessage.h"
#include "ui/TermCatalog.h"

namespace {

using e_Menu = Menus::e_Menu;

class MenusTest : public test::ScreensTest {
 protected:
  MenusTest() {
    AddManager();
    AddScreen<MenuMain>(e_Menu::Main);
    settings = AddScreen(e_Menu::Settings);
    AddScreen(e_Menu::Play);
    AddScreen(e_Menu::Difficulty);
    AddScreen(e_Menu::Shop);
    AddScreen<MenuGame>(e_Menu::Game);
    dialog = AddScreen<MenuYesNoDialog>(e_Menu::YesNoDialog);
    question = Label(dialog->GetGameObject(), "Text");
    Label(*Child(dialog->GetGameObject(), "Button_yes"), "Text");
    Label(*Child(dialog->GetGameObject(), "Button_no"), "Text");
    // Switched off before the manager's first frame: still one of the game's screens.
    settings->GetGameObject().SetActive(false);
    Step();
  }
  static void InGame(bool inGame) {
    GameState::Instance()->m_gameState = inGame ? e_GameState::InCombat : e_GameState::MainMenu;
  }
  static float Alpha(e_Menu menu) { return Menus::GetMenuObj(menu)->GetComponent<engine::CanvasGroup>()->Alpha(); }

  Menu* settings = nullptr;
  MenuYesNoDialog* dialog = nullptr;
  engine::Text* question = nullptr;
};

TEST_F(MenusTest, BackOnMainAsksToQuitAndAnyAnswerButYesReopensMain) {
  MenuMain::Show();
  Menus::Back();
  Step();
  ASSERT_EQ(Menus::CurrentMenu, e_Menu::YesNoDialog);
  EXPECT_EQ(question->GetText(), TermCatalog::Translate("MainMenu/QuitConfirm"));
  dialog->NoClicked();
  Step(3);
  EXPECT_EQ(Menus::CurrentMenu, e_Menu::Main);
  EXPECT_FALSE(engine::Application::IsQuitting());
}

TEST_F(MenusTest, BackWithoutAUsablePreviousScreenFallsBackToGameInAGameElseMain) {
  struct Case {
    const char* what;
    bool inGame;
    void (*open)();
    e_Menu expected;
  };
  const Case cases[] = {
      {"nothing before, menus", false, [] { Menus::ShowMenu(e_Menu::Settings); }, e_Menu::Main},
      {"nothing before, in a game", true, [] { Menus::ShowMenu(e_Menu::Settings); }, e_Menu::Game},
      // Opening the open screen again makes it its own previous screen.
      {"reopened, menus", false,
       [] {
         Menus::ShowMenu(e_Menu::Play);
         Menus::ShowMenu(e_Menu::Settings);
         Menus::ShowMenu(e_Menu::Settings);
       },
       e_Menu::Main},
      {"reopened, in a game", true,
       [] {
         Menus::ShowMenu(e_Menu::Play);
         Menus::ShowMenu(e_Menu::Settings);
         Menus::ShowMenu(e_Menu::Settings);
       },
       e_Menu::Game},
  };
  for (const Case& c : cases) {
    Menus::HideAllMenus();
    Menus::PreviousMenu = e_Menu::none;
    InGame(c.inGame);
    c.open();
    Menus::Back();
    EXPECT_EQ(Menus::CurrentMenu, c.expected) << c.what;
  }
  InGame(false);
}

TEST_F(MenusTest, BackReturnsToTheScreenLeftOrToAFixedBackScreen) {
  MenuMain::Show();
  Menus::ShowMenu(e_Menu::Settings);
  Menus::Back();
  EXPECT_EQ(Menus::CurrentMenu, e_Menu::Main);

  // A back screen set on the screen wins over the one that opened it.
  Menus::GetMenu(e_Menu::Shop)->BackMenu = e_Menu::Play;
  Menus::ShowMenu(e_Menu::Shop);
  Menus::Back();
  EXPECT_EQ(Menus::CurrentMenu, e_Menu::Play);

  // A screen that does not allow back is stepped over.
  settings->m_allowBack = false;
  MenuMain::Show();
  Menus::ShowMenu(e_Menu::Settings);
  Menus::ShowMenu(e_Menu::Difficulty);
  Menus::Back();
  EXPECT_EQ(Menus::CurrentMenu, e_Menu::Main);
}

TEST_F(MenusTest, EscapeTogglesThePauseMenuInCombatOnly) {
  InGame(true);
  m_input->TapKey("Escape");
  Step(3);
  EXPECT_EQ(Menus::CurrentMenu, e_Menu::Game);
  EXPECT_TRUE(GameState::Paused());
  m_input->TapKey("Escape");
  Step(3);
  EXPECT_EQ(Menus::CurrentMenu, e_Menu::none);
  EXPECT_FALSE(GameState::Paused());

  GameState::Instance()->m_gameState = e_GameState::GameOver;
  m_input->TapKey("Escape");
  Step(3);
  EXPECT_EQ(Menus::CurrentMenu, e_Menu::none);
  EXPECT_FALSE(GameState::Paused());
}

TEST_F(MenusTest, AValueWithoutAScreenLeavesTheOpenScreenAsItWas) {
  MenuMain::Show();
  test::LogCapture log(engine::LogType::Error);
  Menus::ShowMenu(e_Menu::About);
  EXPECT_TRUE(log.Contains("No obj found for menu About"));
  EXPECT_EQ(Menus::CurrentMenu, e_Menu::Main);
  EXPECT_FLOAT_EQ(Alpha(e_Menu::Main), 1.0f);
  EXPECT_TRUE(Menus::GetMenuObj(e_Menu::Main)->GetComponent<engine::CanvasGroup>()->Interactable());
}

TEST_F(MenusTest, AScreenSwitchedOffAtTheFirstFrameOpensAndOnlyItIsShown) {
  MenuMain::Show();
  Menus::ShowMenu(e_Menu::Settings);
  EXPECT_EQ(Menus::CurrentMenu, e_Menu::Settings);
  EXPECT_TRUE(settings->GetGameObject().ActiveSelf());
  EXPECT_FLOAT_EQ(Alpha(e_Menu::Settings), 1.0f);
  EXPECT_FLOAT_EQ(Alpha(e_Menu::Main), 0.0f);
  EXPECT_EQ(Menus::PreviousMenu, e_Menu::Main);
}

TEST_F(MenusTest, TheScreenClockStandsStillWhileThePauseLasts) {
  MenuMain::Show();
  Step(10);
  const float open = Menus::CurrentMenuTime;
  EXPECT_NEAR(open, 0.2f, 0.03f);
  GameState::Pause();
  Step(10);
  EXPECT_FLOAT_EQ(Menus::CurrentMenuTime, open);
  GameState::Unpause();
  Step(5);
  EXPECT_GT(Menus::CurrentMenuTime, open);
}

TEST_F(MenusTest, ToggleAndDropDownSettersAreSilentTheSliderSetterIsHeard) {
  engine::GameObject& screen = settings->GetGameObject();
  auto* toggle = Child(screen, "tgl_Tips")->AddComponent<engine::Toggle>();
  auto* dropdown = Child(screen, "ddl_Quality")->AddComponent<engine::Dropdown>();
  dropdown->SetOptions({"Low", "Medium", "High"});
  engine::GameObject* row = Child(screen, "Row");
  auto* slider = Child(*row, "sld_Volume")->AddComponent<engine::Slider>();
  int heard = 0;
  toggle->OnValueChanged().AddListener([&](bool) { ++heard; });
  dropdown->OnValueChanged().AddListener([&](int) { ++heard; });
  slider->OnValueChanged().AddListener([&](float) { ++heard; });

  Menus::SetCheckboxState(e_Menu::Settings, "tgl_Tips", true);
  Menus::SetDropDownValue(e_Menu::Settings, "ddl_Quality", 2);
  EXPECT_TRUE(toggle->IsOn());
  EXPECT_EQ(dropdown->Value(), 2);
  EXPECT_EQ(heard, 0);

  // The slider is found by its path below the screen, not by a deep search.
  Menus::SetSliderValue(e_Menu::Settings, "sld_Volume", 0.5f);
  EXPECT_EQ(heard, 0);
  Menus::SetSliderValue(e_Menu::Settings, "Row/sld_Volume", 0.5f);
  EXPECT_FLOAT_EQ(slider->Value(), 0.5f);
  EXPECT_EQ(heard, 1);

  test::LogCapture log(engine::LogType::Error);
  Menus::SetCheckboxState(e_Menu::Settings, "tgl_Missing", true);
  EXPECT_TRUE(log.Contains("Menus.FindObject: No child object found named tgl_Missing"));
  EXPECT_TRUE(log.Contains("SetCheckboxState: No child object found named tgl_Missing"));
}

// The sounds, from the game's own sound manager: a button "click", a check box
// "TypewriterSingleKey01", the screen that opens "KnifeSlashUp", the one that closes
// "KnifeSlashDown", a toast "WhooshMedium".
class ScreenSoundsTest : public test::ScreensTest {
 protected:
  ScreenSoundsTest() {
    engine::GameObject::Create("Pool_Sounds")->AddComponent<engine::SpawnPool>();
    auto sounds = engine::Resources::Load<engine::Template>("Sounds/SoundManager");
    EXPECT_NE(sounds, nullptr);
    if (sounds) sounds->Instantiate();
    AddManager();
    main = AddScreen<MenuMain>(e_Menu::Main);
    AddScreen(e_Menu::Settings);
    engine::GameObject* toast = Child(*m_canvas, "Toast");
    toast->AddComponent<engine::CanvasGroup>();
    Label(*Child(*toast, "DialogBox"), "MessageText");
    toast->AddComponent<ToastMessage>();
    Step();
  }
  // The clips playing now, in no particular order.
  static std::multiset<std::string> Playing() {
    std::vector<engine::AudioSource*> sources;
    engine::GameObject::FindObjectsOfType(sources);
    std::multiset<std::string> names;
    for (engine::AudioSource* source : sources) {
      if (source->IsPlaying() && source->Clip()) names.insert(source->Clip()->Name());
    }
    return names;
  }
  // What `act` starts playing.
  template <typename F>
  std::multiset<std::string> Heard(F act) {
    Step(60);  // what played before has ended
    const std::multiset<std::string> before = Playing();
    act();
    std::multiset<std::string> after = Playing();
    for (const std::string& name : before) {
      if (auto it = after.find(name); it != after.end()) after.erase(it);
    }
    return after;
  }
  MenuMain* main = nullptr;
};

TEST_F(ScreenSoundsTest, ButtonsCheckBoxesScreensAndToastsPlayTheirSounds) {
  using Names = std::multiset<std::string>;
  EXPECT_EQ(Heard([] { MenuMain::Show(); }), Names{"KnifeSlashUp"});
  // The screen that closes and the one that opens.
  EXPECT_EQ(Heard([] { Menus::ShowMenu(e_Menu::Settings); }), (Names{"KnifeSlashDown", "KnifeSlashUp"}));
  EXPECT_EQ(Heard([this] { main->ButtonClick(); }), Names{"click"});
  EXPECT_EQ(Heard([this] { main->CheckboxClick(); }), Names{"TypewriterSingleKey01"});
  EXPECT_EQ(Heard([] { ToastMessage::Show("Bandits at twelve o'clock!", false); }), Names{"WhooshMedium"});
  EXPECT_EQ(Heard([] { Menus::HideAllMenus(); }), Names{"KnifeSlashDown"});
}

}  // namespace
