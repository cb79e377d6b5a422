// The menu screens drawn for real (OpenGL through SDL's offscreen driver) at 16:9 and 4:3, over
// the cover art as they sit in the game: main, game mode, difficulty, pause, a yes/no question,
// the help notice and a tip.
// Pictures go to /tmp/screens/<screen>_<aspect>.png to be looked at; the checks below catch
// what a broken layout does (a screen that does not show, a panel off the screen, a blank label).
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <functional>

#include "foundation/GameTypes.h"
#include "engine/anim/AnimationModule.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Template.h"
#include "engine/core/Transform.h"
#include "engine/i18n/LocalizationManager.h"
#include "engine/input/InputSystem.h"
#include "engine/render/ImageFile.h"
#include "engine/render/RenderSystem.h"
#include "engine/storage/PlainStore.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/TextGenerator.h"
#include "engine/ui/UiSystem.h"
#include "foundation/GameSettings.h"
#include "foundation/GameState.h"
#include "support/TempFolder.h"
#include "combat/Player.h"
#include "ui/CovertArt.h"
#include "ui/MenuDifficulty.h"
#include "ui/MenuGame.h"
#include "ui/MenuMain.h"
#include "ui/MenuPlay.h"
#include "ui/MenuYesNoDialog.h"
#include "ui/Menus.h"
#include "ui/Notifications.h"
#include "ui/ToastMessage.h"
#include "ui/TermCatalog.h"
#include "support/OffscreenGl.h"
#include "ScreenShotSupport.h"

namespace {

using namespace test::screens;

class ScreensScreenshotTest : public test::screens::AspectShotTest {
 protected:
  ScreensScreenshotTest() : AspectShotTest("/tmp/screens") {}
};

// Nothing answers the question, so the routine stays waiting at co_await and the dialog is still
// open when Shoot takes its picture.
engine::Routine Ask() { co_await MenuYesNoDialog::QueryUser(TermCatalog::Translate("MainMenu/QuitConfirm")); }

TEST_P(ScreensScreenshotTest, TheMenusShowTheirPanelsOverTheCoverArt) {
  MenuMain::Show();
  ExpectScreen(Shoot("main"), e_Menu::Main, "Panel/Content/Button_play");
  // The focus ring reads on the blue buttons too: light pixels all around the focused one.
  if (engine::GameObject* settingsButton = Menus::FindObject(e_Menu::Main, "Button_Settings")) {
    engine::EventSystem::Current()->SetSelectedGameObject(settingsButton);
    const Picture focused = Shoot("main_focus_blue");
    Rect ring = settingsButton->GetComponent<engine::RectTransform>()->WorldRect();
    ring = Rect(ring.x - 6.0f, ring.y - 6.0f, ring.width + 12.0f, ring.height + 12.0f);
    EXPECT_GT(focused.Count(ring, [](const Color32& c) { return c.r > 220 && c.g > 180 && c.b < 120; }),
              static_cast<int>(ring.width + ring.height) * 2)
        << "a yellow ring around the focused blue button";
  } else {
    ADD_FAILURE() << "no Button_Settings on Main";
  }

  MenuPlay::Show();
  ExpectScreen(Shoot("play"), e_Menu::Play, "Panel/Content/Button_Arcade_Row/Button_Arcade");

  MenuDifficulty::Show();
  ExpectScreen(Shoot("difficulty"), e_Menu::Difficulty, "Panel/Content/Button_1");

  CovertArt::Hide(0.0f);
  Step(2);
  GameState::Instance()->m_gameState = e_GameState::InCombat;
  MenuGame::Show();
  ExpectScreen(Shoot("pause"), e_Menu::Game, "Panel/Content/Button_Resume");
  MenuGame::Hide();
  GameState::Instance()->m_gameState = e_GameState::MainMenu;

  CovertArt::Show(0.0f);
  MenuMain::Show();
  Menus::Instance()->StartRoutine(Ask());
  const Picture dialog = Shoot("yesno");
  ExpectScreen(dialog, e_Menu::YesNoDialog, "Panel/Buttons/Button_yes", "Panel");
  EXPECT_GT(dialog.Count(At(e_Menu::YesNoDialog, "Panel/Text"), [](const Color32& c) { return c.r < 90 && c.b < 110; }), 300);
  // The question covers the whole screen's height only when it has to.
  EXPECT_LT(At(e_Menu::YesNoDialog, "Panel").height, static_cast<float>(GetParam().height));
}

// Long German, Italian and Russian labels ("Einstellungen", "Impostazioni", "Настройки") on the
// main menu's buttons: shrunk to fit, never broken inside a word.
TEST_P(ScreensScreenshotTest, TheMainMenuInGermanItalianAndRussianKeepsEveryWordWhole) {
  for (const char* code : {"de", "it", "ru"}) {
    SCOPED_TRACE(code);
    engine::LocalizationManager::SetCurrentLanguageCode(code);
    Step(2);
    MenuMain::Show();
    ExpectScreen(Shoot(std::string("main_") + code), e_Menu::Main, "Panel/Content/Button_play");
    std::vector<engine::Text*> labels;
    Menus::GetMenuObj(e_Menu::Main)->GetComponentsInChildren(labels, false);
    for (engine::Text* label : labels) {
      if (label->GetText().empty()) continue;
      const engine::TextGenerator& layout = label->Layout();
      for (std::size_t l = 1; l < layout.Lines().size(); ++l) {
        const char32_t before = layout.Chars()[layout.Lines()[l].firstChar - 1].code;
        EXPECT_TRUE(before == U' ' || before == U'-' || before == U'/' || before == U'\n' || before == 0x200B)
            << label->GetText() << " breaks inside a word";
      }
    }
  }
  engine::LocalizationManager::SetCurrentLanguageCode("en");
}

TEST_P(ScreensScreenshotTest, TheHelpNoticeAndATipShowTheirTexts) {
  MenuMain::Show();
  Notifications::ShowHelp(false);
  const Picture help = Shoot("help");
  // The viewport is the part of the scrolling text that can be seen, so lines scrolled out of view
  // do not enter the count.
  const Rect body = At(e_Menu::Notification, "Panel/Scroll View/Viewport");
  EXPECT_GT(help.Count(body, [](const Color32& c) { return c.r < 90 && c.b < 110; }), 2000);
  EXPECT_GT(help.Count(At(e_Menu::Notification, "Panel/Banner/NotificationTitle"), Light), 300);
  Notifications::Instance()->CloseNotification();

  // Fixes which tip comes next, so the text does not depend on what was stored. The picture is
  // taken 13 frames later, 0.26 s, long before the tip's 7 s timer closes it.
  Player::TipNum(2);
  ToastMessage::ShowTip();
  const Picture tip = Shoot("toast");
  engine::Transform* box = ToastMessage::Instance()->GetTransform().Find("DialogBox");
  ASSERT_NE(box, nullptr);
  const Rect r = box->GetGameObject().GetComponent<engine::RectTransform>()->WorldRect();
  EXPECT_GT(tip.Count(r, Paper), static_cast<int>(r.width * r.height * 0.4f));
  EXPECT_GT(r.height, 40.0f);  // it grew with its text
}

// The last argument names the instances. GoogleTest accepts letters, digits and underscores there,
// so the sizes are called 16x9 and 4x3 and not 16:9 and 4:3.
INSTANTIATE_TEST_SUITE_P(Aspects, ScreensScreenshotTest,
                         ::testing::Values(Size{1280, 720, "16x9"}, Size{1024, 768, "4x3"}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
