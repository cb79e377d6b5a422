// DialogTextFit: shrinks a dialog's prompt when the dialog has grown taller than the display.
// It runs once, 0.01 s of game time after the text is set (the layout has caught up by then;
// while the game is paused it waits). Each fit starts from the label's authored size, so a
// short prompt after a long one gets its full size back.
#pragma once

#include "engine/core/Routine.h"

namespace engine {
class Component;
class Text;
}  // namespace engine

class DialogTextFit {
 public:
  // Puts the label back to `baseFontSize` (recording it on first use when 0) and schedules the
  // fit on `dialog`.
  static void Schedule(engine::Component& dialog, engine::Text* label, float& baseFontSize);
  static engine::Routine iFit(engine::Component& dialog, engine::Text* label);
};
