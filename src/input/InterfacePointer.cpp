#include "input/InterfacePointer.h"

#include "engine/core/Application.h"
#include "engine/core/Time.h"
#include "engine/input/Input.h"
#include "engine/math/Vector3.h"
#include "engine/ui/EventData.h"
#include "engine/ui/EventSystem.h"
#include "foundation/GUIDebug.h"

using namespace engine;

namespace {

constexpr int c_LeftMouse = -1;  // the event system's pointer id of the left button

// Where the held press started, worked out once a frame by whichever reader asks first (the gun
// and the aiming both ask every frame), so that both see the same answer.
struct PressState {
  int frame = -1;
  bool held = false;
  bool onInterface = false;
  // After a click on the interface the pointer rests where the control was; the control may go
  // (the lesson box closes, the pause screen hands back to the game) and leave the pointer over
  // the view. It aims again once the hand moves it, not because the control went.
  bool resting = false;
  Vector3 restingAt;
  bool clearRegistered = false;  // a new engine starts with no press
};

PressState& State() {
  static PressState s;
  return s;
}

const PointerEventData* LeftMouse() {
  const EventSystem* events = EventSystem::Current();
  return events ? events->PointerData(c_LeftMouse) : nullptr;
}

// The debug overlay's buttons count too: a click on one is a developer's, not a shot.
bool OverInterfaceNow() {
  const PointerEventData* data = LeftMouse();
  if (data && data->pointerCurrentRaycast) return true;
  const Vector3 pointer = Input::MousePosition();
  return Input::MousePositionKnown() && GUIDebug::OverButton(pointer.x, pointer.y);
}

// Asked on the first frame the button is seen held, normally the frame of the press: the event
// system has already handed the press to whatever lies under it. On a later frame (a reader that
// missed the press) what the press hit is still on record while the button is down.
bool PressStartedOnInterface() {
  const PointerEventData* data = LeftMouse();
  if (data && (data->rawPointerPress || data->pointerPress || data->pointerDrag)) return true;
  const Vector3 pointer = Input::MousePosition();
  return Input::GetMouseButtonDown(0) && GUIDebug::OverButton(pointer.x, pointer.y);
}

const PressState& Refresh() {
  PressState& s = State();
  if (!s.clearRegistered) {
    s.clearRegistered = true;
    Application::RegisterStaticClear([] { State() = PressState{}; });
  }
  const int frame = Time::FrameCount();
  if (s.frame == frame) return s;
  s.frame = frame;
  if (!Input::GetMouseButton(0)) {
    // A press and release within one frame never shows held: what it hit is under the pointer.
    const bool clickedInterface = (s.held && s.onInterface) || (Input::GetMouseButtonDown(0) && OverInterfaceNow());
    if (clickedInterface) {
      s.resting = true;
      s.restingAt = Input::MousePosition();
    } else if (s.resting && !Input::MousePosition().ExactlyEquals(s.restingAt)) {
      s.resting = false;
    }
    s.held = false;
    s.onInterface = false;
    return s;
  }
  s.resting = false;
  // Press, release and press again between two frames is still a new press.
  if (!s.held || Input::GetMouseButtonDown(0)) s.onInterface = PressStartedOnInterface();
  s.held = true;
  return s;
}

}  // namespace

bool InterfacePointer::OverInterface() { return OverInterfaceNow(); }

bool InterfacePointer::PressOnInterface() {
  const PressState& s = Refresh();
  return s.held && s.onInterface;
}

bool InterfacePointer::PressOnView() {
  const PressState& s = Refresh();
  return s.held && !s.onInterface;
}

bool InterfacePointer::AimsView(bool aimWithoutPress) {
  const PressState& s = Refresh();
  if (s.held) return !s.onInterface;
  return aimWithoutPress && !s.resting && !OverInterfaceNow();
}
