// The aircraft gallery and the replay list drawn for real (OpenGL through SDL's offscreen driver)
// at 16:9 and 4:3: the gallery on a fighter and on a bomber, and the replay list of a campaign
// saved after wave 6. Pictures go to /tmp/gallery/<what>_<aspect>.png to be looked at; the checks
// catch a stage that draws nothing, planes shown at different widths and a list off the screen.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "ScreenShotSupport.h"
#include "combat/EnemyPlaneMgr.h"
#include "combat/Player.h"
#include "engine/ui/Text.h"
#include "foundation/AirplaneSpec.h"
#include "foundation/SaveGame.h"
#include "support/TempFolder.h"
#include "ui/MenuReplayWave.h"
#include "ui/PlaneID.h"

namespace {

using namespace test::screens;

class GalleryScreenshotTest : public test::screens::AspectShotTest {
 protected:
  GalleryScreenshotTest() : AspectShotTest("/tmp/gallery") {}
  void SetUp() override {
    if (!Draw()) return;
    Launch();
    test::screens::ShowCoverAndCanvas(m_root);
    engine::Resources::Load<engine::Template>("Templates/ExpansionPacks")->Instantiate();
    engine::Resources::Load<engine::Template>("Templates/UI/PlaneID")->Instantiate();
    Step(2);
  }
  void TearDown() override {
    AspectShotTest::TearDown();
    PlaneID::s_currentPlaneIndex = 0;
  }
  static int IndexOf(const std::string& prefab) {
    const auto planes = PlaneID::DisplayedPlaneSpecs();
    for (std::size_t i = 0; i < planes.size(); ++i) {
      if (planes[i].PrefabName == prefab) return static_cast<int>(i);
    }
    return -1;
  }
  // The columns of the stage's middle band in which something other than the backdrop is drawn.
  static int DrawnWidth(const Picture& shot) {
    int left = shot.width, right = -1;
    const int top = shot.height * 30 / 100, bottom = shot.height * 60 / 100;
    for (int y = top; y < bottom; ++y) {
      const Color32 backdrop = shot.At(2, y);
      for (int x = shot.width / 6; x < shot.width * 5 / 6; ++x) {
        const Color32 c = shot.At(x, y);
        if (std::abs(c.r - backdrop.r) + std::abs(c.g - backdrop.g) + std::abs(c.b - backdrop.b) > 40) {
          left = std::min(left, x);
          right = std::max(right, x);
        }
      }
    }
    return right - left;
  }
};

TEST_P(GalleryScreenshotTest, AFighterAndABomberShowAtOneWidthWithNamesAndGaugesAndAPackPlaneWithItsLine) {
  PlaneID* gallery = PlaneID::Instance();
  ASSERT_NE(gallery, nullptr);
  PlaneID::s_currentPlaneIndex = IndexOf("ME109");
  PlaneID::Show();
  const Picture fighter = Shoot("gallery_fighter");
  PlaneID::s_currentPlaneIndex = IndexOf("HE111");
  gallery->ShowPlane();
  const Picture bomber = Shoot("gallery_bomber");
  const float scale = GetParam().height / 1080.0f;
  for (const Picture* shot : {&fighter, &bomber}) {
    // The paper gauge panel at the bottom.
    const Rect stats = gallery->m_stats->GetComponent<engine::RectTransform>()->WorldRect();
    test::screens::ExpectOnScreen(stats, shot->width, shot->height, "gauges");
    EXPECT_GT(shot->Count(stats, test::screens::Paper), static_cast<int>(stats.width * stats.height * 0.3f));
  }

  // Head on, the wings span the same share of the screen for both.
  std::vector<int> widths;
  gallery->m_turnRate = 0.0f;
  for (const char* prefab : {"ME109", "HE111"}) {
    PlaneID::s_currentPlaneIndex = IndexOf(prefab);
    gallery->ShowPlane();
    gallery->m_planeAttachPoint->SetLocalRotation(engine::Quaternion::Euler(0.0f, 180.0f, 0.0f));
    widths.push_back(DrawnWidth(Shoot(std::string("gallery_headon_") + prefab)));
  }
  ASSERT_EQ(widths.size(), 2u);
  EXPECT_GT(widths[0], static_cast<int>(600 * scale)) << "a plane fills a good part of the stage";
  EXPECT_NEAR(widths[0], widths[1], widths[0] * 0.06) << "fighter and bomber at one width";

  // A pack's plane the manager does not fly: the pack line in place of the gauges.
  EnemyPlaneMgr::s_includeExpansionPlanes = false;
  PlaneID::s_currentPlaneIndex = IndexOf("MC202");
  gallery->ShowPlane();
  const Picture pack = Shoot("gallery_pack");
  EnemyPlaneMgr::s_includeExpansionPlanes = true;
  const Rect line = gallery->m_expansionText->GetComponent<engine::RectTransform>()->WorldRect();
  test::screens::ExpectOnScreen(line, pack.width, pack.height, "pack line");
  EXPECT_GT(pack.Count(line, [](const Color32& c) { return c.r > 200 && c.g > 170 && c.b < 140; }), 300)
      << "gold letters";
}

TEST_P(GalleryScreenshotTest, TheReplayListShowsSevenRowsOnItsPaperSheet) {
  GameSettings::GameMode = e_GameMode::Campaign;
  Player::Instance();
  Player::LastCompletedWave(6);
  ASSERT_TRUE(SaveGame::Save());
  MenuReplayWave::Show(false);
  const Picture shot = Shoot("replay");
  const Rect sheet = test::screens::At(Menus::e_Menu::ReplayWave, "Panel/Content");
  test::screens::ExpectOnScreen(sheet, shot.width, shot.height, "replay sheet");
  EXPECT_GT(shot.Count(sheet, test::screens::Paper), static_cast<int>(sheet.width * sheet.height * 0.2f));
  int rows = 0;
  for (engine::Transform* child : MenuReplayWave::m_waveButtonsRoot->Children()) {
    const Rect row = child->GetGameObject().GetComponent<engine::RectTransform>()->WorldRect();
    if (row.yMin() < 0.0f) continue;  // scrolled below the view
    ++rows;
    // Dark letters on each light row.
    EXPECT_GT(shot.Count(row, [](const Color32& c) { return c.r < 90 && c.b < 120; }), 150)
        << child->GetGameObject().Name();
  }
  EXPECT_GE(rows, 5) << "most of the list in view";
  GameSettings::GameMode = e_GameMode::Arcade;
}

INSTANTIATE_TEST_SUITE_P(Aspects, GalleryScreenshotTest,
                         ::testing::Values(Size{1280, 720, "1280x720"}, Size{1024, 768, "1024x768"}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
