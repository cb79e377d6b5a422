/*
 * Turns the frame's touches, or the left mouse button when there are none, into fingers that land,
 * stay and lift. Update moves the last positions on, matches touches to fingers by index, lifts
 * those that vanished, and raises events only once every finger is settled. All of it works on one
 * static state, which Reset empties together with the event subscribers.
 */
#include "engine/input/TouchGestures.h"

#include <algorithm>

#include "engine/core/Screen.h"
#include "engine/input/InputState.h"

namespace engine {
namespace {

constexpr int c_MouseFinger = -1;

struct GestureState {
  // Held by pointer so that a Finger keeps its address while this vector grows; down and lifted
  // point to the same objects.
  std::vector<std::unique_ptr<Finger>> all;  // owned, reused after their up
  std::vector<Finger*> down;
  std::vector<Finger*> lifted;  // up this frame, events still to raise
  std::function<bool(const Vector2&)> hitTest;
  bool simulateWithMouse = true;
};

GestureState& State() {
  static GestureState state;
  return state;
}

Finger* FindDown(int index) {
  for (Finger* finger : State().down) {
    if (finger->index == index) return finger;
  }
  return nullptr;
}

Finger* Land(int index, const Vector2& position) {
  GestureState& s = State();
  Finger* finger = nullptr;
  for (auto& owned : s.all) {
    // A finger outside the down list is free. Lifted ones leave that list only at the end of
    // Update, so none is reused while its events are pending.
    if (std::find(s.down.begin(), s.down.end(), owned.get()) == s.down.end()) {
      finger = owned.get();
      break;
    }
  }
  if (!finger) finger = s.all.emplace_back(std::make_unique<Finger>()).get();
  *finger = Finger{};
  finger->index = index;
  finger->startScreenPosition = position;
  finger->lastScreenPosition = position;
  finger->screenPosition = position;
  // Tested once at landing and kept, so it still tells where the touch began after the finger
  // slides elsewhere.
  finger->startedOverGui = TouchGestures::IsOverGui(position);
  s.down.push_back(finger);
  return finger;
}

}  // namespace

Vector2 Finger::ScaledDelta() const { return ScreenDelta() * TouchGestures::ScalingFactor(); }
bool Finger::IsOverGui() const { return TouchGestures::IsOverGui(screenPosition); }

Event<const Finger&>& TouchGestures::FingerDown() {
  static Event<const Finger&> event;
  return event;
}
Event<const Finger&>& TouchGestures::FingerHeld() {
  static Event<const Finger&> event;
  return event;
}
Event<const Finger&>& TouchGestures::FingerUp() {
  static Event<const Finger&> event;
  return event;
}

const std::vector<Finger*>& TouchGestures::Fingers() { return State().down; }
bool TouchGestures::SimulateWithMouse() { return State().simulateWithMouse; }
void TouchGestures::SetSimulateWithMouse(bool on) { State().simulateWithMouse = on; }
void TouchGestures::SetGuiHitTest(std::function<bool(const Vector2&)> hitTest) { State().hitTest = std::move(hitTest); }
bool TouchGestures::IsOverGui(const Vector2& screenPosition) {
  const auto& hitTest = State().hitTest;
  return hitTest && hitTest(screenPosition);
}
float TouchGestures::ScalingFactor() {
  const float dpi = Screen::Dpi();
  // A screen of twice the reference density gives 0.5, so the same physical swipe yields the same
  // scaled delta; a density of 0 or less gives 1.
  return dpi > 0.0f ? c_ReferenceDpi / dpi : 1.0f;
}

void TouchGestures::Update(const InputState& state, float deltaTime) {
  GestureState& s = State();
  std::vector<Finger*> landed;  // at most a handful: the frame's new fingers
  s.lifted.clear();
  for (Finger* finger : s.down) {
    // Runs before any finger lands, so new ones get no time added this frame.
    finger->lastScreenPosition = finger->screenPosition;
    finger->age += deltaTime;
  }

  auto track = [&](int index, const Vector2& position, bool began, bool ended) {
    Finger* finger = FindDown(index);
    if (!finger) {
      // An end for an unknown finger is dropped, while a touch first seen as Moved or Stationary
      // still lands.
      if (!began && ended) return;
      finger = Land(index, position);
      landed.push_back(finger);
    }
    finger->screenPosition = position;
    if (ended) {
      finger->up = true;
      s.lifted.push_back(finger);
    }
  };

  const auto& touches = state.Touches();
  for (const Touch& touch : touches) {
    track(touch.fingerId, touch.position, touch.phase == TouchPhase::Began,
          touch.phase == TouchPhase::Ended || touch.phase == TouchPhase::Canceled);
  }
  const bool mouseStandsIn = s.simulateWithMouse && touches.empty() && state.MousePresent();
  if (mouseStandsIn && (state.MouseButton(0) || state.MouseButtonDown(0) || FindDown(c_MouseFinger))) {
    // If the button went down this frame but is no longer held, the finger lands and lifts in this
    // one call.
    const bool released = !state.MouseButton(0);
    track(c_MouseFinger, state.MousePosition(), state.MouseButtonDown(0), released);
  } else if (Finger* mouse = FindDown(c_MouseFinger); mouse && !mouseStandsIn) {
    // A real finger landed while the mouse stood in: the mouse finger lifts.
    mouse->up = true;
    s.lifted.push_back(mouse);
  }
  // Fingers whose touch vanished without an end (the device reset): lift them too.
  for (Finger* finger : s.down) {
    // The mouse finger is never among the touches, so it would look vanished here.
    if (finger->index == c_MouseFinger || finger->up) continue;
    const bool present =
        std::any_of(touches.begin(), touches.end(), [&](const Touch& t) { return t.fingerId == finger->index; });
    if (!present) {
      finger->up = true;
      s.lifted.push_back(finger);
    }
  }

  for (Finger* finger : landed) FingerDown().Raise(*finger);
  for (Finger* finger : s.down) {
    if (!finger->up) FingerHeld().Raise(*finger);
  }
  for (Finger* finger : s.lifted) FingerUp().Raise(*finger);
  // Removed last, so FingerUp handlers still find the lifted finger in Fingers().
  std::erase_if(s.down, [](Finger* f) { return f->up; });
}

void TouchGestures::Reset() {
  GestureState& s = State();
  s.down.clear();
  s.lifted.clear();
  s.all.clear();
  s.hitTest = nullptr;
  s.simulateWithMouse = true;
  FingerDown().Clear();
  FingerHeld().Clear();
  FingerUp().Clear();
}

}  // namespace engine
