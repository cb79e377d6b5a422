/*
 * Drives touches, pointers and finger gestures from a scripted backend. Calls on input take effect
 * at the next Step(), and the results are then read through the static Input and TouchGestures
 * interfaces. Phases and edges last one frame, so the number of steps between calls is part of
 * what each test checks. The gesture fixture builds on the touch fixture and logs callbacks as
 * text, which lets a test compare their order across fingers.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Screen.h"
#include "engine/input/Input.h"
#include "engine/input/InputSystem.h"
#include "engine/input/TouchGestures.h"
#include "engine/input/scripted/ScriptedInput.h"
#include "support/HeadlessEngine.h"

using namespace engine;

namespace {

class TouchTest : public test::HeadlessEngineTest {
 protected:
  // Searches by finger id, since a touch's place in the list can change; null when absent. The
  // pointer leads into the current touch list, so use it before the next Step().
  const Touch* Find(int fingerId) {
    for (const auto& t : Input::Touches()) {
      if (t.fingerId == fingerId) return &t;
    }
    return nullptr;
  }

  // Initialized after the base class, so GetEngine() is usable, and before any test body runs.
  ScriptedInput& input = InstallScriptedInput(GetEngine());
};

TEST_F(TouchTest, TouchesGoThroughTheirPhasesOneFrameEach) {
  input.BeginTouch(3, Vector2(100, 100));
  Step();
  ASSERT_EQ(Input::TouchCount(), 1);
  EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Began);
  EXPECT_EQ(Input::GetTouch(0).deltaPosition, Vector2::Zero());
  Step();
  EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Stationary);
  input.MoveTouch(3, Vector2(110, 95));
  Step();
  EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Moved);
  EXPECT_EQ(Input::GetTouch(0).deltaPosition, Vector2(10, -5));
  // A frame is 0.02 s. The touch began in frame one and moved in frame three, so the delta covers
  // 0.04 s, including the stationary frame.
  EXPECT_NEAR(Input::GetTouch(0).deltaTime, 0.04f, 1e-6f);  // since the last change, two frames ago
  input.EndTouch(3);
  Step();
  EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Ended);
  // EndTouch takes no position, so the last known one is kept.
  EXPECT_EQ(Input::GetTouch(0).position, Vector2(110, 95));
  Step();
  EXPECT_EQ(Input::TouchCount(), 0);

  // Down and up between two frames: Began first, Ended in the next frame, nothing lost.
  input.BeginTouch(0, Vector2(5, 5));
  input.EndTouch(0);
  Step();
  ASSERT_EQ(Input::TouchCount(), 1);
  EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Began);
  Step();
  EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Ended);
}

TEST_F(TouchTest, QuickTapsAtOnePlaceCountUp) {
  const Vector2 spot(300, 200);
  const Vector2 elsewhere(600, 200);
  // Ten pixels away still counts as the same place; 300 pixels away starts again at 1.
  const std::vector<std::pair<Vector2, int>> taps = {{spot, 1}, {spot + Vector2(10, 0), 2}, {spot, 3}, {elsewhere, 1}};
  for (const auto& [where, expected] : taps) {
    input.BeginTouch(0, where);
    Step();
    EXPECT_EQ(Input::GetTouch(0).tapCount, expected);
    input.EndTouch(0);
    // One frame for Ended and one to clear the touch, so that id 0 can begin anew.
    Step(2);
  }
  // 30 frames of 0.02 s make 0.6 s. The next tap lands where the last one did, so only the time
  // can reset its count.
  Step(30);  // longer than a tap's gap
  input.BeginTouch(0, elsewhere);
  Step();
  EXPECT_EQ(Input::GetTouch(0).tapCount, 1);
}

TEST_F(TouchTest, LosingFocusCancelsTouches) {
  input.BeginTouch(1, Vector2(10, 10));
  Step();
  input.SetFocus(false);
  Step();
  // A canceled touch stays listed for this frame, which lets game code see the cancellation.
  ASSERT_NE(Find(1), nullptr);
  EXPECT_EQ(Find(1)->phase, TouchPhase::Canceled);
}

TEST_F(TouchTest, PointerIdsAreMouseButtonsOrFingers) {
  input.MoveMouse(Vector2(40, 30));
  input.PressMouseButton(1);
  Step();
  // With no finger down there is one pointer per mouse button, all at the mouse position; fingers
  // replace them below.
  ASSERT_EQ(Input::Pointers().size(), 3u);
  for (const Pointer& p : Input::Pointers()) {
    EXPECT_EQ(p.position, Vector2(40, 30));
    EXPECT_EQ(p.pressed, p.pointerId == c_PointerRightMouse) << p.pointerId;
  }
  EXPECT_EQ(Input::Pointers()[0].pointerId, -1);
  EXPECT_EQ(Input::Pointers()[2].pointerId, -3);

  input.ReleaseMouseButton(1);
  input.BeginTouch(0, Vector2(1, 2));
  input.BeginTouch(4, Vector2(3, 4));
  Step();
  ASSERT_EQ(Input::Pointers().size(), 2u);
  EXPECT_EQ(Input::Pointers()[0].pointerId, 0);
  EXPECT_EQ(Input::Pointers()[1].pointerId, 4);
  EXPECT_TRUE(Input::Pointers()[1].pressed);
  input.EndTouch(4);
  Step();
  // The lifted finger is still listed in the frame that reports its release.
  EXPECT_TRUE(Input::Pointers()[1].released);

  // A touch-only device with no fingers down has no pointers at all.
  input.EndTouch(0);
  input.SetMousePresent(false);
  // The first frame reports the end of touch 0, the second removes it.
  Step(2);
  EXPECT_TRUE(Input::Pointers().empty());
}

TEST_F(TouchTest, FirstFingerActsAsTheLeftMouseButtonUnlessTurnedOff) {
  input.BeginTouch(7, Vector2(200, 150));
  Step();
  EXPECT_TRUE(Input::GetMouseButtonDown(0));
  EXPECT_EQ(Input::MousePosition(), Vector3(200, 150, 0));
  input.BeginTouch(8, Vector2(900, 500));  // a second finger does not take the mouse over
  input.MoveTouch(7, Vector2(210, 150));
  Step();
  EXPECT_TRUE(Input::GetMouseButton(0));
  EXPECT_EQ(Input::MousePosition(), Vector3(210, 150, 0));
  input.EndTouch(7);
  Step();
  // Finger 8 is still down, yet the button goes up: the mouse is not handed on to another finger.
  EXPECT_TRUE(Input::GetMouseButtonUp(0));

  input.EndTouch(8);
  Step(2);
  Input::SetSimulateMouseWithTouches(false);
  input.BeginTouch(0, Vector2(5, 5));
  Step();
  EXPECT_FALSE(Input::GetMouseButton(0));
}

// --- Finger gestures --------------------------------------------------------------------------

class GestureTest : public TouchTest {
 protected:
  // The handlers capture this, so all three write to one log and their relative order is kept.
  GestureTest() {
    TouchGestures::FingerDown().Subscribe([this](const Finger& f) { Note("down", f); });
    TouchGestures::FingerHeld().Subscribe([this](const Finger& f) { Note("held", f); });
    TouchGestures::FingerUp().Subscribe([this](const Finger& f) { Note("up", f); });
  }
  // Writes entries such as "down 2". last is a copy, so it can be read after the finger has gone.
  void Note(const char* what, const Finger& f) {
    events.push_back(std::string(what) + " " + std::to_string(f.index));
    last = f;
  }
  // Hands over the log and empties it, so each check covers only the frames since the previous
  // one.
  std::vector<std::string> Take() { return std::exchange(events, {}); }

  std::vector<std::string> events;
  Finger last;
};

using Events = std::vector<std::string>;

TEST_F(GestureTest, FingersLandAreHeldEveryFrameAndLift) {
  input.BeginTouch(2, Vector2(10, 10));
  Step();
  EXPECT_EQ(Take(), (Events{"down 2", "held 2"}));
  input.BeginTouch(5, Vector2(50, 50));
  Step();
  // New fingers are reported before any held ones, and a finger is also held in the frame it
  // lands.
  EXPECT_EQ(Take(), (Events{"down 5", "held 2", "held 5"}));
  input.EndTouch(2);
  Step();
  // A lifting finger gets no held call in that frame; its up comes after the held calls of the
  // others.
  EXPECT_EQ(Take(), (Events{"held 5", "up 2"}));
  EXPECT_EQ(TouchGestures::Fingers().size(), 1u);
}

TEST_F(GestureTest, DragsAreScaledToTheReferenceDensity) {
  // The density is static state, so it is saved here and put back at the end.
  const float dpi = Screen::Dpi();
  Screen::SetDpi(100.0f);
  input.BeginTouch(0, Vector2(10, 10));
  Step();
  input.MoveTouch(0, Vector2(16, 7));
  Step();
  EXPECT_EQ(last.ScreenDelta(), Vector2(6, -3));
  EXPECT_EQ(last.ScaledDelta(), Vector2(12, -6));  // 200 dpi reference on a 100 dpi screen
  Screen::SetDpi(dpi);
}

TEST_F(GestureTest, TheMouseStandsInForAFingerWhileNoneIsDown) {
  input.MoveMouse(Vector2(20, 20));
  input.PressMouseButton(0);
  Step();
  input.MoveMouse(Vector2(25, 20));
  Step();
  EXPECT_EQ(last.ScreenDelta(), Vector2(5, 0));
  input.ReleaseMouseButton(0);
  Step();
  // The press frame gives down and held, the move frame held, the release frame up. Index -1 keeps
  // the mouse apart from real fingers.
  EXPECT_EQ(Take(), (Events{"down -1", "held -1", "held -1", "up -1"}));

  TouchGestures::SetSimulateWithMouse(false);
  input.PressMouseButton(0);
  Step();
  EXPECT_TRUE(Take().empty());
}

TEST_F(GestureTest, FingersRememberWhetherTheyLandedOnTheUi) {
  // The UI toolkit's answer: the left quarter of the screen holds buttons.
  TouchGestures::SetGuiHitTest([](const Vector2& p) { return p.x < 100; });
  input.BeginTouch(0, Vector2(50, 50));
  input.BeginTouch(1, Vector2(500, 50));
  Step();
  ASSERT_EQ(TouchGestures::Fingers().size(), 2u);
  EXPECT_TRUE(TouchGestures::Fingers()[0]->startedOverGui);
  EXPECT_FALSE(TouchGestures::Fingers()[1]->startedOverGui);
  input.MoveTouch(0, Vector2(300, 50));  // dragged off the button: it still started on it
  Step();
  // startedOverGui is settled at landing, at x = 50. IsOverGui looks at the present position, x =
  // 300, which is outside the buttons.
  EXPECT_TRUE(TouchGestures::Fingers()[0]->startedOverGui);
  EXPECT_FALSE(TouchGestures::Fingers()[0]->IsOverGui());
}

}  // namespace
