// The controls screen in each input mode and the gyroscope calibration screen drawn for real
// (OpenGL through SDL's offscreen driver) at 16:9 and 4:3, over the cover art. Pictures go to
// /tmp/shots/controls/<name>_<aspect>.png:
//   SDL_VIDEODRIVER=offscreen ASAN_OPTIONS=detect_leaks=0 build/<dir>/tests/ui/ui_controls_gl_tests
// The checks catch what a broken layout does: a sheet off the screen, rows that overlap or leave
// a hole where a hidden row was, a list caption or the slider's number that does not draw.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "ScreenShotSupport.h"
#include "engine/core/Time.h"
#include "engine/ui/Dropdown.h"
#include "input/InputMode.h"
#include "support/TempFolder.h"
#include "ui/Localization.h"
#include "ui/MenuControls.h"
#include "ui/MenuGyroCalibration.h"
#include "ui/MenuMain.h"

namespace {

using namespace test::screens;

bool Ink(const Color32& c) { return c.r < 90 && c.g < 90 && c.b < 90; }

class ControlsScreensScreenshotTest : public test::screens::AspectShotTest {
 protected:
  ControlsScreensScreenshotTest() : AspectShotTest("/tmp/shots/controls") {}
  void TearDown() override {
    AspectShotTest::TearDown();
    engine::Time::SetTimeScale(1.0f);
  }
};

TEST_P(ControlsScreensScreenshotTest, TheControlsScreenInEachModeAndTheCalibrationScreenDraw) {
  const struct {
    e_inputMode mode;
    std::vector<const char*> rows;  // the rows shown, top to bottom
  } cases[] = {
      {e_inputMode::Gyro,
       {"ddl_InputMode", "chk_invertHor", "chk_invertVer", "ddl_fireButtons", "ddl_powerupButtons",
        "btn_GyroCalibration", "Button_Back"}},
      {e_inputMode::Touch,
       {"ddl_InputMode", "sld_Sensitivity", "chk_invertHor", "chk_invertVer", "ddl_fireButtons", "ddl_powerupButtons",
        "Button_Back"}},
      {e_inputMode::Mouse,
       {"ddl_InputMode", "sld_Sensitivity", "btn_MouseButton", "chk_invertHor", "chk_invertVer", "ddl_powerupButtons",
        "Button_Back"}},
      {e_inputMode::Blaster, {"ddl_InputMode", "ddl_powerupButtons", "Button_Back"}},
  };
  for (const auto& c : cases) {
    const std::string name = "controls_" + MenuControls::ModeName(c.mode);
    SCOPED_TRACE(name);
    MenuMain::Show();
    InputMode::Mode(c.mode);
    MenuControls::Show();
    const Picture shot = Shoot(name);
    const Rect sheet = At(e_Menu::Controls, "Panel/Content");
    test::screens::ExpectOnScreen(sheet, shot.width, shot.height, "the controls sheet");
    EXPECT_GT(shot.Count(sheet, Paper), Area(sheet) / 5);
    // Rows in order, none on another, with no hole where a hidden row was.
    Rect previous;
    for (std::size_t i = 0; i < c.rows.size(); ++i) {
      const Rect row = At(e_Menu::Controls, (std::string("Panel/Content/") + c.rows[i]).c_str());
      EXPECT_GT(row.height * GetParam().height / 720.0f, 40.0f) << c.rows[i] << ": big enough for a finger";
      test::screens::ExpectOnScreen(row, shot.width, shot.height, c.rows[i]);
      if (i > 0) {
        EXPECT_LE(row.yMax(), previous.yMin() + 0.5f) << c.rows[i] << " overlaps the row above";
        EXPECT_LT(previous.yMin() - row.yMax(), 0.04f * static_cast<float>(shot.height))
            << "a hole above " << c.rows[i];
      }
      previous = row;
    }
    EXPECT_GT(shot.Count(At(e_Menu::Controls, "Panel/Content/ddl_InputMode/Label"), Ink), 150) << "the mode's name";
    EXPECT_GT(shot.Count(At(e_Menu::Controls, "Panel/Content/ddl_powerupButtons/Label"), Ink), 300);
    if (c.mode == e_inputMode::Touch || c.mode == e_inputMode::Mouse) {
      EXPECT_GT(shot.Count(At(e_Menu::Controls, "Panel/Content/sld_Sensitivity/ValueBox"), Light), 100)
          << "the slider's number";
    }
  }

  // Mouse mode with the button aiming, a switch on and the mode list open over the sheet.
  InputMode::Mode(e_inputMode::Mouse);
  MenuControls::Show();
  Step(12);
  MenuControls::Instance()->SetMouseButton();
  MenuControls::Instance()->InvertVer();
  auto* list = Menus::FindObject(e_Menu::Controls, "ddl_InputMode")->GetComponent<engine::Dropdown>();
  ASSERT_NE(list, nullptr);
  list->Show();
  ASSERT_NE(list->ListObject(), nullptr);
  const Picture open = Shoot("controls_Mouse_list");
  const Rect opened = list->ListObject()->GetComponent<engine::RectTransform>()->WorldRect();
  test::screens::ExpectOnScreen(opened, open.width, open.height, "the open list");
  EXPECT_GT(open.Count(opened, Ink), 600) << "the four modes' names";
  EXPECT_GT(open.Count(At(e_Menu::Controls, "Panel/Content/chk_invertVer/Box"),
                       [](const Color32& c) { return c.g > c.b + 15 && c.r < 140; }),
            100)
      << "the tick of the switch that is on";
  list->Hide();
  const Picture aims = Shoot("controls_Mouse_aims");
  EXPECT_GT(aims.Count(At(e_Menu::Controls, "Panel/Content/btn_MouseButton/Text"), Light), 300) << "the caption";
  GameSettings::MouseButtonFires(true);
  GameSettings::InvertVer(false);

  // The calibration screen, opened from the pause menu: the phone swings while the game stands.
  InputMode::Mode(e_inputMode::Gyro);
  MenuControls::Show();
  Step(12);
  engine::Time::SetTimeScale(0.0f);
  MenuGyroCalibration::Show();
  Step(30);
  const Picture calibration = Shoot("calibration");
  engine::GameObject* canvas = MenuGyroCalibration::m_obj.Get();
  ASSERT_NE(canvas, nullptr);
  engine::Transform* content = canvas->GetTransform().Find("Panel/Content");
  ASSERT_NE(content, nullptr);
  const Rect sheet = content->GetGameObject().GetComponent<engine::RectTransform>()->WorldRect();
  test::screens::ExpectOnScreen(sheet, calibration.width, calibration.height, "the calibration sheet");
  EXPECT_GT(calibration.Count(sheet, Paper), Area(sheet) / 5);
  engine::Transform* phone = content->Find("Stage/GyroCalibrationMesh/Phone");
  ASSERT_NE(phone, nullptr);
  const Rect drawn = phone->GetGameObject().GetComponent<engine::RectTransform>()->WorldRect();
  EXPECT_GT(calibration.Count(drawn, [](const Color32& c) { return c.b > c.r + 20; }), Area(drawn) / 4)
      << "the phone draws";

  // The longest words: German on the calibration sheet, Russian on the controls sheet.
  MenuGyroCalibration::Hide();
  engine::Time::SetTimeScale(1.0f);
  engine::LocalizationManager::SetCurrentLanguageCode("de");
  Localization::SetFont();
  MenuGyroCalibration::Show();
  const Picture german = Shoot("calibration_de");
  const Rect text = content->Find("Text")->GetGameObject().GetComponent<engine::RectTransform>()->WorldRect();
  EXPECT_GT(german.Count(text, Ink), 1500) << "the German help text";
  MenuGyroCalibration::Hide();
  engine::LocalizationManager::SetCurrentLanguageCode("ru");
  Localization::SetFont();
  InputMode::Mode(e_inputMode::Touch);
  MenuControls::Show();
  const Picture russian = Shoot("controls_Touch_ru");
  test::screens::ExpectOnScreen(At(e_Menu::Controls, "Panel/Content"), russian.width, russian.height, "the sheet");
  EXPECT_GT(russian.Count(At(e_Menu::Controls, "Panel/Content/ddl_powerupButtons/Label"), Ink), 300);
  engine::LocalizationManager::SetCurrentLanguageCode("en");
  Localization::SetFont();
}

INSTANTIATE_TEST_SUITE_P(Aspects, ControlsScreensScreenshotTest,
                         ::testing::Values(Size{1280, 720, "16x9"}, Size{1024, 768, "4x3"}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
