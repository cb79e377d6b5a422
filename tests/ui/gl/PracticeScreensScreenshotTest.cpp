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

namespace {

using engine::Color32;
using engine::Rect;
using e_Menu = Menus::e_Menu;

struct Size {
  int width, height;
  const char* name;
};

using test::Picture;

bool Paper(const Color32& c) { return c.r > 200 && c.g > 185 && c.b > 140 && c.r > c.b + 25; }
bool Light(const Color32& c) { return c.r > 215 && c.g > 205 && c.b > 170; }
bool Olive(const Color32& c) { return c.g > c.b + 15 && c.r < 140 && c.g > 70 && c.g < 150; }

class PracticeScreensScreenshotTest : public ::testing::TestWithParam<Size> {
 protected:
  void SetUp() override {
    m_engine = test::MakeOffscreenEngine(BRACKWING_GAME_ASSETS, m_data.Path());
    engine::InstallScriptedInput(*m_engine);
    engine::RegisterUiResources(m_engine->GetResources());
    engine::UiSystem::Install(*m_engine);
    engine::InstallAnimation(*m_engine);
    if (!engine::RenderSystem::Install(*m_engine, test::OffscreenRenderOptions(GetParam().width, GetParam().height))) {
      m_engine.reset();
      GTEST_SKIP() << "no OpenGL 3.3 context can be made here";
    }
    engine::LocalizationManager::Reload();
    engine::LocalizationManager::SetCurrentLanguageCode("en");
    RegisterGameTypes();
    GameSettings::EnsureSettingsLoaded();
    engine::PlainStore::Instance().SetBool("HasRun", true);
    engine::GameObject::Create("GameState")->AddComponent<GameState>();
    Step();
    auto cover = engine::Resources::Load<engine::Template>("Templates/UI/CovertArt");
    auto canvas = engine::Resources::Load<engine::Template>("Templates/UI/Canvas_UI");
    ASSERT_NE(cover, nullptr);
    ASSERT_NE(canvas, nullptr);
    engine::GameObject::Create("EventSystem")->AddComponent<engine::EventSystem>();
    cover->Instantiate();
    m_root = canvas->Instantiate();
    Step(2);
    std::filesystem::create_directories("/tmp/practice-screens");
  }
  void TearDown() override { m_engine.reset(); }
  void Step(int frames = 1) { m_engine->StepFrames(frames, 0.02); }

  Picture Shoot(const std::string& screen) {
    Step(12);  // open animations done
    const std::string path = "/tmp/practice-screens/" + screen + "_" + GetParam().name + ".png";
    engine::Renderer::CaptureScreenshot(path);
    Step();
    std::cout << "screenshot: " << path << "\n";
    Picture picture;
    EXPECT_TRUE(picture.Read(path)) << path;
    if (picture.rgba.empty()) picture.Blank(GetParam().width, GetParam().height);
    return picture;
  }
  Rect At(e_Menu menu, const char* path) {
    engine::GameObject* screen = Menus::GetMenuObj(menu);
    engine::Transform* t = screen ? screen->GetTransform().Find(path) : nullptr;
    EXPECT_NE(t, nullptr) << path;
    return t ? t->GetGameObject().GetComponent<engine::RectTransform>()->WorldRect() : Rect();
  }
  // The paper sheet is on the screen, with light letters on an olive button.
  void ExpectScreen(const Picture& shot, e_Menu menu, const char* button, const char* sheet = "Panel/Content") {
    const Rect panel = At(menu, sheet);
    EXPECT_GE(panel.xMin(), 0.0f) << Menus::MenuName(menu);
    EXPECT_LE(panel.xMax(), static_cast<float>(shot.width)) << Menus::MenuName(menu);
    EXPECT_GE(panel.yMin(), 0.0f) << Menus::MenuName(menu);
    EXPECT_LE(panel.yMax(), static_cast<float>(shot.height)) << Menus::MenuName(menu);
    EXPECT_GT(shot.Count(panel, Paper), static_cast<int>(panel.width * panel.height * 0.2f)) << Menus::MenuName(menu);
    const Rect b = At(menu, button);
    EXPECT_GT(b.height * GetParam().height / 720.0f, 40.0f) << "a button a finger can hit";
    EXPECT_GT(shot.Count(b, Light), 150) << button;
    EXPECT_GT(shot.Count(b, Olive), static_cast<int>(b.width * b.height * 0.3f)) << button;
  }

  test::TempFolder m_data;
  std::unique_ptr<engine::Engine> m_engine;
  engine::GameObject* m_root = nullptr;
};


// The panel and every row of `list` inside the picture, each label with light or dark letters.
void ExpectInside(const Picture& shot, const Rect& r, const std::string& what) {
  EXPECT_GE(r.xMin(), 0.0f) << what;
  EXPECT_LE(r.xMax(), static_cast<float>(shot.width)) << what;
  EXPECT_GE(r.yMin(), 0.0f) << what;
  EXPECT_LE(r.yMax(), static_cast<float>(shot.height)) << what;
}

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
    ExpectInside(shot, panel, Menus::MenuName(list));
    EXPECT_GT(shot.Count(panel, Paper), static_cast<int>(panel.width * panel.height * 0.2f));
    engine::Transform* rows = Menus::GetMenuObj(list)->GetTransform().Find("Panel/Content/List");
    ASSERT_NE(rows, nullptr);
    ASSERT_GT(rows->ChildCount(), 2);
    for (int i = 0; i < rows->ChildCount(); ++i) {
      engine::GameObject& row = rows->GetChild(i)->GetGameObject();
      const Rect r = row.GetComponent<engine::RectTransform>()->WorldRect();
      ExpectInside(shot, r, row.Name());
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
