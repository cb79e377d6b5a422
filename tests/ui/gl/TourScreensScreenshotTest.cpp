// The screens a walk through the menus reaches that no other picture covers, drawn for real
// (OpenGL through SDL's offscreen driver) at 16:9 and 4:3: the shop, the patch notes from the
// about screen, and the gyroscope calibration opened from the pause menu of a running game (where
// the HUD has switched every screen off). Pictures go to /tmp/shots/tour/<screen>_<aspect>.png.
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>

#include "ScreenShotSupport.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/ui/RectTransform.h"
#include "foundation/GameState.h"
#include "input/InputMode.h"
#include "support/OffscreenGl.h"
#include "support/TempFolder.h"
#include "ui/CovertArt.h"
#include "ui/MenuAbout.h"
#include "ui/MenuControls.h"
#include "ui/MenuGame.h"
#include "ui/MenuGyroCalibration.h"
#include "ui/MenuMain.h"
#include "ui/MenuShop.h"
#include "ui/Menus.h"
#include "ui/Notifications.h"

namespace {

using namespace test::screens;

bool Ink(const Color32& c) { return c.r < 90 && c.g < 90 && c.b < 110; }

class TourScreensScreenshotTest : public test::screens::AspectShotTest {
 protected:
  TourScreensScreenshotTest() : AspectShotTest("/tmp/shots/tour") {}

  // A button a finger can hit, filled in its own colour off the paper, with its letters on it.
  void ExpectButton(const Picture& shot, e_Menu menu, const char* path) {
    const Rect b = At(menu, path);
    test::screens::ExpectOnScreen(b, shot.width, shot.height, path);
    EXPECT_GT(b.height * 720.0f / GetParam().height, 40.0f) << path;
    EXPECT_GT(shot.Count(b, [](const Color32& c) { return !Paper(c); }), Area(b) * 6 / 10) << path;
    EXPECT_GT(shot.Count(b, [](const Color32& c) { return Light(c) || Ink(c); }), 150) << path << "'s letters";
  }
};

TEST_P(TourScreensScreenshotTest, TheShopAndThePatchNotesSitOnTheirSheetsOverTheCoverArt) {
  MenuMain::Show();
  MenuShop::Show();
  const Picture shop = Shoot("shop");
  const Rect sheet = At(e_Menu::Shop, "Panel/Content");
  test::screens::ExpectOnScreen(sheet, shop.width, shop.height, "the shop's sheet");
  EXPECT_GT(shop.Count(sheet, Paper), Area(sheet) / 5);
  ExpectButton(shop, e_Menu::Shop, "Panel/Content/Button_WarBonds");
  ExpectButton(shop, e_Menu::Shop, "Panel/Content/Button_Back");

  MenuAbout::Show();
  Step(2);
  Notifications::ShowPatchNotes(e_Menu::About);
  const Picture notes = Shoot("patch_notes");
  ASSERT_EQ(Menus::CurrentMenu, e_Menu::Notification);
  const Rect panel = At(e_Menu::Notification, "Panel");
  test::screens::ExpectOnScreen(panel, notes.width, notes.height, "the notes' sheet");
  EXPECT_GT(notes.Count(panel, Paper), Area(panel) / 5);
  EXPECT_GT(notes.Count(panel, Ink), 1000) << "the notes' lines";
  ExpectButton(notes, e_Menu::Notification, "Panel/Button_Close");
}

TEST_P(TourScreensScreenshotTest, TheCalibrationFromThePauseMenuOfARunningGameDraws) {
  CovertArt::Hide(0.0f);
  GameState::Instance()->m_gameState = e_GameState::InCombat;
  // As the HUD does when a game starts: every screen off until one is opened.
  Menus::Enable(false);
  MenuGame::Show();
  InputMode::Mode(e_inputMode::Gyro);
  MenuControls::Show();
  Step(12);
  MenuGyroCalibration::Show();
  Step(30);
  const Picture shot = Shoot("calibration_paused");
  engine::GameObject* canvas = MenuGyroCalibration::m_obj.Get();
  ASSERT_NE(canvas, nullptr);
  EXPECT_TRUE(canvas->ActiveInHierarchy());
  engine::Transform* content = canvas->GetTransform().Find("Panel/Content");
  ASSERT_NE(content, nullptr);
  const Rect sheet = content->GetGameObject().GetComponent<engine::RectTransform>()->WorldRect();
  test::screens::ExpectOnScreen(sheet, shot.width, shot.height, "the calibration sheet");
  EXPECT_GT(shot.Count(sheet, Paper), Area(sheet) / 5);
  MenuGyroCalibration::Hide();
  MenuGame::Hide();
  GameState::Instance()->m_gameState = e_GameState::MainMenu;
}

INSTANTIATE_TEST_SUITE_P(Aspects, TourScreensScreenshotTest,
                         ::testing::Values(Size{1280, 720, "16x9"}, Size{1024, 768, "4x3"}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
