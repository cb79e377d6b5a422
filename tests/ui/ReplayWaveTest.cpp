// The replay list as the game ships it (Templates/UI/Canvas_UI), opened from the pause menu of a
// campaign game: its rows from the saved wave down to 1, what a missing or damaged save gives,
// and where a chosen row leads.
#include <gtest/gtest.h>

#include <climits>
#include <string>
#include <vector>

#include "ScreensFixture.h"
#include "combat/EnemyPlane.h"
#include "combat/EnemyPlaneMgr.h"
#include "combat/Player.h"
#include "combat/Wave.h"
#include "engine/core/Template.h"
#include "engine/i18n/TextFormat.h"
#include "engine/ui/Button.h"
#include "foundation/AirplaneSpec.h"
#include "foundation/SaveGame.h"
#include "ui/MenuGame.h"
#include "ui/MenuPreWave.h"
#include "ui/MenuReplayWave.h"
#include "ui/TermCatalog.h"

namespace {

using e_Menu = Menus::e_Menu;

class ReplayWaveTest : public test::ScreensTest {
 protected:
  ReplayWaveTest() {
    GameSettings::GameMode = e_GameMode::Campaign;
    Player::Instance();
    LoadShippedCanvas();
  }

  // Saves a campaign game whose last completed wave is `lastWave`.
  static void SaveLastWave(int lastWave) {
    Player::LastCompletedWave(lastWave);
    ASSERT_TRUE(SaveGame::Save());
    Player::LastCompletedWave(0);
  }
  // The rows as they stand, top to bottom (rows on their way out skipped).
  static std::vector<ReplayWaveButton*> Rows() {
    std::vector<ReplayWaveButton*> rows;
    if (engine::Transform* root = MenuReplayWave::m_waveButtonsRoot.Get()) {
      for (engine::Transform* child : root->Children()) {
        auto* row = child->GetGameObject().GetComponent<ReplayWaveButton>();
        if (row && !child->GetGameObject().IsDestroyRequested()) rows.push_back(row);
      }
    }
    return rows;
  }
  void OpenFromThePauseMenu() {
    MenuGame::Show();
    engine::GameObject* replay = At("Menu_Game/Panel/Content/Button_Replay");
    ASSERT_NE(replay, nullptr);
    replay->GetComponent<engine::Button>()->Press();
    Step();
    ASSERT_EQ(Menus::CurrentMenu, e_Menu::ReplayWave);
  }
};

TEST_F(ReplayWaveTest, RowsRunFromTheSavedWaveDownToOneNamingEachWavesPlanes) {
  SaveLastWave(6);
  OpenFromThePauseMenu();
  const std::vector<ReplayWaveButton*> rows = Rows();
  ASSERT_EQ(rows.size(), 7u);
  bool sawBonus = false;
  for (int i = 0; i < 7; ++i) {
    const int w = 7 - i;
    EXPECT_EQ(rows[i]->m_waveNum, w);
    EnemyPlane* info = Wave::GetPlaneInfo(w);
    ASSERT_TRUE(info && info->HasSpec()) << w;
    const char* const classNames[] = {"Fighter", "Bomber", "Drone", "UFO", "V2", "Static"};
    const std::string className = classNames[static_cast<int>(info->Spec().Class)];
    const std::string expected = engine::TextFormat::Format(
        "<b>{0}:</b> {1} {2} (x {3})",
        {w, info->Spec().Name, TermCatalog::Translate("Plane/" + className), Wave::GetPlaneCount(w)});
    EXPECT_EQ(rows[i]->m_text->GetText(), expected);
    EXPECT_EQ(rows[i]->m_text->GetColor() == ReplayWaveButton::c_BonusColor, Wave::IsBonusWave(w)) << w;
    sawBonus = sawBonus || Wave::IsBonusWave(w);
  }
  EXPECT_TRUE(sawBonus) << "the first seven waves hold a bonus wave";

  // Back returns to the pause menu, the game still paused.
  Menus::Back();
  EXPECT_EQ(Menus::CurrentMenu, e_Menu::Game);
  EXPECT_TRUE(GameState::Paused());
}

TEST_F(ReplayWaveTest, AMissingOrDamagedSaveStillGivesABoundedListFromWaveOne) {
  struct Case {
    const char* save;
    int lastWave;  // -1: no file at all
    int rows;
  };
  const Case cases[] = {
      {"none", -1, 1},
      {"wave 0", 0, 1},
      {"negative", -5, 1},
      {"two billion", 2000000000, MenuReplayWave::c_MaxRows},
      {"the largest number", INT_MAX - 1, MenuReplayWave::c_MaxRows},
  };
  for (const Case& c : cases) {
    SaveGame::Delete();
    if (c.save != std::string("none")) SaveLastWave(c.lastWave);
    MenuReplayWave::Show(false);
    const std::vector<ReplayWaveButton*> rows = Rows();
    ASSERT_EQ(static_cast<int>(rows.size()), c.rows) << c.save;
    EXPECT_EQ(rows.front()->m_waveNum, c.rows) << c.save;
    EXPECT_EQ(rows.back()->m_waveNum, 1) << c.save;
    Step();  // the last list's rows go
  }
}

TEST_F(ReplayWaveTest, AnEarlyWaveContinuesAtOnceAndALateOneOpensTheShopFirst) {
  struct Case {
    int wave;
    bool shop;
  };
  // The campaign adds a power-up slot every 4 waves: from wave 6 on the shop comes first.
  ASSERT_EQ(GameSettings::AddPowerupEvery(), 4);
  for (const Case& c : {Case{3, false}, Case{5, false}, Case{6, true}}) {
    m_states.clear();
    GameState::Instance()->m_gameState = e_GameState::InCombat;
    SaveLastWave(6);
    OpenFromThePauseMenu();
    ReplayWaveButton* row = nullptr;
    for (ReplayWaveButton* r : Rows()) {
      if (r->m_waveNum == c.wave) row = r;
    }
    ASSERT_NE(row, nullptr) << c.wave;
    row->GetGameObject().GetComponent<engine::Button>()->Press();
    EXPECT_EQ(EnemyPlaneMgr::WaveNumber(), c.wave);
    EXPECT_EQ(WasEver(e_GameState::GameContinuing), !c.shop) << c.wave;
    EXPECT_EQ(Menus::CurrentMenu == e_Menu::PreWave, c.shop) << c.wave;
    if (c.shop) {
      EXPECT_TRUE(MenuPreWave::m_continuing) << "its Ready goes on with the game";
    }
    GameState::QuitGame();
    Step();
  }
}

}  // namespace
