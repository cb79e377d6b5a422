// The menu screens as the game ships them (Templates/UI/Canvas_UI): every screen registered with
// the names the code looks up; clicking main → game mode → difficulty starts an arcade game;
// blitz charges 10 war bonds or sends the player to the war-bond screen; an unreadable save
// leads to the delete question; the pause menu's buttons by mode; Back and the keyboard.
#include <gtest/gtest.h>

#include "engine/ui/Selectable.h"

#include <fstream>

#include "ScreensFixture.h"
#include "combat/EnemyPlaneMgr.h"
#include "combat/Player.h"
#include "engine/core/Template.h"
#include "engine/storage/TaggedFile.h"
#include "engine/ui/Button.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Selectable.h"
#include "foundation/SaveGame.h"
#include "ui/MenuGame.h"
#include "ui/MenuMain.h"
#include "ui/MenuPreWave.h"
#include "ui/MenuYesNoDialog.h"
#include "ui/TermCatalog.h"

namespace {

using e_Menu = Menus::e_Menu;
using e_DialogResult = Menus::e_DialogResult;

// GoogleTest builds a new fixture object for each test, so the shipped canvas is loaded afresh
// before every test body. The tests open screens through the static Menus calls, then act as a
// player would, by clicking a button's path below the canvas or tapping keys. They read the
// outcome from static state such as Menus::CurrentMenu, GameSettings::GameMode and the recorded
// game states, so a test that loops over cases has to put that state back itself.
class MenuScreensTest : public test::ScreensTest {
 protected:
  MenuScreensTest() {
    LoadShippedCanvas();
  }
};

TEST_F(MenuScreensTest, EveryScreenIsRegisteredWithTheChildrenTheCodeLooksUp) {
  ASSERT_NE(m_shipped, nullptr);
  const struct {
    e_Menu menu;
    std::vector<const char*> children;
  } screens[] = {
      {e_Menu::Main, {"Button_PlaneID", "Button_tutorial", "Button_playCompetitive"}},
      {e_Menu::Play, {"Competitive", "Button_Arcade", "Button_Campaign", "text_BlitzCost"}},
      {e_Menu::Difficulty, {"Button_1", "Button_2", "Button_3", "Button_4"}},
      {e_Menu::Game, {"Button_Resume", "Button_Quit"}},
      {e_Menu::Shop, {"Button_WarBonds"}},
      {e_Menu::YesNoDialog, {"Text", "Button_yes", "Button_no"}},
      {e_Menu::InfoDialog, {"Text", "Button_OK"}},
      {e_Menu::TextEntryDialog, {"Text", "InputField"}},
      {e_Menu::Notification, {"NotificationTitle", "NotificationText", "Notification Scrollbar Vertical"}},
      {e_Menu::AskShowVideo, {}},
  };
  // A missing screen ends the test, because its children could not be looked up. A missing child
  // only fails its own check, so one run reports them all. AskShowVideo has an empty list and is
  // checked for registration alone.
  for (const auto& s : screens) {
    ASSERT_NE(Menus::GetMenu(s.menu), nullptr) << Menus::MenuName(s.menu);
    for (const char* child : s.children) EXPECT_NE(Menus::FindObject(s.menu, child), nullptr) << child;
  }
  // The box is searched for by name across the scene rather than below one screen, and it may be
  // inactive at this point.
  EXPECT_NE(engine::GameObject::FindIncludingInactive("DialogBox"), nullptr);
  EXPECT_EQ(Menus::CurrentMenu, e_Menu::none);
}

TEST_F(MenuScreensTest, ClickingThroughMainPlayAndDifficultyStartsAnArcadeGame) {
  bool started = false;
  // Subscribed before the first click, so that a start raised while the last click is handled is
  // still caught.
  GameState::OnGameStarted.Subscribe(*m_gameState, [&] { started = true; });
  MenuMain::Show();
  Step();
  EXPECT_FLOAT_EQ(Menus::GetMenuObj(e_Menu::Main)->GetComponent<engine::CanvasGroup>()->Alpha(), 1.0f);
  Click("Menu_Main/Panel/Content/Button_play");
  ASSERT_EQ(Menus::CurrentMenu, e_Menu::Play);
  // The mode is already Arcade on arrival at this screen, before any mode button is pressed.
  EXPECT_EQ(GameSettings::GameMode, e_GameMode::Arcade);
  Click("Menu_Play/Panel/Content/Button_Arcade_Row/Button_Arcade");
  ASSERT_EQ(Menus::CurrentMenu, e_Menu::Difficulty);
  auto* label = Menus::FindObject(e_Menu::Difficulty, "Button_2")->GetTransform().Find("Text");
  // The expected label is put together from the same translated terms, so the check does not
  // depend on the wording of one language.
  EXPECT_EQ(label->GetGameObject().GetComponent<engine::Text>()->GetText(),
            TermCatalog::Translate("Difficulty/NewGame") + " - " + TermCatalog::Translate("Difficulty/2"));
  Click("Menu_Difficulty/Panel/Content/Button_2");
  // This asks whether the state was passed through at some time, since the game may have moved on
  // from it by now.
  EXPECT_TRUE(WasEver(e_GameState::GameStarting));
  EXPECT_TRUE(started);
  EXPECT_EQ(GameSettings::Difficulty(), 2);
  EXPECT_EQ(Menus::CurrentMenu, e_Menu::none);
}

TEST_F(MenuScreensTest, BlitzCostsTenWarBondsOrOpensTheWarBondScreen) {
  struct Case {
    int bonds;
    bool launches;
    int left;
  };
  // The price is 10, and having exactly 10 is enough: 10 - 10 leaves 0 and 25 - 10 leaves 15. With
  // 9 nothing is charged and no match starts.
  for (const Case& c : {Case{10, true, 0}, Case{9, false, 9}, Case{25, true, 15}}) {
    StandIns::Clear();
    // A launch leaves the mode at Blitz. Without this reset the refused round, which follows a
    // launch, would begin in Blitz and could not show that a refusal leaves Arcade in place.
    GameSettings::GameMode = e_GameMode::Arcade;
    Player::Instance();
    // Purchased bonds are zeroed so that the balance checked below comes from the earned ones
    // alone.
    Player::CoinsPurchased(0);
    Player::CoinsEarned(c.bonds);
    Menus::ShowMenu(e_Menu::Play);
    EXPECT_EQ(Menus::FindObject(e_Menu::Play, "text_BlitzCost")->GetComponent<engine::Text>()->GetText(), "10");
    Click("Menu_Play/Panel/Content/Button_Blitz_Row/Button_Blitz");
    // The bonds go when the match really starts, once its values are in (a few frames on).
    Step(5);
    EXPECT_EQ(Player::Coins(), c.left) << c.bonds;
    EXPECT_EQ(WasEver(e_GameState::GameStarting), c.launches) << c.bonds;
    if (c.launches) GameState::QuitGame();
    Step();
    // The history is emptied only after it was checked above. Otherwise the round with 9 bonds
    // would still find GameStarting from the round before and look like a launch.
    m_states.clear();
    // Two truth values are compared: with 9 bonds the war-bond screen must be open, while after a
    // launch it is enough that this screen is not the open one.
    EXPECT_EQ(Menus::CurrentMenu == e_Menu::BuyBonds, !c.launches) << c.bonds;
    EXPECT_EQ(GameSettings::GameMode, c.launches ? e_GameMode::Blitz : e_GameMode::Arcade) << c.bonds;
  }
}

TEST_F(MenuScreensTest, AnUnreadableSaveAsksToDeleteItAndYesStartsANewGame) {
  const std::string path = engine::TaggedFile::PathOf(SaveGame::GetFilename(e_GameMode::Arcade),
                                                      engine::TaggedFile::e_Kind::File, GameSettings::EncryptedSaveSettings);
  // The file is written anew for each answer, so neither round depends on what the other did to
  // it.
  for (e_DialogResult answer : {e_DialogResult::No, e_DialogResult::Yes}) {
    {
      // The inner block closes the stream, which flushes the bytes to disk before the game looks
      // for the file.
      std::ofstream file(path, std::ios::binary | std::ios::trunc);
      file << "not a saved game at all";
    }
    // Confirms that the path built above is the one SaveGame uses, and that existing does not
    // require being readable.
    ASSERT_TRUE(SaveGame::Exists(e_GameMode::Arcade));
    Menus::ShowMenu(e_Menu::Play);
    Menus::SetText(e_Menu::Play, "", "text_BlitzCost");
    // Init is run by hand with the file in place. The label must then offer to continue, although
    // the content cannot be loaded; the trouble only comes to light when the button is clicked.
    Menus::GetMenu(e_Menu::Play)->Init();
    const std::string arcade = Menus::FindObject(e_Menu::Play, "Button_Arcade")->GetTransform().Find("Text")
                                   ->GetGameObject().GetComponent<engine::Text>()->GetText();
    EXPECT_EQ(arcade, TermCatalog::Translate("GameSelect/Continue") + " " + TermCatalog::Translate("GameMode/Arcade"));
    Click("Menu_Play/Panel/Content/Button_Arcade_Row/Button_Arcade");
    Step();
    ASSERT_EQ(Menus::CurrentMenu, e_Menu::YesNoDialog);
    EXPECT_EQ(Menus::FindObject(e_Menu::YesNoDialog, "Text")->GetComponent<engine::Text>()->GetText(),
              TermCatalog::Translate("MainMenu/LoadError"));
    Click(answer == e_DialogResult::Yes ? "Dialog_YesNo/Panel/Buttons/Button_yes" : "Dialog_YesNo/Panel/Buttons/Button_no");
    // The question is a routine that waits for its answer, so the follow-up screen appears some
    // frames after the click.
    Step(3);
    if (answer == e_DialogResult::No) {
      EXPECT_EQ(Menus::CurrentMenu, e_Menu::Main);
      EXPECT_TRUE(SaveGame::Exists(e_GameMode::Arcade));  // declining keeps the file
    } else {
      EXPECT_EQ(Menus::CurrentMenu, e_Menu::Difficulty);
      EXPECT_FALSE(SaveGame::Exists(e_GameMode::Arcade));
    }
  }
}

TEST_F(MenuScreensTest, ThePauseMenuShowsPracticeAndPowerUpsInPracticeAndReplayInCampaign) {
  const struct {
    e_GameMode mode;
    bool practice, replay;
  } cases[] = {{e_GameMode::Practice, true, false}, {e_GameMode::Campaign, false, true}, {e_GameMode::Arcade, false, false}};
  for (const auto& c : cases) {
    // The mode has to be set before Show, which is when the buttons are switched on or off for it.
    GameSettings::GameMode = c.mode;
    MenuGame::Show();
    EXPECT_TRUE(GameState::Paused());
    // ActiveSelf reads the button's own switch, whatever the state of its parents.
    EXPECT_EQ(Menus::FindObject(e_Menu::Game, "Button_PracticeMode")->ActiveSelf(), c.practice);
    EXPECT_EQ(Menus::FindObject(e_Menu::Game, "Button_Powerups")->ActiveSelf(), c.practice);
    EXPECT_EQ(Menus::FindObject(e_Menu::Game, "Button_Replay")->ActiveSelf(), c.replay);
    Click("Menu_Game/Panel/Content/Button_Resume");
    EXPECT_FALSE(GameState::Paused());
    EXPECT_EQ(Menus::CurrentMenu, e_Menu::none);
  }
}

TEST_F(MenuScreensTest, EscapeGoesBackOutsideCombatAndTheKeyboardStartsOnTheFirstButton) {
  MenuMain::Show();
  Click("Menu_Main/Panel/Content/Button_play");
  ASSERT_EQ(Menus::CurrentMenu, e_Menu::Play);
  engine::EventSystem* events = engine::EventSystem::Current();
  ASSERT_NE(events, nullptr);
  EXPECT_EQ(events->FirstSelectedGameObject(), Menus::FindObject(e_Menu::Play, "Button_Arcade"));
  m_input->TapKey("Escape");
  Step(2);
  EXPECT_EQ(Menus::CurrentMenu, e_Menu::Main);
  // On Main, back asks to quit; Escape on the question answers no and Main comes back.
  m_input->TapKey("Escape");
  Step(2);
  ASSERT_EQ(Menus::CurrentMenu, e_Menu::YesNoDialog);
  m_input->TapKey("Escape");
  Step(3);
  EXPECT_EQ(Menus::CurrentMenu, e_Menu::Main);
  EXPECT_EQ(MenuYesNoDialog::Result, e_DialogResult::No);
}

// The query is taken by value so that the text lives in the coroutine's frame while it is
// suspended; a reference to the caller's temporary string would dangle. No other argument is
// passed, so the dialog opens with its default focus.
engine::Routine AskPlainly(std::string query) { co_await MenuYesNoDialog::QueryUser(std::move(query)); }

// Return pressed by habit on the quit question quit the game: a question whose Yes cannot be
// undone (quitting, deleting an unreadable save) opens with the focus on No, and Return keeps
// things as they are. Questions that lose nothing still start on Yes.
TEST_F(MenuScreensTest, QuestionsWhoseYesCannotBeUndoneOpenWithTheFocusOnNo) {
  engine::EventSystem* events = engine::EventSystem::Current();
  ASSERT_NE(events, nullptr);
  engine::GameObject* yes = Menus::FindObject(e_Menu::YesNoDialog, "Button_yes");
  engine::GameObject* no = Menus::FindObject(e_Menu::YesNoDialog, "Button_no");
  // Needed for the focus checks below: if the button were missing, a null selection would compare
  // equal to it and they would pass for nothing.
  ASSERT_NE(no, nullptr);

  MenuMain::Show();
  Step();
  m_input->TapKey("Escape");
  Step(2);
  ASSERT_EQ(Menus::CurrentMenu, e_Menu::YesNoDialog);
  EXPECT_EQ(events->CurrentSelectedGameObject(), no) << "the quit question";
  m_input->TapKey("Return");
  Step(3);
  EXPECT_EQ(MenuYesNoDialog::Result, e_DialogResult::No);
  EXPECT_EQ(Menus::CurrentMenu, e_Menu::Main);
  EXPECT_FALSE(engine::Application::IsQuitting());

  const std::string path = engine::TaggedFile::PathOf(SaveGame::GetFilename(e_GameMode::Arcade),
                                                      engine::TaggedFile::e_Kind::File, GameSettings::EncryptedSaveSettings);
  {
    std::ofstream file(path, std::ios::binary | std::ios::trunc);
    file << "not a saved game at all";
  }
  Menus::ShowMenu(e_Menu::Play);
  Menus::SetText(e_Menu::Play, "", "text_BlitzCost");
  Menus::GetMenu(e_Menu::Play)->Init();
  Click("Menu_Play/Panel/Content/Button_Arcade_Row/Button_Arcade");
  Step();
  ASSERT_EQ(Menus::CurrentMenu, e_Menu::YesNoDialog);
  EXPECT_EQ(events->CurrentSelectedGameObject(), no) << "deleting the unreadable save";
  m_input->TapKey("Return");
  Step(3);
  EXPECT_TRUE(SaveGame::Exists(e_GameMode::Arcade)) << "Return kept the file";

  // The counterpart to the two questions above: posting a score loses nothing, so the same key
  // press must now give Yes.
  Menus::Instance()->StartRoutine(AskPlainly(TermCatalog::Translate("HighScores/PostScore")));
  Step(2);
  ASSERT_EQ(Menus::CurrentMenu, e_Menu::YesNoDialog);
  EXPECT_EQ(events->CurrentSelectedGameObject(), yes) << "posting a score";
  m_input->TapKey("Return");
  Step(3);
  EXPECT_EQ(MenuYesNoDialog::Result, e_DialogResult::Yes);
}

// Nothing had the focus when a screen opened, and the tint that marked it vanished on the blue
// buttons: the first control is focused at once and ringed, the ring follows the focus, and a
// hidden screen keeps none.
TEST_F(MenuScreensTest, TheFirstControlOfAnOpenedScreenHasTheFocusAndARingMarksIt) {
  engine::EventSystem* events = engine::EventSystem::Current();
  ASSERT_NE(events, nullptr);
  // Returns false for a null control, and for one without a Selectable or a ring. A false result
  // therefore means "ring hidden" only for a control whose ring was seen before, as with play
  // below.
  auto ringShown = [](engine::GameObject* control) {
    auto* selectable = control ? control->GetComponent<engine::Selectable>() : nullptr;
    return selectable && selectable->FocusRing() && selectable->FocusRing()->ActiveInHierarchy();
  };
  MenuMain::Show();
  Step();
  engine::GameObject* play = Menus::FindObject(e_Menu::Main, "Button_play");
  ASSERT_NE(play, nullptr);
  EXPECT_EQ(events->CurrentSelectedGameObject(), play);
  EXPECT_TRUE(ringShown(play));

  // Tab moves the focus and the ring with it; Return presses what is focused.
  m_input->TapKey("Tab");
  Step();
  engine::GameObject* next = events->CurrentSelectedGameObject();
  ASSERT_NE(next, nullptr);
  // Only a change of focus is required, so the test does not fix which control comes next in the
  // layout.
  EXPECT_NE(next, play);
  EXPECT_TRUE(ringShown(next));
  EXPECT_FALSE(ringShown(play));
  // The focus is put back by hand, so that Return presses the play button and not the control Tab
  // reached.
  events->SetSelectedGameObject(play);
  m_input->TapKey("Return");
  Step(2);
  ASSERT_EQ(Menus::CurrentMenu, e_Menu::Play);
  EXPECT_EQ(events->CurrentSelectedGameObject(), Menus::FindObject(e_Menu::Play, "Button_Arcade"));
  EXPECT_TRUE(ringShown(events->CurrentSelectedGameObject()));

  Menus::HideAllMenus();
  // Checked without stepping a frame: hiding the screens must drop the focus at once.
  EXPECT_EQ(events->CurrentSelectedGameObject(), nullptr) << "no focus left on a hidden screen";
}

TEST_F(MenuScreensTest, ContinuingAGameOpensThePreWaveShopOnlyForALateCampaignWave) {
  struct Case {
    e_GameMode mode;
    int lastWave;
    bool shop;
  };
  // The campaign adds a power-up slot every 4 waves: past wave 5 the shop comes first.
  const Case cases[] = {{e_GameMode::Campaign, 10, true}, {e_GameMode::Campaign, 4, false}, {e_GameMode::Arcade, 10, false}};
  for (const Case& c : cases) {
    StandIns::Clear();
    m_states.clear();
    // A round that continues its game moves the state on, so each round is set back to the main
    // menu before it starts.
    GameState::Instance()->m_gameState = e_GameState::MainMenu;
    GameSettings::GameMode = c.mode;
    Player::Instance();
    Player::LastCompletedWave(c.lastWave);
    ASSERT_TRUE(SaveGame::Save());
    // The value in memory is wiped after saving, so the wave seen later can only come from the
    // file: 10 is saved, 0 is left in memory, and loading must give wave 11.
    Player::LastCompletedWave(0);
    Menus::ShowMenu(e_Menu::Play);
    Click(c.mode == e_GameMode::Arcade ? "Menu_Play/Panel/Content/Button_Arcade_Row/Button_Arcade"
                                       : "Menu_Play/Panel/Content/Button_Campaign_Row/Button_Campaign");
    EXPECT_EQ(EnemyPlaneMgr::WaveNumber(), c.lastWave + 1) << c.lastWave;
    // A last wave of 4 makes the next one 5, which is not yet past 5, so no shop opens; 10 leads
    // to wave 11 and does open it. Arcade skips the shop even at wave 11.
    EXPECT_EQ(Menus::CurrentMenu == e_Menu::PreWave, c.shop) << c.lastWave;
    if (c.shop) {
      EXPECT_TRUE(MenuPreWave::m_continuing) << "its Ready resumes the saved game";
    }
    // When the shop opens, the game must not have continued yet; that step is left to its Ready
    // button.
    EXPECT_EQ(WasEver(e_GameState::GameContinuing), !c.shop) << c.lastWave;
    Menus::HideAllMenus();
    // Deleted so that the next round does not find this round's save.
    ASSERT_TRUE(SaveGame::Delete());
  }
}

TEST_F(MenuScreensTest, TheTutorialButtonDropsBelowTheGalleryOnceABestScoreExists) {
  // The sibling index is the position among the parent's children, so comparing two of them gives
  // the order of the buttons.
  auto index = [](const char* name) { return Menus::FindObject(e_Menu::Main, name)->GetTransform().GetSiblingIndex(); };
  MenuMain::Show();
  EXPECT_LT(index("Button_tutorial"), index("Button_PlaneID"));
  ASSERT_TRUE(engine::TaggedFile::WriteBytes("BestScores/Arcade_1", engine::TaggedFile::e_Kind::File,
                                             GameSettings::EncryptedSaveSettings, "score"));
  MenuMain::Show();
  // The positions are compared with each other because the move shifts both: with the tutorial at
  // 2 and the gallery at 3, taking the tutorial out lets the gallery slide up to 2, and the
  // tutorial lands at 3.
  EXPECT_EQ(index("Button_tutorial"), index("Button_PlaneID") + 1);
  MenuMain::Show();  // and it stays there
  EXPECT_EQ(index("Button_tutorial"), index("Button_PlaneID") + 1);
}

}  // namespace
