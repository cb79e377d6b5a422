// What the event system hands to UI handlers: pointer events (with the pointer id the input
// facade gave: −1 left mouse button, −2 right, −3 middle, 0 and up touches) and the keyboard /
// gamepad events of the selected object. Handlers may mark an event used.
#pragma once

#include <cstdint>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/math/Vector2.h"

namespace engine {

struct BaseEventData {
  bool used = false;
  void Use() { used = true; }
};

struct PointerEventData : BaseEventData {
  enum class e_Button : std::uint8_t { Left, Right, Middle };

  int pointerId = -1;
  e_Button button = e_Button::Left;
  Vector2 position;                       // pixels, bottom-left origin
  Vector2 delta;                          // pixels moved since the last frame
  Vector2 pressPosition;                  // where the press began
  Vector2 scrollDelta;                    // wheel steps (OnScroll)
  Ref<GameObject> pointerCurrentRaycast;  // the topmost UI object under the pointer, or none
  Ref<GameObject> pointerEnter;           // the object the pointer is over, as enter/exit saw it
  Ref<GameObject> pointerPress;           // what took the press (a down or click handler)
  Ref<GameObject> rawPointerPress;        // what was hit when the press began
  Ref<GameObject> pointerDrag;            // what takes drags from this press
  Ref<GameObject> lastPress;              // what took the previous press (for click counts)
  bool eligibleForClick = false;
  bool dragging = false;
  bool useDragThreshold = true;
  int clickCount = 0;
  float clickTime = 0.0f;                // real seconds of the last press
  std::vector<Ref<GameObject>> hovered;  // pointerEnter and its ancestors that got enter

  // The left button or a finger: what buttons and sliders react to.
  bool IsPrimary() const { return button == e_Button::Left; }
};

enum class MoveDirection : std::uint8_t { Left, Up, Right, Down, None };

struct AxisEventData : BaseEventData {
  Vector2 moveVector;
  MoveDirection moveDir = MoveDirection::None;
};

}  // namespace engine
