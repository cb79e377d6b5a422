// DialogTextFit: shrinks a dialog's prompt when the dialog has grown taller than the display.
// It runs once, 0.01 s of game time after the text is set (the layout has caught up by then;
// while the game is paused it waits). The size is never put back: each fit scales the label's
// current size, so a short prompt after a long one keeps the reduced size and long prompts one
// after another shrink it further.
#pragma once

#include "engine/core/Routine.h"

namespace engine {
class Component;
class Text;
}  // namespace engine

class DialogTextFit {
 public:
  // Schedules the fit of `label` on `dialog` (switching the dialog's object on, so the fit runs).
  static void Schedule(engine::Component& dialog, engine::Text* label);
  static engine::Routine iFit(engine::Component& dialog, engine::Text* label);
};
