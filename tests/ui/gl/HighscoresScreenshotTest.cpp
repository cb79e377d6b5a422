// The high-score table drawn for real (OpenGL through SDL's offscreen driver) at 16:9 and 4:3: an
// arcade board loaded from the loopback score server with the new row highlighted, and the local
// page of a new player. Pictures go to /tmp/highscores/<page>_<aspect>.png:
//   SDL_VIDEODRIVER=offscreen ASAN_OPTIONS=detect_leaks=0 build/<dir>/tests/ui/ui_highscores_gl_tests
// The checks catch a table that does not draw: the sheet off the screen, columns without text, a
// highlight that does not show.
#include <gtest/gtest.h>

#include <filesystem>
#include <iostream>
#include <memory>
#include <string>

#include "engine/anim/AnimationModule.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Template.h"
#include "engine/core/Transform.h"
#include "engine/i18n/LocalizationManager.h"
#include "engine/input/InputSystem.h"
#include "engine/net/HttpClient.h"
#include "engine/net/Reachability.h"
#include "engine/platform/Config.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/Renderer.h"
#include "engine/storage/PlainStore.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiSystem.h"
#include "foundation/GameSettings.h"
#include "foundation/GameState.h"
#include "foundation/GameTypes.h"
#include "online/Device.h"
#include "online/Highscores.h"
#include "online/ScoreServerFixture.h"
#include "support/OffscreenGl.h"
#include "ScreenShotSupport.h"
#include "support/TempFolder.h"
#include "ui/Menus.h"

namespace {

using namespace test::screens;

// The three colour tests cannot match the same pixel: this one needs blue above 200, the other two
// need it below 90 and 70, and those two part on green, above 190 against below 150. A count for
// one kind of row therefore never includes another's.
bool RowText(const Color32& c) { return c.b > 200 && c.r > 150 && c.g > 150; }   // #ccccff and kin
bool Highlight(const Color32& c) { return c.r > 200 && c.g > 190 && c.b < 90; }  // #ffee00
bool DeviceOrange(const Color32& c) { return c.r > 200 && c.g > 70 && c.g < 150 && c.b < 70; }

class HighscoresScreenshotTest : public test::screens::AspectShotTest {
 protected:
  HighscoresScreenshotTest() : AspectShotTest("/tmp/highscores") {}
  // When Draw() returns false nothing else is set up, so m_server and m_client stay null and
  // TearDown has to allow for that.
  void SetUp() override {
    if (!Draw()) return;
    Launch();
    // The server comes before the client because the client's settings take the CA file from it.
    m_server = std::make_unique<test::ScoreServer>(m_certificates.Path());
    m_server->PointSettingsAtIt();
    engine::Reachability::SetOverride(true);
    engine::HttpClient::Settings settings;
    settings.caFile = m_server->CaFile();
    auto client = std::make_unique<engine::HttpClient>(settings);
    // The raw pointer is taken before the move, since the engine owns the client afterwards and
    // the unique_ptr is left empty.
    m_client = client.get();
    m_engine->AddSystem(std::move(client));
    ShowMenus();
  }
  void TearDown() override {
    if (m_server) m_server->Server().ReleaseHeld();
    AspectShotTest::TearDown();
    // The override, the configuration and the cached GUID are static state that outlives the
    // fixture, so they are reset here to keep one test from affecting the next.
    engine::Reachability::SetOverride(std::nullopt);
    engine::Config::Clear();
    Device::ClearCachedGUID();
  }
  // Inside the class this name hides the namespace's At, which is why the call is qualified.
  Rect At(const char* path) {
    return test::screens::At(e_Menu::HighScores, path);
  }
  void ExpectSheet(const Picture& shot) {
    const Rect panel = At("Panel");
    test::screens::ExpectOnScreen(panel, shot.width, shot.height, "the sheet");
    EXPECT_GT(shot.Count(panel, Paper), static_cast<int>(panel.width * panel.height * 0.15f));
  }

  // Members are destroyed in reverse order, so the folder stays until the server that was given
  // its path is gone.
  test::TempFolder m_certificates;
  std::unique_ptr<test::ScoreServer> m_server;
  engine::HttpClient* m_client = nullptr;
};

TEST_P(HighscoresScreenshotTest, AnArcadeBoardShowsItsRowsWithTheNewOneHighlighted) {
  std::string rows = "[";
  const char* names[] = {"Baron", "Kite", "Ace", "Windy", "Hobbs", "<b>Mako</b>", "Dutch", "Vera",
                         "Otto",  "Lark", "Pip", "Moss",  "Jonas", "Fenn",        "Quill", "Rook"};
  for (int i = 0; i < 16; ++i) {
    if (i) rows += ",";
    // Only row 4 carries this device's GUID. It comes out as ["<b>Hobbs</b>" without the tags,
    // 90000 - 4 * 4100 = 73600, the GUID, 36, 5]; the name after it has the tags, which puts
    // markup in a player's name on the board.
    const std::string device = i == 4 ? Device::GUID() : "X";
    rows += "[\"" + std::string(names[i]) + "\"," + std::to_string(90000 - i * 4100) + ",\"" + device + "\"," +
            std::to_string(40 - i) + "," + std::to_string(i + 1) + "]";
  }
  rows += "]";
  // The route has to be in place before the routine below asks for the board.
  m_server->Server().SetRoute("/leaderboarddata/highscores/2_0_1_1_1_0.htm",
                              test::LoopbackServer::Route::Answer(200, rows));
  Menus::ShowMenu(e_Menu::HighScores);
  Highscores* screen = Highscores::Instance;
  ASSERT_NE(screen, nullptr);
  engine::RoutineHandle show = screen->StartRoutine(screen->iShowNetwork(2, 3));
  // Each pass waits briefly for the network and then steps one frame, so the routine can take up
  // the reply. The cap of 3000 passes turns a routine that never ends into a failed assertion
  // rather than a hang.
  for (int frame = 0; frame < 3000 && show.IsRunning(); ++frame) {
    m_client->WaitForActivity(10);
    m_engine->StepFrames(1, 0.0);
  }
  ASSERT_FALSE(show.IsRunning());
  const Picture shot = Shoot("arcade2");
  ExpectSheet(shot);
  const Rect table = At("Panel/Scroll View/Viewport");
  EXPECT_GT(shot.Count(table, RowText), 2000) << "the rows' text";
  EXPECT_GT(shot.Count(table, Highlight), 100) << "the new row";
  EXPECT_GT(shot.Count(table, DeviceOrange), 100) << "this device's row";
}

TEST_P(HighscoresScreenshotTest, ANewPlayersLocalPageShowsSixModesAtNothing) {
  Highscores::Show();
  const Picture shot = Shoot("local");
  ExpectSheet(shot);
  const Rect table = At("Panel/Scroll View/Viewport");
  EXPECT_GT(shot.Count(table, DeviceOrange), 1000) << "six rows in this device's colour";
  EXPECT_EQ(shot.Count(table, Highlight), 0) << "none highlighted";
}

// The name becomes part of the test's name, where GoogleTest accepts only letters, digits and
// underscores, hence 16x9 and not 16:9.
INSTANTIATE_TEST_SUITE_P(Aspects, HighscoresScreenshotTest,
                         ::testing::Values(Size{1280, 720, "16x9"}, Size{1024, 768, "4x3"}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
