// TouchGestures: fingers as aiming code wants them — down, held every frame, up — with drags
// scaled to the screen's density and a test for fingers that landed on the UI. The mouse's
// left button stands in for a finger (index −1) while no real finger is down, so touch aiming
// works on a desktop too.
#pragma once

#include <functional>
#include <memory>
#include <vector>

#include "engine/core/Event.h"
#include "engine/math/Vector2.h"

namespace engine {

class InputState;

struct Finger {
  int index = 0;                // the touch's fingerId, or −1 for the mouse
  Vector2 startScreenPosition;  // pixels, bottom-left origin, where it landed
  Vector2 lastScreenPosition;   // as of the previous frame
  Vector2 screenPosition;       // now
  float age = 0.0f;             // real seconds since it landed
  bool startedOverGui = false;  // it landed on a UI element
  bool up = false;              // lifted this frame

  Vector2 ScreenDelta() const { return screenPosition - lastScreenPosition; }
  // The movement since the last frame in reference pixels (see c_ReferenceDpi): the same
  // physical drag gives the same value on any screen.
  Vector2 ScaledDelta() const;
  bool IsOverGui() const;
};

class TouchGestures {
 public:
  // Drags are measured as if on a screen of this many dots per inch.
  static constexpr float c_ReferenceDpi = 200.0f;

  static Event<const Finger&>& FingerDown();
  // Every frame a finger is down, including the frame it landed; not on the frame it lifts.
  static Event<const Finger&>& FingerHeld();
  static Event<const Finger&>& FingerUp();

  // The fingers down now. A Finger lives until the input system goes; after its up it may be
  // reused for a later finger, so compare a kept pointer only while that finger is down.
  static const std::vector<Finger*>& Fingers();

  // Whether the left mouse button acts as a finger when no finger is down (on by default).
  static bool SimulateWithMouse();
  static void SetSimulateWithMouse(bool on);

  // The UI toolkit says here whether a screen point lies on an element that takes pointers.
  static void SetGuiHitTest(std::function<bool(const Vector2& screenPosition)> hitTest);
  static bool IsOverGui(const Vector2& screenPosition);
  // Reference pixels per screen pixel: c_ReferenceDpi / Screen::Dpi().
  static float ScalingFactor();

  // Engine side: called by the input system once per frame after the state is complete;
  // raises the events. Reset drops every finger and handler.
  static void Update(const InputState& state, float deltaTime);
  static void Reset();
};

}  // namespace engine
