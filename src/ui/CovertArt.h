// CovertArt: the full-screen cover art that hides world loads and the way back to the menus.
// So far only what the game-state machine calls is declared; the interface code fills it in.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Routine.h"

class CovertArt : public engine::Component {
 public:
  // The component on the scene object "CovertArt"; nullptr without one.
  static CovertArt* Instance();
  // Shows the cover art (fading in).
  static void Show();
  // Fades the cover to `target` alpha (1 covered, 0 clear) over `time` seconds. World loading
  // runs it on the cover art's own object and waits for it.
  engine::Routine iFadeTo(float target, float time);
  // Makes the engine sort the cover canvas again (after a scene arrives on top of it).
  static void NudgeCanvasOrder();
};
