// MenuReplayWave: the list of waves to replay (screen ReplayWave).
// So far only what the screens call is declared; the class's own issue fills it in.
#pragma once

class MenuReplayWave {
 public:
  // Opens the list; fromResults: reached from the results rather than the pause menu.
  static void Show(bool fromResults);
};
