// InterfacePointer: whether the mouse is working the interface or the guns. A left-button press
// that starts on the interface (a HUD button, the lesson box) is that control's until the button
// is let go: the guns neither fire nor aim with it, even dragged out over the open view. A press
// that starts on the open view is the guns', also when it wanders over a button.
#pragma once

class InterfacePointer {
 public:
  // The mouse pointer is over an element of the interface that takes the pointer (a raycast
  // target, as the event system saw it this frame) or over a debug overlay button.
  static bool OverInterface();
  // The left button is held and its press started on the interface.
  static bool PressOnInterface();
  // The left button is held and its press started on the open view.
  static bool PressOnView();
  // Whether the mouse aims the guns this frame. While the button is held, only a press that
  // started on the view aims. With no button held the pointer aims (when the button fires and so
  // aiming needs no press) only off the interface, so reaching for a button does not swing the
  // view onto it, and after a click on the interface only once the pointer has moved, so a
  // control that goes away under it does not either.
  static bool AimsView(bool aimWithoutPress);
};
