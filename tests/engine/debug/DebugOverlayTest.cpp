// The overlay headless: OnGUI runs while it is on, and its controls answer scripted clicks; a
// game's headless overlay, which skips ImGui while the pointer can do nothing, answers the same.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Screen.h"
#include "engine/debug/DebugOverlay.h"
#include "engine/debug/Gui.h"
#include "engine/input/InputSystem.h"
#include "engine/input/scripted/ScriptedInput.h"
#include "support/HeadlessEngine.h"

using namespace engine;

namespace {

// Runs whatever the test puts in `draw` as its OnGUI.
class Panel : public Component {
 public:
  void OnGUI() override {
    ++calls;
    if (draw) draw();
  }
  std::function<void()> draw;
  int calls = 0;
};

class DebugOverlayTest : public test::HeadlessEngineTest {
 protected:
  DebugOverlayTest() {
    DebugOverlayOptions options;
    options.enabled = true;
    auto overlay = std::make_unique<DebugOverlay>(options);
    this->overlay = overlay.get();
    GetEngine().AddSystem(std::move(overlay));
    panel = GameObject::Create("Panel")->AddComponent<Panel>();
  }

  // GUI rectangles count from the top; the mouse from the bottom.
  static Vector2 Pointer(float x, float yFromTop) {
    return Vector2(x, static_cast<float>(Screen::Height()) - 1.0f - yFromTop);
  }
  void Press(float x, float y) {
    input.MoveMouse(Pointer(x, y));
    input.PressMouseButton(0);
    Step();
  }
  void Release(float x, float y) {
    input.MoveMouse(Pointer(x, y));
    input.ReleaseMouseButton(0);
    Step();
  }

  ScriptedInput& input = InstallScriptedInput(GetEngine());
  DebugOverlay* overlay = nullptr;
  Panel* panel = nullptr;
};

TEST_F(DebugOverlayTest, OnGuiRunsOnlyWhileTheOverlayIsOn) {
  Step(2);
  EXPECT_EQ(panel->calls, 2);
  input.TapKey(KeyCode::F1);
  Step(3);
  EXPECT_FALSE(overlay->Enabled());
  EXPECT_EQ(panel->calls, 2);
  EXPECT_EQ(overlay->LastVertexCount(), 0);
  input.TapKey(KeyCode::F1);
  Step();
  EXPECT_EQ(panel->calls, 3);
  EXPECT_FALSE(overlay->Draws());  // headless: logic only
}

TEST_F(DebugOverlayTest, AButtonAnswersAClickReleasedOverIt) {
  // A column of rows, as the game's debug tools lay them out.
  std::vector<int> clicks(3, 0);
  panel->draw = [&] {
    for (int row = 0; row < 3; ++row) {
      if (Gui::Button(Rect(0, 75.0f + 40.0f * row, 190, 40), "Row " + std::to_string(row))) ++clicks[row];
    }
  };
  struct Case {
    const char* what;
    Vector2 press, release;
    std::vector<int> clicks;
  };
  const Case cases[] = {
      {"click on row 1", {50, 130}, {60, 135}, {0, 1, 0}},
      {"pressed on row 1, let go on row 2", {50, 130}, {50, 170}, {0, 1, 0}},
      {"pressed beside the column, let go on row 0", {300, 100}, {50, 100}, {0, 1, 0}},
      {"click on row 0", {5, 76}, {5, 76}, {1, 1, 0}},
  };
  Step();
  for (const Case& c : cases) {
    Press(c.press.x, c.press.y);
    Release(c.release.x, c.release.y);
    Step(2);
    EXPECT_EQ(clicks, c.clicks) << c.what;
  }
  // A press and release inside one frame is a click too.
  input.ClickMouse(Pointer(100, 180));
  Step(3);
  EXPECT_EQ(clicks, (std::vector<int>{1, 1, 1}));
}

TEST_F(DebugOverlayTest, ThePointerOverAControlIsTheOverlaysToKeep) {
  panel->draw = [] { Gui::Button(Rect(10, 10, 100, 30), "Hover"); };
  input.MoveMouse(Pointer(50, 20));
  Step(2);
  EXPECT_TRUE(Gui::IsPointerOverGui());
  input.MoveMouse(Pointer(500, 400));
  Step(2);
  EXPECT_FALSE(Gui::IsPointerOverGui());
}

TEST_F(DebugOverlayTest, AScrollbarFollowsItsThumbAndJumpsToTrackClicks) {
  // A vertical bar over 0..360 with a thumb of 1: the gyro camera's yaw bar.
  float yaw = 180.0f;
  const Rect bar(1245, 25, 30, 360);
  panel->draw = [&] { yaw = Gui::VerticalScrollbar(bar, yaw, 1.0f, 0.0f, 360.0f); };
  Step();
  // The thumb is 10 px (its least), so it travels 350 px for 0..359: 180 sits at y 25 + 175.5.
  Press(1260, 205);
  input.MoveMouse(Pointer(1260, 205 + 70));  // a fifth of the travel
  Step();
  EXPECT_NEAR(yaw, 180.0f + 359.0f / 5, 0.01f);
  Release(1260, 900);  // let go past the end
  Step();
  EXPECT_NEAR(yaw, 359.0f, 1e-3f);
  Press(1260, 30);  // a click near the top of the track
  Release(1260, 30);
  Step();
  EXPECT_NEAR(yaw, 0.0f, 1e-3f);
  const float before = yaw;
  Press(100, 100);  // away from the bar: nothing moves
  Release(100, 100);
  Step();
  EXPECT_EQ(yaw, before);
}

TEST_F(DebugOverlayTest, LabelsAndBoxesDrawTextTintedAndCut) {
  panel->draw = [] {
    GuiStyle green = GuiStyle::Label();
    green.fontSize = 18.0f;
    green.textColor = Color::Green();
    Gui::SetContentColor(Color::Black());
    Gui::Label(Rect(5, 75, 500, 20), "Menu: Main(1.25) Back: None", green);
    Gui::Box(Rect(0, 0, 0, 10), "nothing: no width");
    EXPECT_EQ(Gui::ContentColor(), Color::Black());
  };
  Step();
  const int withLabel = overlay->LastVertexCount();
  EXPECT_GT(withLabel, 0);
  panel->draw = [] { EXPECT_EQ(Gui::ContentColor(), Color::White()); };  // tints start white each frame
  Step();
  EXPECT_EQ(overlay->LastVertexCount(), 0);
}

TEST_F(DebugOverlayTest, ControlsOutsideOnGuiDoNothingAndSaySoOnce) {
  test::LogCapture log;
  EXPECT_FALSE(Gui::InPass());
  EXPECT_FALSE(Gui::Button(Rect(0, 0, 10, 10), "x"));
  EXPECT_EQ(Gui::VerticalScrollbar(Rect(0, 0, 10, 10), 3.0f, 1.0f, 0.0f, 10.0f), 3.0f);
  EXPECT_EQ(log.Messages().size(), 1u);
}

// What the controls answered, frame by frame, to a scripted session of hovering, clicks, drags
// and scrolling, with the overlay building its draw data or not.
std::vector<std::string> ScriptedSession(bool buildDrawData) {
  engine::EngineOptions engineOptions;
  engineOptions.headless = true;
  engineOptions.assetsDir = BRACKWING_TEST_ASSETS;
  engineOptions.dataDir = ::testing::TempDir();
  Engine engine(engineOptions, std::make_unique<ManualClock>());
  ScriptedInput& input = InstallScriptedInput(engine);
  DebugOverlayOptions options;
  options.enabled = true;
  options.buildDrawData = buildDrawData;
  engine.AddSystem(std::make_unique<DebugOverlay>(options));
  Panel* panel = GameObject::Create("Panel")->AddComponent<Panel>();
  int clicks = 0;
  float yaw = 180.0f;
  panel->draw = [&] {
    if (Gui::Button(Rect(10, 10, 100, 30), "Tools")) ++clicks;
    Gui::Label(Rect(10, 50, 300, 20), "Menu: Main(1.25) Back: None");
    yaw = Gui::VerticalScrollbar(Rect(1245, 25, 30, 360), yaw, 1.0f, 0.0f, 360.0f);
  };
  auto at = [](float x, float yFromTop) { return Vector2(x, static_cast<float>(Screen::Height()) - 1.0f - yFromTop); };
  const std::vector<std::function<void()>> script = {
      [] {},
      [&] { input.MoveMouse(at(50, 20)); },      // over the button
      [] {},
      [&] { input.MoveMouse(at(110, 40)); },     // just past its corner
      [] {},
      [&] { input.MoveMouse(at(10, 10)); },      // on its corner
      [&] { input.ClickMouse(at(50, 20)); },     // a click inside one frame
      [] {},
      [&] { input.MoveMouse(at(500, 400)); },    // away
      [] {},
      [&] { input.PressMouseButton(0); },        // pressed on nothing ...
      [&] { input.ReleaseMouseButton(0); },      // ... and let go there
      [] {},
      [] {},
      [&] { input.ClickMouse(at(60, 25)); },     // the next click on the button still counts
      [] {},
      [&] { input.MoveMouse(at(1260, 205)); input.PressMouseButton(0); },  // grab the thumb
      [&] { input.MoveMouse(at(1260, 275)); },   // drag
      [&] { input.MoveMouse(at(1260, 300)); input.ReleaseMouseButton(0); },
      [] {},
      [&] { input.Scroll(Vector2(0, 2)); },
      [&] { input.SetMousePresent(false); },
      [] {},
      [&] { input.SetMousePresent(true); input.MoveMouse(at(20, 20)); },
      [] {},
  };
  std::vector<std::string> trace;
  for (const auto& step : script) {
    step();
    engine.StepFrames(1, 0.02);
    trace.push_back("clicks " + std::to_string(clicks) + ", yaw " + std::to_string(yaw) + ", over " +
                    std::to_string(Gui::IsPointerOverGui()) + ", calls " + std::to_string(panel->calls));
  }
  return trace;
}

TEST(DebugOverlaySessionTest, WithoutDrawDataTheControlsAnswerAsWithIt) {
  const std::vector<std::string> full = ScriptedSession(true);
  const std::vector<std::string> logicOnly = ScriptedSession(false);
  ASSERT_EQ(full.size(), logicOnly.size());
  for (std::size_t i = 0; i < full.size(); ++i) EXPECT_EQ(logicOnly[i], full[i]) << "frame " << i;
  EXPECT_EQ(full.back().rfind("clicks 2, ", 0), 0u) << full.back();
}

}  // namespace
