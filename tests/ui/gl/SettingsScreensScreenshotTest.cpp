// The settings and about screens drawn for real (OpenGL through SDL's offscreen driver) at 16:9
// and 4:3 over the cover art: settings from the main menu (with the delete button) and from the
// pause menu (without), about with its logo, and both in German and Russian, whose words run long.
// Pictures go to /tmp/shots/settings/<screen>_<aspect>.png to be looked at; the checks catch what
// a broken layout does (a sheet off the screen, a control outside its sheet, a blank label, the
// logo not drawn).
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "ScreenShotSupport.h"
#include "engine/ui/Dropdown.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/TextGenerator.h"
#include "foundation/BuildInfo.h"
#include "support/TempFolder.h"
#include "ui/CovertArt.h"
#include "ui/MenuAbout.h"
#include "ui/MenuGame.h"
#include "ui/MenuMain.h"
#include "ui/MenuSettings.h"

namespace {

using namespace test::screens;

// Blue may run to 109 while red and green stop at 89, so a bluish dark such as (30, 40, 100) still
// counts.
bool Ink(const Color32& c) { return c.r < 90 && c.g < 90 && c.b < 110; }
// Green is bounded on both sides: (210, 160, 60) passes, while a bright yellow such as (230, 220,
// 90) fails on green.
bool Gold(const Color32& c) { return c.r > 180 && c.g > 120 && c.g < 200 && c.b < 110; }

class SettingsScreensScreenshotTest : public test::screens::AspectShotTest {
 protected:
  SettingsScreensScreenshotTest() : AspectShotTest("/tmp/shots/settings") {}
  void TearDown() override {
    // The tests switch debug on, and a failed ASSERT leaves a test before its own reset, so it is
    // switched off here.
    BuildInfo::SetDebug(false);
    AspectShotTest::TearDown();
  }

  // A missing object records a failure and yields a default Rect, so the caller's remaining checks
  // still run.
  static Rect RectOf(engine::GameObject* obj) {
    EXPECT_NE(obj, nullptr);
    return obj ? obj->GetComponent<engine::RectTransform>()->WorldRect() : Rect();
  }
  // Half a unit of slack per edge absorbs rounding: against an outer xMin of 100, an inner 99.5
  // still passes.
  static bool Inside(const Rect& inner, const Rect& outer) {
    return inner.xMin() >= outer.xMin() - 0.5f && inner.xMax() <= outer.xMax() + 0.5f &&
           inner.yMin() >= outer.yMin() - 0.5f && inner.yMax() <= outer.yMax() + 0.5f;
  }
  // The sheet on the screen, every shown control of the screen on the sheet, and no label broken
  // inside a word or running out of its box.
  void ExpectLaidOut(const Picture& shot, e_Menu menu) {
    const Rect sheet = At(menu, "Panel/Content");
    test::screens::ExpectOnScreen(sheet, shot.width, shot.height, Menus::MenuName(menu));
    // A sheet of 600 by 400 needs more than 48000 paper pixels, so one that is placed but not
    // drawn fails.
    EXPECT_GT(shot.Count(sheet, Paper), static_cast<int>(sheet.width * sheet.height * 0.2f));
    std::vector<engine::Text*> labels;
    Menus::GetMenuObj(menu)->GetComponentsInChildren(labels, false);
    for (engine::Text* label : labels) {
      // Empty labels are passed over; where a button must have words, ExpectButton's count of
      // light pixels notices their absence.
      if (label->GetText().empty()) continue;
      const Rect box = label->GetGameObject().GetComponent<engine::RectTransform>()->WorldRect();
      EXPECT_TRUE(Inside(box, sheet)) << label->GetText() << " lies off the sheet";
      const engine::TextGenerator& layout = label->Layout();
      // Starts at the second line, since the first has no character before it. If that line's
      // firstChar is 12, character 11 decides: a space, hyphen, slash, newline or zero-width space
      // (0x200B) is a proper break, a letter is not.
      for (std::size_t l = 1; l < layout.Lines().size(); ++l) {
        const char32_t before = layout.Chars()[layout.Lines()[l].firstChar - 1].code;
        EXPECT_TRUE(before == U' ' || before == U'-' || before == U'/' || before == U'\n' || before == 0x200B)
            << label->GetText() << " breaks inside a word";
      }
    }
  }
  // Pass olive as false for a button whose fill should not be tested; its height and words are
  // still checked.
  void ExpectButton(const Picture& shot, e_Menu menu, const char* name, bool olive = true) {
    const Rect b = RectOf(Menus::FindObject(menu, name));
    EXPECT_GT(b.height * GetParam().height / 720.0f, 40.0f) << name << ": a button a finger can hit";
    EXPECT_GT(shot.Count(b, Light), 120) << name << ": its words";
    if (olive) {
      EXPECT_GT(shot.Count(b, Olive), static_cast<int>(b.width * b.height * 0.3f)) << name;
    }
  }
  void ShowSettingsFromMain() {
    // Set before the screens open: under MainMenu the settings are expected to offer the delete
    // button, under InCombat to hide it.
    GameState::Instance()->m_gameState = e_GameState::MainMenu;
    MenuMain::Show();
    MenuSettings::Show();
  }
};

TEST_P(SettingsScreensScreenshotTest, SettingsFromTheMainAndThePauseMenu) {
  GameSettings::SetVolume(0.53f);
  // Must precede the opening of the screen, whose btn_ShowDebug is checked below.
  BuildInfo::SetDebug(true);
  ShowSettingsFromMain();
  const Picture main = Shoot("settings");
  ExpectLaidOut(main, e_Menu::Settings);
  ExpectButton(main, e_Menu::Settings, "Button_Controls");
  ExpectButton(main, e_Menu::Settings, "ddl_aimAssist");
  ExpectButton(main, e_Menu::Settings, "btn_DeleteSaves", false);
  ExpectButton(main, e_Menu::Settings, "btn_ShowDebug", false);
  EXPECT_GT(main.Count(RectOf(Menus::FindObject(e_Menu::Settings, "Value")), Light), 60) << "the volume's number";
  EXPECT_GT(main.Count(RectOf(Menus::FindObject(e_Menu::Settings, "chk_music")), Ink), 150) << "the music label";

  // The aim-assist list opened over the sheet: every option on the screen, light letters on navy.
  auto* aim = Menus::FindObject(e_Menu::Settings, "ddl_aimAssist")->GetComponent<engine::Dropdown>();
  ASSERT_NE(aim, nullptr);
  aim->Show();
  const Picture list = Shoot("settings_aimassist_list");
  ASSERT_NE(aim->ListObject(), nullptr);
  const Rect listRect = RectOf(aim->ListObject());
  test::screens::ExpectOnScreen(listRect, list.width, list.height, "the aim-assist list");
  EXPECT_GT(list.Count(listRect, Light), 300) << "its options";
  // Blue must lead red by more than 25 yet stay under 120: (30, 40, 80) counts, while pale paper
  // fails the upper limit.
  EXPECT_GT(list.Count(listRect, [](const Color32& c) { return c.b > c.r + 25 && c.b < 120; }),
            static_cast<int>(listRect.width * listRect.height * 0.3f))
      << "a navy list, apart from the paper";
  aim->Hide();

  // Clears away the main-menu setting and lets two frames pass before the same screen is opened
  // from a game in combat.
  BuildInfo::SetDebug(false);
  CovertArt::Hide(0.0f);
  Step(2);
  GameState::Instance()->m_gameState = e_GameState::InCombat;
  MenuGame::Show();
  MenuSettings::Show();
  const Picture paused = Shoot("settings_paused");
  ExpectLaidOut(paused, e_Menu::Settings);
  // The button must still be found, only inactive, because the result of FindObject is
  // dereferenced.
  EXPECT_FALSE(Menus::FindObject(e_Menu::Settings, "btn_DeleteSaves")->ActiveInHierarchy());
  ExpectButton(paused, e_Menu::Settings, "Button_Back", false);
  // Closes the pause menu and restores the state and cover art that this half changed.
  MenuGame::Hide();
  GameState::Instance()->m_gameState = e_GameState::MainMenu;
  CovertArt::Show(0.0f);
}

TEST_P(SettingsScreensScreenshotTest, AboutWithItsLogo) {
  MenuMain::Show();
  MenuAbout::Show();
  const Picture about = Shoot("about");
  ExpectLaidOut(about, e_Menu::About);
  ExpectButton(about, e_Menu::About, "Button_Feedback");
  ExpectButton(about, e_Menu::About, "Button_PatchNotes");
  const Rect logo = RectOf(Menus::FindObject(e_Menu::About, "Logo"));
  // Gold and olive are counted apart, so losing either part of the logo shows. A 200 by 100 logo
  // needs more than 1600 gold pixels.
  EXPECT_GT(about.Count(logo, Gold), static_cast<int>(logo.width * logo.height * 0.08f)) << "the gold wings";
  EXPECT_GT(about.Count(logo, Olive), 200) << "the olive roundel";
  for (const char* line : {"text_Version", "text_GUID", "text_hardware"}) {
    EXPECT_GT(about.Count(RectOf(Menus::FindObject(e_Menu::About, line)), Ink), 150) << line;
  }
}

TEST_P(SettingsScreensScreenshotTest, BothScreensInGermanAndRussianKeepTheirWordsInside) {
  BuildInfo::SetDebug(true);
  for (const char* code : {"de", "ru"}) {
    // Both passes run the same checks; the trace adds the language code to a failure.
    SCOPED_TRACE(code);
    // The language changes before the screens are shown, with two frames in between for the switch
    // to take effect.
    engine::LocalizationManager::SetCurrentLanguageCode(code);
    Step(2);
    ShowSettingsFromMain();
    const Picture settings = Shoot(std::string("settings_") + code);
    ExpectLaidOut(settings, e_Menu::Settings);
    ExpectButton(settings, e_Menu::Settings, "btn_DeleteSaves", false);
    MenuAbout::Show();
    // The temporary picture lives until the call ends, so passing it by reference is valid.
    ExpectLaidOut(Shoot(std::string("about_") + code), e_Menu::About);
  }
  // The language is set through a static call and would otherwise carry over into whatever runs
  // next.
  engine::LocalizationManager::SetCurrentLanguageCode("en");
}

// Runs each test once per size. The size's name ends the test's name, and GoogleTest allows only
// letters, digits and underscores there, hence "16x9" without a colon.
INSTANTIATE_TEST_SUITE_P(Aspects, SettingsScreensScreenshotTest,
                         ::testing::Values(Size{1280, 720, "16x9"}, Size{1024, 768, "4x3"}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
