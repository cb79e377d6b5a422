// The results screens drawn for real (OpenGL through SDL's offscreen driver) in the game's
// "Canvas_UI": the wave results half-way through their count and at their end, and a sheet of
// the 22 rank insignia with the three kill markers. Pictures go to /tmp/results/*.png to be
// looked at:
//   SDL_VIDEODRIVER=offscreen ASAN_OPTIONS=detect_leaks=0 build/<dir>/tests/ui/ui_results_gl_tests
// The checks catch what a broken layout or recipe does (a panel off the screen, markers or
// insignia that do not draw).
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <iostream>
#include <memory>

#include "foundation/GameTypes.h"
#include "combat/EnemyPlaneMgr.h"
#include "combat/Player.h"
#include "combat/Ranks.h"
#include "combat/Scorecard.h"
#include "combat/Wave.h"
#include "engine/anim/AnimationModule.h"
#include "engine/audio/AudioSystem.h"
#include "engine/audio/null/NullAudio.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Template.h"
#include "engine/core/Transform.h"
#include "engine/i18n/LocalizationManager.h"
#include "engine/input/InputSystem.h"
#include "engine/physics/PhysicsSystem.h"
#include "engine/render/ImageFile.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/Renderer.h"
#include "engine/storage/PlainStore.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/GridLayoutGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiSystem.h"
#include "foundation/GameSettings.h"
#include "foundation/GameState.h"
#include "support/TempFolder.h"
#include "ui/MenuCompetitiveResults.h"
#include "ui/MenuGameResults.h"
#include "ui/MenuWaveResults.h"
#include "ui/Menus.h"
#include "ui/ResultsPictures.h"
#include "ui/SpinUpNumber.h"
#include "support/OffscreenGl.h"
#include "ScreenShotSupport.h"

namespace {

using namespace engine;
using namespace test::screens;

// Builds a fresh offscreen game for a test, brings a results screen to a chosen moment and judges
// the picture by counting pixels. SetUp installs the engine's systems and registers the component
// types; the test then instantiates the canvas, or a sheet of its own, and for a results screen
// fills in the game state before calling Show. Step moves time on in 0.02 s frames, Shoot saves a
// frame and reads it back, and Count tallies the pixels inside a RectOf rectangle that pass a
// colour test.
constexpr int c_Width = 1280;
constexpr int c_Height = 720;

bool Dark(const Color32& c) { return c.r + c.g + c.b < 150; }
bool Red(const Color32& c) { return c.r > 150 && c.g < 80 && c.b < 80; }
bool Metal(const Color32& c) { return c.r > 180 && c.g > 140 && c.r - c.b < 120 && !Paper(c); }

// One size only: the pictures are named without it.
class ResultsScreenshotTest : public test::screens::ShotTest {
 protected:
  ResultsScreenshotTest() : ShotTest("/tmp/results", {c_Width, c_Height, ""}, 0) {}
  void SetUp() override {
    if (!Draw()) return;
    InstallPhysicsAndSilence();
    Launch();
  }
  void TearDown() override {
    EnemyPlaneMgr::CurrentWave(nullptr);
    GameSettings::GameMode = e_GameMode::Arcade;
    ShotTest::TearDown();
  }
};

// Campaign wave 9 (ten Zeros), all shot down with two special targets, promoted at its end.
TEST_F(ResultsScreenshotTest, TheWaveResultsCountUpOnThePaperPanelWithTheirKillMarkers) {
  ASSERT_NO_FATAL_FAILURE(ShowCanvas());
  GameSettings::GameMode = e_GameMode::Campaign;
  Player::Instance();
  Player::Health(GameSettings::PlayerHP);
  Player::Rank(Ranks::RankAtWave(8));
  Player::CoinsEarned(120);
  FlyWave(9, 640, 85, 10);
  Scorecard::LevelSpecialKills(2);
  GameState::Instance()->m_gameState = e_GameState::BetweenWaves;

  MenuWaveResults::Show();
  MenuWaveResults& s = *MenuWaveResults::Instance();
  Step(160);  // markers placed, the hits half-way
  ASSERT_FALSE(MenuWaveResults::Finished);
  ASSERT_GT(s.m_hitsSpinner->Value(), 0);
  const Picture mid = Shoot("wave_results_midcount");
  const Rect panel =
      RectOf(*s.m_killMarkerLayout->GetTransform().Parent()->GetGameObject().GetComponent<RectTransform>());
  EXPECT_GE(panel.xMin(), 0.0f);
  EXPECT_LE(panel.xMax(), static_cast<float>(c_Width));
  EXPECT_GE(panel.yMin(), 0.0f);
  EXPECT_LE(panel.yMax(), static_cast<float>(c_Height));
  EXPECT_GT(mid.Count(panel, Paper), static_cast<int>(panel.width * panel.height * 0.3f));
  // Ten Japanese discs in the marker grid.
  EXPECT_GT(mid.Count(RectOf(*s.m_killMarkerLayout), Red), 10 * 300);

  // The promotion flashes its caption, the rank line and the insignia.
  for (int i = 0; i < 3000 && !s.m_rankFieldPromoText->ActiveSelf(); ++i) Step();
  Step(6);
  const Picture flash = Shoot("wave_results_promotion");
  const Rect caption = RectOf(*s.m_rankFieldPromoText->GetComponent<RectTransform>());
  EXPECT_GT(flash.Count(caption, [](const Color32& c) { return c.r > 240 && c.g > 225 && c.b > 170; }), 300)
      << "the lens flare over the promotion";

  for (int i = 0; i < 3000 && !MenuWaveResults::Finished; ++i) Step();
  ASSERT_TRUE(MenuWaveResults::Finished);
  Step(40);  // the last flares die away
  const Picture end = Shoot("wave_results_end");
  EXPECT_GT(end.Count(RectOf(*s.m_rankInsignia), Metal), 200) << "the new insignia shows";
}

// An arcade wave at its end: Continue names the next wave and the hint says a touch continues.
TEST_F(ResultsScreenshotTest, AnArcadeWaveEndsWithTheNextWaveAndTheTapHint) {
  ASSERT_NO_FATAL_FAILURE(ShowCanvas());
  GameSettings::GameMode = e_GameMode::Arcade;
  Player::Instance();
  Player::Health(GameSettings::PlayerHP);
  FlyWave(3, 120, 14, 4);
  GameState::Instance()->m_gameState = e_GameState::BetweenWaves;
  ASSERT_NO_FATAL_FAILURE(RunWaveResults());
  Step(40);
  const Picture end = Shoot("wave_results_arcade");
  MenuWaveResults& s = *MenuWaveResults::Instance();
  ASSERT_TRUE(s.m_continueHint && s.m_continueHint->ActiveSelf());
  EXPECT_GT(end.Count(RectOf(*s.m_continueHint->GetComponent<RectTransform>()),
                      [](const Color32& c) { return c.g > c.r + 10 && c.g > c.b + 20 && c.g < 140; }),
            150)
      << "the tap hint draws";
}

// The end of the same game: its totals counted under the final score, then the rank reached.
TEST_F(ResultsScreenshotTest, TheGameResultsShowTheTotalsAndTheRankReached) {
  ASSERT_NO_FATAL_FAILURE(ShowCanvas());
  Player::Instance();
  Player::Rank(Ranks::RankAtWave(16));
  Scorecard::Reset();
  TallyGame();
  EnemyPlaneMgr::WaveNumber(17);
  GameState::Instance()->m_gameState = e_GameState::GameOver;
  ASSERT_NO_FATAL_FAILURE(RunGameResults());
  Step(40);
  const Picture shot = Shoot("game_results");
  MenuGameResults& s = *MenuGameResults::Instance();
  EXPECT_GT(shot.Count(RectOf(*s.m_rankInsignia), Metal), 200) << "the insignia of the rank reached";
  EXPECT_GT(
      shot.Count(RectOf(*s.m_personalBestText), [](const Color32& c) { return c.r > 110 && c.g < 70 && c.b < 70; }),
      200)
      << "the personal best note";
}

// A competitive match: the label rows with the match's counts, the points per category and the
// final score they carry along.
TEST_F(ResultsScreenshotTest, TheCompetitiveResultsLabelTheirRowsAndCountTheFinalScore) {
  ASSERT_NO_FATAL_FAILURE(ShowCanvas());
  GameSettings::GameMode = e_GameMode::Competitive;
  Scorecard::Reset();
  Scorecard::TotalHits(1830);
  Scorecard::TotalCritHits(96);
  Scorecard::TotalKills(25);
  MenuCompetitiveResults::Show();
  for (int i = 0; i < 3000 && !MenuCompetitiveResults::Finished; ++i) Step();
  ASSERT_TRUE(MenuCompetitiveResults::Finished);
  const Picture shot = Shoot("competitive_results");
  MenuCompetitiveResults& s = *MenuCompetitiveResults::Instance();
  Transform* row = s.GetTransform().Find(std::string(MenuCompetitiveResults::c_LabelPath) + "Planes Destroyed");
  ASSERT_NE(row, nullptr);
  EXPECT_GT(shot.Count(RectOf(*row->GetGameObject().GetComponent<RectTransform>()), Dark), 150) << "a written row";
}

// Every insignia on a paper sheet in rank order, four rows, with the three kill markers.
TEST_F(ResultsScreenshotTest, TheRankInsigniaSheetShowsEveryRankApart) {
  GameObject* root = GameObject::Create("Sheet");
  root->AddComponent<RectTransform>();
  root->AddComponent<Canvas>();
  auto* scaler = root->AddComponent<CanvasScaler>();
  (void)scaler;
  GameObject* paper = GameObject::Create("Paper", &root->GetTransform());
  auto* paperRect = paper->AddComponent<RectTransform>();
  paperRect->SetAnchorMin(Vector2(0, 0));
  paperRect->SetAnchorMax(Vector2(1, 1));
  paperRect->SetSizeDelta(Vector2(0, 0));
  paper->AddComponent<Image>()->SetColor(Color(0.91f, 0.86f, 0.75f, 1.0f));

  std::vector<Image*> cells;
  // The three markers follow the ranks in the same run, so a cell's index is its rank up to 21,
  // and 22 to 24 are the markers. The literals 22 and 23 used with the cells rely on MaxRank()
  // being 21.
  for (int rank = 0; rank <= Ranks::MaxRank() + 3; ++rank) {
    GameObject* cell = GameObject::Create("Cell", &paper->GetTransform());
    auto* rect = cell->AddComponent<RectTransform>();
    // Seven to a row: number 23 lands in column 2, row 3, with its centre at x 110 + 352 = 462 and
    // y -95 - 528 = -623. The step of 176 leaves 48 between cells of 128.
    const int col = rank % 7, row = rank / 7;
    rect->SetAnchorMin(Vector2(0, 1));
    rect->SetAnchorMax(Vector2(0, 1));
    rect->SetPivot(Vector2(0.5f, 0.5f));
    rect->SetAnchoredPosition(
        Vector2(110.0f + 176.0f * static_cast<float>(col), -95.0f - 176.0f * static_cast<float>(row)));
    rect->SetSizeDelta(Vector2(128, 128));
    auto* image = cell->AddComponent<Image>();
    if (rank <= Ranks::MaxRank()) {
      image->SetSprite(Ranks::GetInsignia(rank));
    } else {
      image->SetSprite(Resources::Load<Sprite>(std::string(ResultsPictures::c_Folder) +
                                               ResultsPictures::MarkerNames()[static_cast<std::size_t>(rank - 22)]));
      rect->SetSizeDelta(Vector2(64, 64));
    }
    image->SetPreserveAspect(true);
    cells.push_back(image);
  }
  Step(2);
  const Picture sheet = Shoot("rank_insignia");
  for (int rank = 1; rank <= Ranks::MaxRank(); ++rank) {
    EXPECT_GT(sheet.Count(RectOf(*cells[static_cast<std::size_t>(rank)]), Dark), 40)
        << "an outlined mark, rank " << rank;
  }
  // Cell 23 holds MarkerNames()[1], since 23 - 22 = 1.
  EXPECT_GT(sheet.Count(RectOf(*cells[23]), Red), 400) << "the Japanese disc";
}

}  // namespace
