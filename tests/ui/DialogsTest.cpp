// The dialogs: a routine that waits on a question reads its answer; two questions asked at once
// each get their own; a question that another screen replaces is answered No (Cancel for the name
// entry) and the next question is asked; the text fit shrinks a tall prompt, keeps the reduced
// size for the prompts after it and waits while the game is paused; the name entry comes back
// trimmed; the information box without a close button lasts until another screen opens.
#include <gtest/gtest.h>

#include <vector>

#include "ScreensFixture.h"
#include "engine/core/Resources.h"
#include "engine/core/Screen.h"
#include "engine/core/Template.h"
#include "engine/ui/Button.h"
#include "engine/ui/InputField.h"
#include "ui/MenuInfoDialog.h"
#include "ui/MenuTextEntryDialog.h"
#include "ui/MenuYesNoDialog.h"

namespace {

using e_Menu = Menus::e_Menu;
using e_DialogResult = Menus::e_DialogResult;

engine::Routine Ask(std::string query, std::vector<e_DialogResult>* answers) {
  co_await MenuYesNoDialog::QueryUser(std::move(query));
  answers->push_back(MenuYesNoDialog::Result);
}

engine::Routine AskName(std::string initial, std::string* name, e_DialogResult* result) {
  co_await MenuTextEntryDialog::GetUserInput("Your name, pilot?", std::move(initial));
  *result = MenuTextEntryDialog::Result;
  *name = MenuTextEntryDialog::InputText();
}

class DialogsTest : public test::ScreensTest {
 protected:
  DialogsTest() {
    menus = AddManager();
    AddScreen(e_Menu::Main);
    yesNo = AddScreen<MenuYesNoDialog>(e_Menu::YesNoDialog);
    question = Label(yesNo->GetGameObject(), "Text");
    question->SetFontSize(40.0f);
    Label(*Child(yesNo->GetGameObject(), "Button_yes"), "Text");
    Label(*Child(yesNo->GetGameObject(), "Button_no"), "Text");
    entry = AddScreen<MenuTextEntryDialog>(e_Menu::TextEntryDialog);
    Label(entry->GetGameObject(), "Text");
    entry->m_inputField.Reset(Child(entry->GetGameObject(), "InputField")->AddComponent<engine::InputField>());
    info = AddScreen<MenuInfoDialog>(e_Menu::InfoDialog);
    Label(info->GetGameObject(), "Text");
    info->m_OKButton.Reset(Child(info->GetGameObject(), "Button_OK"));
    Step();
  }
  void DialogHeight(float pixels) {
    yesNo->GetComponent<engine::RectTransform>()->SetSizeDelta(engine::Vector2(400.0f, pixels));
  }

  Menus* menus = nullptr;
  MenuYesNoDialog* yesNo = nullptr;
  engine::Text* question = nullptr;
  MenuTextEntryDialog* entry = nullptr;
  MenuInfoDialog* info = nullptr;
};

TEST_F(DialogsTest, ARoutineWaitingOnAQuestionReadsItsAnswer) {
  std::vector<e_DialogResult> answers;
  menus->StartRoutine(Ask("Bail out?", &answers));
  Step();
  EXPECT_EQ(Menus::CurrentMenu, e_Menu::YesNoDialog);
  EXPECT_EQ(question->GetText(), "Bail out?");
  EXPECT_EQ(MenuYesNoDialog::Result, e_DialogResult::Null);
  Step(5);
  EXPECT_TRUE(answers.empty());
  yesNo->YesClicked();
  Step(2);
  EXPECT_EQ(answers, std::vector<e_DialogResult>{e_DialogResult::Yes});
  EXPECT_EQ(MenuYesNoDialog::Result, e_DialogResult::Yes);

  // The next question starts again from no answer; Back answers it "no".
  menus->StartRoutine(Ask("Again?", &answers));
  Step();
  EXPECT_EQ(MenuYesNoDialog::Result, e_DialogResult::Null);
  Menus::GetMenu(Menus::CurrentMenu)->Back();
  Step(2);
  EXPECT_EQ(answers, (std::vector<e_DialogResult>{e_DialogResult::Yes, e_DialogResult::No}));
}

TEST_F(DialogsTest, TwoQuestionsAskedAtOnceEachGetTheirOwnAnswer) {
  std::vector<e_DialogResult> first, second;
  menus->StartRoutine(Ask("Post your score?", &first));
  menus->StartRoutine(Ask("Watch a film for bonds?", &second));
  Step(2);
  EXPECT_EQ(question->GetText(), "Post your score?");
  yesNo->YesClicked();
  Step(3);
  EXPECT_EQ(first, std::vector<e_DialogResult>{e_DialogResult::Yes});
  EXPECT_TRUE(second.empty());
  EXPECT_EQ(Menus::CurrentMenu, e_Menu::YesNoDialog);
  EXPECT_EQ(question->GetText(), "Watch a film for bonds?");
  yesNo->NoClicked();
  Step(3);
  EXPECT_EQ(second, std::vector<e_DialogResult>{e_DialogResult::No});
  EXPECT_EQ(first.size(), 1u);
}

TEST_F(DialogsTest, TheTextFitShrinksATallPromptAndAShortOneAfterItKeepsTheReducedSize) {
  const float screen = static_cast<float>(engine::Screen::Height());
  DialogHeight(screen * 2.0f);
  MenuYesNoDialog::SetText("A very long question");
  EXPECT_FLOAT_EQ(question->FontSize(), 40.0f);  // not yet: 0.01 s later
  Step(2);
  EXPECT_NEAR(question->FontSize(), 20.0f, 0.01f);
  // The size is not put back: a short prompt after the long one keeps it.
  DialogHeight(screen / 2.0f);
  MenuYesNoDialog::SetText("Short?");
  Step(2);
  EXPECT_NEAR(question->FontSize(), 20.0f, 0.01f);
  // Another tall prompt shrinks from there: a quarter of the authored size.
  DialogHeight(screen * 2.0f);
  MenuYesNoDialog::SetText("Another very long question");
  Step(2);
  EXPECT_NEAR(question->FontSize(), 10.0f, 0.01f);

  // While paused the fit waits for game time.
  GameState::Pause();
  MenuYesNoDialog::SetText("Paused and long");
  Step(5);
  EXPECT_NEAR(question->FontSize(), 10.0f, 0.01f);
  GameState::Unpause();
  Step(2);
  EXPECT_NEAR(question->FontSize(), 5.0f, 0.01f);
}

TEST_F(DialogsTest, TheNameEntryComesBackWithoutOuterBlanks) {
  std::string name;
  e_DialogResult result = e_DialogResult::Null;
  menus->StartRoutine(AskName("  Ace  Rimmer \t", &name, &result));
  Step();
  EXPECT_EQ(Menus::CurrentMenu, e_Menu::TextEntryDialog);
  entry->OKClicked();
  Step(2);
  EXPECT_EQ(result, e_DialogResult::OK);
  EXPECT_EQ(name, "Ace  Rimmer");

  // An all-blank entry is still OK; the caller judges it. Back cancels.
  menus->StartRoutine(AskName("   ", &name, &result));
  Step();
  entry->Back();
  Step(2);
  EXPECT_EQ(result, e_DialogResult::Cancel);
  EXPECT_EQ(name, "");
}

TEST_F(DialogsTest, AnInformationBoxThatMayNotCloseLastsUntilAnotherScreenOpens) {
  engine::RoutineHandle box = menus->StartRoutine(MenuInfoDialog::iShowInfo("Searching for the blaster...", false));
  Step(3);
  EXPECT_EQ(Menus::CurrentMenu, e_Menu::InfoDialog);
  EXPECT_FALSE(info->m_OKButton->ActiveSelf());
  info->Back();  // not closable: back does nothing
  Step(3);
  EXPECT_EQ(Menus::CurrentMenu, e_Menu::InfoDialog);
  Menus::ShowMenu(e_Menu::Main);
  Step(3);
  EXPECT_FALSE(box.IsRunning());
  // A closable box shows its OK button again.
  menus->StartRoutine(MenuInfoDialog::iShowInfo("Connected."));
  Step(2);
  EXPECT_TRUE(info->m_OKButton->ActiveSelf());
  info->OKClicked();
  Step(2);
  EXPECT_EQ(Menus::CurrentMenu, e_Menu::none);
}

// The dialogs as the game ships them, under the shipped "Canvas_UI" with every other screen.
class ShippedDialogsTest : public test::ScreensTest {
 protected:
  ShippedDialogsTest() {
    LoadShippedCanvas();
    menus = Menus::Instance();
  }
  static void Press(e_Menu menu, const char* button) {
    engine::GameObject* obj = Menus::FindObject(menu, button);
    ASSERT_NE(obj, nullptr) << button;
    obj->GetComponent<engine::Button>()->Press();
  }
  Menus* menus = nullptr;
};

// A question nobody can answer any more (another screen opened over it) used to keep its turn for
// ever, and every later question waited behind it.
TEST_F(ShippedDialogsTest, AQuestionReplacedByAnotherScreenIsDeclinedAndTheNextOneIsAsked) {
  std::vector<e_DialogResult> first, second;
  menus->StartRoutine(Ask("Post your score?", &first));
  menus->StartRoutine(Ask("Watch a film for bonds?", &second));
  Step(2);
  ASSERT_EQ(Menus::CurrentMenu, e_Menu::YesNoDialog);
  Menus::ShowMenu(e_Menu::Main);
  Step(3);
  EXPECT_EQ(first, std::vector<e_DialogResult>{e_DialogResult::No});
  ASSERT_EQ(Menus::CurrentMenu, e_Menu::YesNoDialog) << "the question behind it is asked";
  EXPECT_EQ(Menus::FindObject(e_Menu::YesNoDialog, "Text")->GetComponent<engine::Text>()->GetText(),
            "Watch a film for bonds?");
  Press(e_Menu::YesNoDialog, "Button_yes");
  Step(2);
  EXPECT_EQ(second, std::vector<e_DialogResult>{e_DialogResult::Yes});

  // The name entry the same way: cancelled, and the next one asked.
  std::string name;
  e_DialogResult firstName = e_DialogResult::Null, secondName = e_DialogResult::Null;
  menus->StartRoutine(AskName("Ace", &name, &firstName));
  menus->StartRoutine(AskName("Rimmer", &name, &secondName));
  Step(2);
  ASSERT_EQ(Menus::CurrentMenu, e_Menu::TextEntryDialog);
  Menus::ShowMenu(e_Menu::Main);
  Step(3);
  EXPECT_EQ(firstName, e_DialogResult::Cancel);
  ASSERT_EQ(Menus::CurrentMenu, e_Menu::TextEntryDialog);
  EXPECT_EQ(MenuTextEntryDialog::InputText(), "Rimmer");
  MenuTextEntryDialog::Instance()->OKClicked();
  Step(2);
  EXPECT_EQ(secondName, e_DialogResult::OK);
  EXPECT_EQ(name, "Rimmer");
}

}  // namespace
