// MenuPreWave: the pre-wave power-up shop (screen PreWave).
// So far only what the screens call is declared; the class's own issue fills it in.
#pragma once

class MenuPreWave {
 public:
  // Opens the shop; continuing: before a continued game's first wave.
  static void Show(bool continuing);
};
