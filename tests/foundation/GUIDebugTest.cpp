// GUIDebug: the debug log's placeholders and its format errors (logged, never thrown, outside
// text never read as a pattern), silence and release values of the flags in release builds,
// the debug canvas switched off there, the frame-time read-out and the screenshot name.
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <regex>
#include <string>

#include "SceneText.h"
#include "ScratchDataFolder.h"
#include "engine/core/Application.h"
#include "engine/core/GameObject.h"
#include "engine/debug/DebugOverlay.h"
#include "engine/i18n/LocalizationManager.h"
#include "engine/render/RenderSystem.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiSystem.h"
#include "foundation/BuildInfo.h"
#include "foundation/GUIDebug.h"
#include "foundation/GameSettings.h"
#include "foundation/GameTypes.h"
#include "foundation/StandIns.h"
#include "support/HeadlessEngine.h"
#include "ui/Localization.h"
#include "ui/Menus.h"

namespace {

using namespace engine;

// Runs GUIDebug inside a headless engine and judges it by what it leaves behind: captured log
// messages, active objects, label text and overlay rows. A test that depends on the kind of build
// chooses it with MakeBuild, loads a scene through MakeDebugObject or its own scene text, and then
// steps frames so that start-up and per-frame code has run before the checks. The build setting,
// the menu state and the debug lines are static and outlive a scene, so they are put back or
// cleared by hand.
class GUIDebugTest : public test::HeadlessEngineTest {
 protected:
  void SetUp() override {
    RegisterGameTypes();
    // Read before MakeBuild can overwrite it, so TearDown hands the next test the setting this one
    // started with.
    m_debugSetting = BuildInfo::DebugBuildSetting();
  }
  void TearDown() override { BuildInfo::SetDebugBuildSetting(m_debugSetting); }

  // The setting is written before the component is added, so a BuildInfo that reads it on waking
  // already finds the chosen kind of build.
  static void MakeBuild(bool debug) {
    BuildInfo::SetDebugBuildSetting(debug);
    GameObject::Create("BuildInfo")->AddComponent<BuildInfo>();
  }

  // The debug object of a scene, with its canvas child, as the scene data gives it.
  static GUIDebug* MakeDebugObject(const char* fields) {
    // The fields text is spliced in straight after the type entry and its comma, so it must be one
    // or more JSON members without a trailing comma: "m_displayFPS": true gives { "type":
    // "GUIDebug", "m_displayFPS": true }. An empty text would leave the comma dangling and the
    // scene unreadable.
    test::BuildSceneText("Level01", std::string(R"({ "objects": [ { "name": "Debug", "components": [
        { "type": "GUIDebug", )") + fields +
                                        R"( } ], "children": [ { "name": "Canvas_Debug" } ] } ] })");
    return GUIDebug::Instance();
  }

  // The build setting as it was before the test; TearDown writes it back.
  bool m_debugSetting = false;
};

TEST_F(GUIDebugTest, PlaceholdersTakeTheArgumentsInOrderWithWidthAndFormat) {
  MakeBuild(true);
  // The call is stored rather than made here, so that it runs after the loop has set up its
  // capture.
  struct Case {
    std::function<void()> log;
    const char* written;
  };
  // Numbers follow the .NET style of format: 1000/60 = 16.667 under 0.0 rounds to 16.7, 00 pads 5
  // to 05, N0 groups thousands, D3 pads 7 to 007. A width of 4 aligns right and -4 aligns left.
  // Doubled braces give one literal brace, and booleans are written True and False.
  const Case cases[] = {
      {[] { GUIDebug::Log("a{0}b"); }, "aFalseb"},  // the one-argument form has (false, nothing)
      {[] { GUIDebug::Log("[{1}]"); }, "[]"},
      {[] {
         GUIDebug::Log("{1} before {0}", {"second", "first"});
       },
       "first before second"},
      {[] {
         GUIDebug::Log("{0:0.0} ms ({1:0.} fps)", {1000.0f / 60.0f, 60.0f});
       },
       "16.7 ms (60 fps)"},
      {[] {
         GUIDebug::Log("{0}:{1:00}", {2, 5});
       },
       "2:05"},
      {[] {
         GUIDebug::Log("{0:N0} points, {1:D3}", {1234567, 7});
       },
       "1,234,567 points, 007"},
      {[] { GUIDebug::Log("|{0,4}|{0,-4}|", {7}); }, "|   7|7   |"},
      {[] { GUIDebug::Log("{{literal}} {0}", {true}); }, "{literal} True"},
      {[] { GUIDebug::LogWarning("no placeholders"); }, "no placeholders"},
  };
  for (const Case& c : cases) {
    // A fresh capture for each case keeps the count at that case's own message. A capture of
    // LogType::Log is also expected to see what LogWarning and LogError write.
    test::LogCapture log(LogType::Log);
    c.log();
    // An ASSERT, because the next line reads element 0 and must not run on an empty list.
    ASSERT_EQ(log.Messages().size(), 1u) << c.written;
    EXPECT_EQ(log.Messages()[0], c.written);
  }
}

TEST_F(GUIDebugTest, OutsideTextIsOnlyEverAnArgumentSoItsBracesAreWrittenAsTheyAre) {
  MakeBuild(true);
  test::LogCapture log(LogType::Log);
  // A second formatting pass over this text would trip on it: {1:00} has no argument, as one is
  // given, and the closing and opening braces at the end match nothing. The text coming through
  // unchanged shows that arguments are inserted and not scanned again.
  const std::string serverAnswer = "error {0} at {1:00} }{";
  GUIDebug::LogError("Server answered: {0}", {serverAnswer});
  ASSERT_EQ(log.Messages().size(), 1u);
  EXPECT_EQ(log.Messages()[0], "Server answered: error {0} at {1:00} }{");
}

TEST_F(GUIDebugTest, AFormatErrorIsLoggedInsteadOfTheMessageAndNothingThrows) {
  MakeBuild(true);
  struct Case {
    std::function<void()> log;
    const char* why;
  };
  // Positions count from 0 in the pattern, so the brace in "a { b" is at 2. An unclosed,
  // non-numeric or badly formatted placeholder is reported at its opening brace. With two
  // arguments the valid indexes are 0 and 1, so {2} fails. LogWarning without arguments has none
  // at all, unlike the one-argument Log, which fills in two.
  const Case cases[] = {
      {[] { GUIDebug::Log("a { b"); }, "'{' at 2"},  // a literal brace is no placeholder
      {[] { GUIDebug::Log("a } b"); }, "'}' at 2"},
      {[] { GUIDebug::Log("{0", {1}); }, "'{' at 0"},
      {[] { GUIDebug::Log("{x}", {1}); }, "'{' at 0"},
      {[] { GUIDebug::Log("{0:0.0{}", {1}); }, "'{' at 0"},
      {[] {
         GUIDebug::Log("{2}", {1, 2});
       },
       "{2} has no argument (2 given)"},
      {[] { GUIDebug::LogWarning("{0}"); }, "{0} has no argument (0 given)"},
  };
  for (const Case& c : cases) {
    test::LogCapture log(LogType::Log);
    EXPECT_NO_THROW(c.log());
    ASSERT_EQ(log.Messages().size(), 1u) << c.why;
    // Two separate searches pin the words "format error" and the reason, and leave the rest of the
    // message free to change.
    EXPECT_NE(log.Messages()[0].find("format error"), std::string::npos) << log.Messages()[0];
    EXPECT_NE(log.Messages()[0].find(c.why), std::string::npos) << log.Messages()[0];
  }
}

TEST_F(GUIDebugTest, AReleaseBuildWritesNothingAndItsFlagsReadTheirReleaseValues) {
  MakeBuild(false);
  // Apart from m_startWaveNum, the fields hold the opposite of what the getters must return, so a
  // getter that passed its field through in a release build would fail below.
  GUIDebug* debug = MakeDebugObject(R"("m_displayDebug": true, "m_displayFPS": true, "m_blockNetwork": true,
      "m_displayPlaneInfo": true, "m_displayStartupNotifications": true, "m_spawnPlanes": false,
      "m_forceWorldNum": 3, "m_startWaveNum": 12)");
  ASSERT_NE(debug, nullptr);
  // Opened after the scene is built, so loading messages do not count, and before the frames, so
  // anything GUIDebug logs while running does.
  test::LogCapture log(LogType::Log);
  Step(3);
  GUIDebug::Log("a {0} b");  // not even a format error: release builds never format
  GUIDebug::LogWarning("warning");
  GUIDebug::LogError("error {0}", {1});
  // The message after << is evaluated only when the check fails, and then the list has an element,
  // so front() is never called on an empty one.
  EXPECT_TRUE(log.Messages().empty()) << log.Messages().front();

  EXPECT_FALSE(GUIDebug::DisplayDebug());
  EXPECT_FALSE(GUIDebug::DisplayFPS()) << "switched off at the first frame";
  EXPECT_FALSE(GUIDebug::DisplayPlaneInfo());
  EXPECT_FALSE(GUIDebug::TestStartupNotes());
  EXPECT_FALSE(GUIDebug::BlockNetwork());
  EXPECT_TRUE(GUIDebug::SpawnPlanes());
  EXPECT_EQ(GUIDebug::ForceWorldNum(), 0);
  EXPECT_EQ(GUIDebug::ForceWaveNum(), 12) << "read in every build; its caller checks the build";
  // The lookup has to include inactive objects, because the canvas is expected to be switched off.
  EXPECT_FALSE(GameObject::FindIncludingInactive("Canvas_Debug")->ActiveSelf());
  // Called directly, so the build check inside OnGUI is tested even though this test adds no
  // overlay system.
  debug->OnGUI();
  EXPECT_TRUE(GUIDebug::m_DebugItems.empty()) << "the overlay never draws";
}

TEST_F(GUIDebugTest, ADebugBuildReadsTheFieldsAndKeepsItsCanvas) {
  MakeBuild(true);
  MakeDebugObject(R"("m_displayDebug": true, "m_blockNetwork": true, "m_displayPlaneInfo": true,
      "m_spawnPlanes": false, "m_forceWorldNum": 3)");
  // One frame gives the start-up code its chance to switch the canvas off; in a debug build it
  // must not.
  Step();
  EXPECT_TRUE(GUIDebug::DisplayDebug());
  EXPECT_TRUE(GUIDebug::BlockNetwork());
  EXPECT_TRUE(GUIDebug::DisplayPlaneInfo());
  EXPECT_FALSE(GUIDebug::SpawnPlanes());
  EXPECT_EQ(GUIDebug::ForceWorldNum(), 3);
  EXPECT_TRUE(GameObject::Find("Canvas_Debug")->ActiveSelf());
  // With an argument the same name is the setter, and the new value replaces the false from the
  // scene.
  GUIDebug::SpawnPlanes(true);
  EXPECT_TRUE(GUIDebug::SpawnPlanes());
}

TEST_F(GUIDebugTest, TheFrameTimeReadOutSettlesOnTheFrameRateAndClearsWhenSwitchedOff) {
  // The scene below contains a Text component, whose type has to be registered before the scene
  // text is built.
  RegisterUiTypes();
  MakeBuild(true);
  test::BuildSceneText("Level01", R"({ "objects": [
      { "name": "Debug", "components": [ { "type": "GUIDebug", "m_displayFPS": true } ] },
      { "name": "FPS", "components": [ { "type": "Text" } ] } ] })");
  GUIDebug* debug = GUIDebug::Instance();
  Text* label = GameObject::Find("FPS")->GetComponent<Text>();
  // 300 frames of 1/60 s are 5 s of game time, long enough for a smoothed value to settle at
  // 1000/60 = 16.7 ms and 60 fps.
  Step(300, 1.0 / 60.0);
  EXPECT_EQ(label->GetText(), "16.7 ms (60 fps)");
  EXPECT_EQ(debug->m_fpsText, label->GetText());
  GUIDebug::DisplayFPS(false);
  // No frame has run since the switch, so the setter itself must clear the label.
  EXPECT_EQ(label->GetText(), "");
  Step(5, 1.0 / 60.0);
  EXPECT_EQ(label->GetText(), "") << "the read-out stays off";
}

TEST_F(GUIDebugTest, TheOverlayDrawsOnlyInADebugBuildWithDisplayDebugOn) {
  struct Case {
    bool debugBuild;
    const char* fields;
    bool draws;
  };
  const Case cases[] = {
      {true, R"("m_displayDebug": true)", true},
      {true, R"("m_displayDebug": false)", false},
      {false, R"("m_displayDebug": true)", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.debugBuild ? "debug " : "release ") + c.fields);
    // Each case gets an engine of its own, in a fixed order: the old one is shut down, the new one
    // made, the overlay system added, and only then are the build and the scene set up inside it.
    ShutDown();
    m_engine = std::make_unique<Engine>(EngineOptions{}, std::make_unique<ManualClock>());
    DebugOverlayOptions overlay;
    // The overlay system is enabled in all three cases, so an empty frame can only come from
    // GUIDebug's own decision.
    overlay.enabled = true;
    GetEngine().AddSystem(std::make_unique<DebugOverlay>(overlay));
    MakeBuild(c.debugBuild);
    MakeDebugObject(c.fields);
    // A mode no device here defaults to, so the line shows the setting in force.
    GameSettings::EnsureSettingsLoaded();
    GameSettings::Instance()->m_inputMode = e_inputMode::Gyro;
    // The screens as a player left them: the shop, opened from the main menu 1234.5 s ago.
    Menus::CurrentMenu = Menus::e_Menu::Shop;
    Menus::PreviousMenu = Menus::e_Menu::Main;
    Menus::CurrentMenuTime = 1234.5f;
    // The list is static and survives the change of engine; lines from the case before would
    // otherwise be taken for this one's.
    GUIDebug::m_DebugItems.clear();
    Step(2);
    EXPECT_EQ(DebugOverlay::Current()->LastVertexCount() > 0, c.draws);
    // The time is written with a thousands separator and two decimals, 1234.5 as 1,234.50. Two
    // frames have run and still exactly two lines are expected, so lines must not pile up from
    // frame to frame.
    const std::vector<std::string> lines = {"Menu: Shop(1,234.50) Back: Main", "Input mode:\t\tGyro"};
    EXPECT_EQ(GUIDebug::m_DebugItems, c.draws ? lines : std::vector<std::string>{});
  }
  // Menu state is static too, so it is reset for the tests that follow.
  Menus::CurrentMenu = Menus::PreviousMenu = Menus::e_Menu::none;
  Menus::CurrentMenuTime = 0.0f;
}

TEST_F(GUIDebugTest, TheToolsRowOpensFourteenTestButtonsAllButTheGapCaptionedAndPressable) {
  test::ScratchDataFolder data;
  // The game's own language list.
  ShutDown();
  EngineOptions options;
  // The real assets folder is reached from the test assets by going two levels up, while the data
  // folder is a scratch one, so nothing the test stores lands in a player's data.
  options.assetsDir = std::string(BRACKWING_TEST_ASSETS) + "/../../assets";
  options.dataDir = data.Path();
  m_engine = std::make_unique<Engine>(options, std::make_unique<ManualClock>());
  LocalizationManager::Reload();
  MakeBuild(true);
  GUIDebug* debug = MakeDebugObject(R"("m_displayDebug": true)");
  // Asking for the instance creates the settings object whose god mode row 1 switches.
  GameSettings::Instance();
  // The rows are fetched again at each call, because captions are built from the current state; a
  // list kept from before a press would show the old text. A missing row gives a text that fails
  // the comparison instead of an index out of range.
  auto caption = [&](std::size_t row) {
    const auto rows = debug->OverlayRows();
    return row < rows.size() ? rows[row].caption : std::string("(no row)");
  };
  // at() throws when the row does not exist, which fails the test without reading past the end.
  auto press = [&](std::size_t row) { debug->OverlayRows().at(row).press(); };

  ASSERT_EQ(debug->OverlayRows().size(), 1u);
  EXPECT_EQ(caption(0), "Debug Tools: False");
  press(0);
  const auto rows = debug->OverlayRows();
  ASSERT_EQ(rows.size(), 15u) << "the tools row and 14 test buttons";
  EXPECT_EQ(caption(0), "Debug Tools: True");

  EXPECT_EQ(caption(1), "God Mode: False");
  press(1);
  EXPECT_TRUE(GameSettings::GodMode());
  EXPECT_EQ(caption(1), "God Mode: True");

  EXPECT_EQ(caption(6), "Spawn Planes: True");
  press(6);
  EXPECT_FALSE(GUIDebug::SpawnPlanes());
  EXPECT_EQ(caption(6), "Spawn Planes: False");

  // The frame-time read-out can be switched on from the overlay.
  EXPECT_EQ(caption(7), "Display FPS: False");
  press(7);
  EXPECT_TRUE(GUIDebug::DisplayFPS());
  EXPECT_EQ(caption(7), "Display FPS: True");

  // The language switch goes round the list: the last language offers the first.
  const auto& languages = LocalizationManager::Languages();
  // With fewer than two languages there is nothing to switch to, and languages[1] is read further
  // down.
  ASSERT_GE(languages.size(), 2u);
  ASSERT_TRUE(LocalizationManager::SetCurrentLanguageCode(languages.back().code));
  // The wrap-around case: with three languages the current index is 2 and the one offered is 0.
  EXPECT_EQ(caption(4), "Switch from " + languages.back().name + "  to " + languages.front().name);
  press(4);
  EXPECT_EQ(LocalizationManager::CurrentLanguageCode(), languages.front().code);
  // The labels' fonts follow through Localization::SetFont (its own tests cover the switch).
  EXPECT_EQ(Localization::CurrentLanguageCode(), languages.front().code);
  EXPECT_EQ(caption(4), "Switch from " + languages[0].name + "  to " + languages[1].name);

  // Every row but the gap after the player's rows has its caption and something to press; the
  // rows from "Dump Wave Info" on are in the overlay's own larger style.
  // No enemy manager here: the wave number reads 1.
  const std::string nextWave = "Next wave: 2";
  // Row 4 is taken from the running code because its text depends on the language list and was
  // checked just above. The other captions carry the state left by the earlier presses: god mode
  // on, planes off, FPS on.
  const std::vector<std::string> captions = {"Debug Tools: True",
                                             "God Mode: True",
                                             "Spawn a chute",
                                             "",
                                             caption(4),
                                             "Switch worlds",
                                             "Spawn Planes: False",
                                             "Display FPS: True",
                                             "Dump Wave Info",
                                             "Damage",
                                             "Repair",
                                             "Kill Wave",
                                             nextWave,
                                             "Wave 98",
                                             "Next Ju390 wave"};
  const auto shown = debug->OverlayRows();
  ASSERT_EQ(shown.size(), captions.size());
  for (std::size_t row = 0; row < shown.size(); ++row) {
    EXPECT_EQ(shown[row].caption, captions[row]) << "row " << row;
    // The gap is row 3, the one empty caption here; its press function must be empty too, so a
    // drawing loop can tell it from a button.
    EXPECT_EQ(static_cast<bool>(shown[row].press), !captions[row].empty()) << "row " << row;
    EXPECT_EQ(shown[row].styled, row == 0 || row >= 8) << "row " << row;
  }
  LocalizationManager::Reload();
}

TEST_F(GUIDebugTest, ADelayedScreenshotWaitsItsGameTimeAndGoesToTheDataFolder) {
  RenderOptions render;
  render.headless = true;
  ASSERT_TRUE(RenderSystem::Install(GetEngine(), render));
  MakeBuild(true);
  MakeDebugObject("\"m_displayDebug\": false");
  test::LogCapture log(LogType::Log);
  // Due after 0.5 s: the 20 steps below reach 0.4 s and must log nothing yet, and the 10 after
  // them reach 0.6 s.
  GUIDebug::Screenshot("shot.png", 0.5f);
  Step(20, 0.02);  // 0.4 s
  EXPECT_FALSE(log.Contains("shot.png"));
  Step(10, 0.02);
  // Headless there is no picture, so the render system says so, naming the file.
  EXPECT_TRUE(
      log.Contains("'" + (std::filesystem::path(Application::PersistentDataPath()) / "shot.png").string() + "'"));
}

TEST_F(GUIDebugTest, ScreenshotsAreNamedByTheLocalDateAndTime) {
  // regex_match has to cover the whole name, so a folder in front or an extra suffix would fail:
  // eight digits, an underscore, six digits and the extension.
  EXPECT_TRUE(std::regex_match(GUIDebug::ScreenshotFileName(), std::regex(R"(Screenshot\d{8}_\d{6}\.png)")))
      << GUIDebug::ScreenshotFileName();
}

}  // namespace
