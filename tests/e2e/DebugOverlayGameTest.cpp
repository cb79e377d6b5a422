// The debug overlay in a running arcade game, headless, on the real level and assets: the status
// lines, the frame time and the wave timer read-outs of the debug canvas, and what the test
// buttons do to the game they are pressed in.
#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "HeadlessGame.h"
#include "CommandLine.h"
#include "StartupWatch.h"
#include "Systems.h"
#include "combat/EnemyPlaneMgr.h"
#include "combat/Player.h"
#include "combat/Scorecard.h"
#include "combat/Wave.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Random.h"
#include "engine/core/SceneManager.h"
#include "engine/debug/DebugOverlay.h"
#include "engine/input/InputSystem.h"
#include "engine/input/KeyCode.h"
#include "engine/input/scripted/ScriptedInput.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Text.h"
#include "foundation/BuildInfo.h"
#include "foundation/GUIDebug.h"
#include "foundation/GameSettings.h"
#include "foundation/GameState.h"
#include "foundation/GameTypes.h"
#include "foundation/StandIns.h"
#include "foundation/World.h"
#include "support/HeadlessEngine.h"
#include "ui/Menus.h"

namespace {

class DebugOverlayGameTest : public e2e::HeadlessGameTest {
 protected:
  void SetUp() override {
    ASSERT_NO_FATAL_FAILURE(Boot(e_GameMode::Arcade));
  }
  void TearDown() override {
    HeadlessGameTest::TearDown();
  }

  // Starts the game and steps into the first wave's combat, its world in place.
  void StartArcadeGame() {
    ASSERT_NE(engine::SceneManager::Current().LoadScene("Loading"), nullptr);
    ASSERT_TRUE(StepUntil([&] { return m_watch->FramesToMainMenu() >= 0; }, 600));
    ASSERT_TRUE(StepUntil([] { return GameState::State() == e_GameState::InCombat; }, 2000));
    ASSERT_TRUE(StepUntil([] { return World::State == World::e_State::Ready; }, 2000));
  }

  static GUIDebug& Debug() {
    GUIDebug* debug = GUIDebug::Instance();
    EXPECT_NE(debug, nullptr);
    return *debug;
  }
  // The test buttons as the overlay shows them, opened once.
  static std::vector<GUIDebug::Row> Rows() {
    if (!Debug().m_showButtons) Debug().OverlayRows().at(0).press();
    return Debug().OverlayRows();
  }
  // Presses the test button with this caption; fails when there is none.
  static void Press(const std::string& caption) {
    for (const GUIDebug::Row& row : Rows()) {
      if (row.caption == caption) {
        row.press();
        return;
      }
    }
    ADD_FAILURE() << "no button \"" << caption << "\"";
  }
  static std::string LabelText(const char* name) {
    engine::GameObject* object = engine::GameObject::Find(name);
    engine::Text* label = object ? object->GetComponent<engine::Text>() : nullptr;
    return label ? label->GetText() : "(no label " + std::string(name) + ")";
  }

};

TEST_F(DebugOverlayGameTest, TheReadOutsFollowTheFrameTimeTheWaveAndTheScreens) {
  ASSERT_NO_FATAL_FAILURE(StartArcadeGame());
  Step(500);  // ten seconds of combat
  EXPECT_EQ(LabelText("FPS"), "20.0 ms (50 fps)");
  const std::shared_ptr<Wave> wave = EnemyPlaneMgr::CurrentWave();
  ASSERT_NE(wave, nullptr);
  const int seconds = static_cast<int>(wave->m_time);
  ASSERT_GE(seconds, 2);
  const std::string secondsText = std::to_string(seconds % 60);
  EXPECT_EQ(LabelText("WaveTime"), std::to_string(seconds / 60) + ":" + (seconds % 60 < 10 ? "0" : "") + secondsText);

  // The wave timer runs with the frame-time read-out: with that off it stands still.
  GUIDebug::DisplayFPS(false);
  const std::string stopped = LabelText("WaveTime");
  Step(100);
  EXPECT_EQ(LabelText("FPS"), "");
  EXPECT_EQ(LabelText("WaveTime"), stopped);
  EXPECT_GT(static_cast<int>(wave->m_time), seconds) << "while the wave goes on";

  // The status lines are rebuilt as the overlay draws; the debug overlay draws every frame here.
  Step();
  ASSERT_EQ(GUIDebug::m_DebugItems.size(), 2u);
  EXPECT_TRUE(GUIDebug::m_DebugItems[0].starts_with("Menu: " + Menus::MenuName(Menus::CurrentMenu) + "("))
      << GUIDebug::m_DebugItems[0];
  EXPECT_TRUE(GUIDebug::m_DebugItems[0].ends_with(") Back: " + Menus::MenuName(Menus::PreviousMenu)))
      << GUIDebug::m_DebugItems[0];
  EXPECT_TRUE(GUIDebug::m_DebugItems[1].starts_with("Input mode:\t\t")) << GUIDebug::m_DebugItems[1];
}

// F1 takes the whole of the debug display off the screen and brings it back: the overlay's
// buttons and status lines, and with them the frame time, the wave timer and the blaster's
// read-out on the debug canvas, which stayed on after the overlay went.
TEST_F(DebugOverlayGameTest, F1HidesTheOverlayWithItsReadOutsAndBringsThemBack) {
  ASSERT_NO_FATAL_FAILURE(StartArcadeGame());
  Step(100);
  engine::DebugOverlay* overlay = engine::DebugOverlay::Current();
  ASSERT_NE(overlay, nullptr);
  auto& input = static_cast<engine::ScriptedInput&>(m_engine->GetSystem<engine::InputSystem>()->Backend());
  // A read-out is on screen when its label has text and nothing above it switches its canvas off.
  auto shown = [](const char* name) {
    engine::GameObject* object = engine::GameObject::FindIncludingInactive(name);
    engine::Text* label = object ? object->GetComponent<engine::Text>() : nullptr;
    if (!label || !label->IsActiveAndEnabled() || label->GetText().empty()) return false;
    for (const engine::GameObject* o = object; o; o = o->ParentObject()) {
      const engine::Canvas* canvas = o->GetComponent<engine::Canvas>();
      if (canvas && !canvas->Enabled()) return false;
    }
    return true;
  };
  const char* readOuts[] = {"FPS", "WaveTime", "Zuvezaz_Debug_text"};
  for (const char* name : readOuts) EXPECT_TRUE(shown(name)) << name << " is on before F1";
  ASSERT_TRUE(overlay->Enabled());

  input.TapKey(engine::KeyCode::F1);
  Step(3);
  EXPECT_FALSE(overlay->Enabled());
  for (const char* name : readOuts) EXPECT_FALSE(shown(name)) << name << " stayed on after F1";

  input.TapKey(engine::KeyCode::F1);
  Step(3);
  EXPECT_TRUE(overlay->Enabled());
  for (const char* name : readOuts) EXPECT_TRUE(shown(name)) << name << " is back after a second F1";
}

TEST_F(DebugOverlayGameTest, TheTestButtonsActOnTheGame) {
  ASSERT_NO_FATAL_FAILURE(StartArcadeGame());
  Step(50);

  // Shields: one off, one back.
  const int shields = Player::Health();
  ASSERT_GT(shields, 1);
  Press("Damage");
  EXPECT_EQ(Player::Health(), shields - 1);
  Press("Repair");
  EXPECT_EQ(Player::Health(), shields);

  // Kill Wave: every plane of the wave launched and shot down at once, plausible counts, and
  // the wave over.
  const std::shared_ptr<Wave> wave = EnemyPlaneMgr::CurrentWave();
  ASSERT_NE(wave, nullptr);
  const int planes = wave->PlaneCount();
  ASSERT_GT(planes, 0);
  const int critsBefore = Scorecard::LevelCritHits();
  const int hitsBefore = Scorecard::LevelHits();
  Press("Kill Wave");
  EXPECT_EQ(Scorecard::LevelKills(), planes);
  const int crits = Scorecard::LevelCritHits() - critsBefore;
  // Each plane took one real hit as it was shot down; the rest are made up, 4 to 7 a plane.
  const int hits = Scorecard::LevelHits() - hitsBefore - planes;
  EXPECT_TRUE(crits == planes || crits == 2 * planes) << crits << " critical hits for " << planes << " planes";
  EXPECT_TRUE(hits % planes == 0 && hits / planes >= 4 && hits / planes <= 7) << hits << " hits for " << planes;
  EXPECT_TRUE(wave->m_abort);
  EXPECT_EQ(wave->m_launchedPlanes, planes);
  EXPECT_EQ(static_cast<int>(wave->m_planes.size()), planes) << "each plane was launched";
  EXPECT_FALSE(wave->Active());
  EXPECT_EQ(GameState::State(), e_GameState::WaveComplete);

  // The wave number buttons, each captioned with what it leads to.
  const int number = EnemyPlaneMgr::WaveNumber();
  Press("Next wave: " + std::to_string(number + 1));
  EXPECT_EQ(EnemyPlaneMgr::WaveNumber(), number + 1);
  Press("Wave 98");
  EXPECT_EQ(EnemyPlaneMgr::WaveNumber(), 97);
  EnemyPlaneMgr::WaveNumber(1);
  const int ju390 = Wave::GetNextPlaneAppearance("Ju390");
  ASSERT_GT(ju390, 1);
  const int hitsAfterKill = Scorecard::LevelHits();
  const int critsAfterKill = Scorecard::LevelCritHits();
  const std::size_t planesAfterKill = wave->m_planes.size();
  Press("Next Ju390 wave");
  EXPECT_EQ(EnemyPlaneMgr::WaveNumber(), ju390 - 1);
  EXPECT_EQ(Wave::GetPlanePrefabName(EnemyPlaneMgr::WaveNumber() + 1), "Ju390");
  // What it launches goes down as any shot-down plane does, one hit each, but it makes up no
  // counts of its own.
  EXPECT_EQ(Scorecard::LevelHits() - hitsAfterKill, static_cast<int>(wave->m_planes.size() - planesAfterKill));
  EXPECT_EQ(Scorecard::LevelCritHits(), critsAfterKill);
  EXPECT_EQ(GameState::State(), e_GameState::WaveComplete);

  // Switch worlds: the list position one past the world's number, without planes.
  const std::vector<std::string> names = World::GetPrefabNames(false);
  const int index = World::Index();
  ASSERT_LT(index + 1, static_cast<int>(names.size()));
  const std::string next = names[static_cast<std::size_t>(index + 1)];
  Press("Switch worlds");
  ASSERT_TRUE(StepUntil([&] { return World::Name() == next && World::State == World::e_State::Ready; }, 2000))
      << "world " << World::Name();
}

}  // namespace
