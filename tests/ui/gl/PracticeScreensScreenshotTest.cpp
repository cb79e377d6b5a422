// The practice set-up screens drawn for real (OpenGL through SDL's offscreen driver) at 16:9 and
// 4:3, as a paused practice game shows them: the settings, the plane list and the world list.
// Pictures go to /tmp/practice-screens/<screen>_<aspect>.png to be looked at; the checks catch
// what a broken layout does (a panel off the screen, a list that overflows it, a blank label).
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
#include "engine/ui/UiSystem.h"
#include "foundation/GameSettings.h"
#include "foundation/GameState.h"
#include "support/TempFolder.h"
#include "engine/ui/Text.h"
#include "ui/CovertArt.h"
#include "combat/EnemyPlaneMgr.h"
#include "ui/MenuSelectPlanes.h"
#include "ui/MenuSelectWorld.h"
#include "ui/MenuPracticeMode.h"
#include "ui/MenuGame.h"
#include "ui/Menus.h"
#include "support/OffscreenGl.h"
#include "ScreenShotSupport.h"

namespace {

using namespace test::screens;

class PracticeScreensScreenshotTest : public test::screens::AspectShotTest {
 protected:
  PracticeScreensScreenshotTest() : AspectShotTest("/tmp/practice-screens") {}
};

// The panel and every row of `list` inside the picture, each label with light or dark letters.
TEST_P(PracticeScreensScreenshotTest, ThePracticeScreensFitTheirPanelsAndRowsOnTheScreen) {
  EnemyPlaneMgr::s_includeExpansionPlanes = false;  // the expansion's fighters show greyed
  GameSettings::GameMode = e_GameMode::Practice;
  CovertArt::Hide(0.0f);
  Step(2);
  GameState::Instance()->m_gameState = e_GameState::InCombat;
  MenuGame::Show();
  Step(2);
  Menus::ShowMenu(e_Menu::PracticeMode);
  const Picture settings = Shoot("practice");
  ExpectScreen(settings, e_Menu::PracticeMode, "Panel/Content/Button_SelectPlanes");
  for (const char* row : {"Row_PlaneFreq", "Row_PlaneSpeed", "Row_PlaneArmor"}) {
    const std::string value = std::string("Panel/Content/") + row + "/Slider_" + (row + 4) + "/ValueBox/Value";
    EXPECT_GT(settings.Count(At(e_Menu::PracticeMode, value.c_str()), Light), 60) << row;
    const std::string name = std::string("Panel/Content/") + row + "/Label";
    EXPECT_GT(settings.Count(At(e_Menu::PracticeMode, name.c_str()), [](const Color32& c) { return c.r < 90 && c.b < 90; }),
              150)
        << row;
  }

  for (e_Menu list : {e_Menu::SelectPlanes, e_Menu::SelectWorld}) {
    Menus::ShowMenu(list);
    const Picture shot = Shoot(list == e_Menu::SelectPlanes ? "planes" : "worlds");
    const Rect panel = At(list, "Panel/Content");
    ExpectOnScreen(shot, panel, Menus::MenuName(list));
    EXPECT_GT(shot.Count(panel, Paper), static_cast<int>(panel.width * panel.height * 0.2f));
    engine::Transform* rows = Menus::GetMenuObj(list)->GetTransform().Find("Panel/Content/List");
    ASSERT_NE(rows, nullptr);
    ASSERT_GT(rows->ChildCount(), 2);
    for (int i = 0; i < rows->ChildCount(); ++i) {
      engine::GameObject& row = rows->GetChild(i)->GetGameObject();
      const Rect r = row.GetComponent<engine::RectTransform>()->WorldRect();
      ExpectOnScreen(shot, r, row.Name());
      EXPECT_GT(r.height * GetParam().height / 720.0f, 40.0f) << "a row a finger can hit";
      const Rect inner(r.xMin(), r.yMin(), r.width, r.height);
      EXPECT_GT(shot.Count(inner, [](const Color32& c) { return (c.r < 90 && c.b < 90) || (c.r > 215 && c.g > 205); }),
                80)
          << row.Name() << " shows its label";
    }
  }
  GameState::Instance()->m_gameState = e_GameState::MainMenu;
  EnemyPlaneMgr::s_includeExpansionPlanes = true;
}

INSTANTIATE_TEST_SUITE_P(Aspects, PracticeScreensScreenshotTest,
                         ::testing::Values(Size{1280, 720, "16x9"}, Size{1024, 768, "4x3"}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
