// Tutorial: the lesson-by-lesson introduction to the controls, in a scene of its own.
// So far only what quitting a game calls is declared; the tutorial code fills the class in.
#pragma once

class Tutorial {
 public:
  // Ends a running tutorial and unloads its scene; nothing when none runs.
  static void Quit();
  // Starts the tutorial in the loaded tutorial scene.
  static void Play();
  // Whether the player has finished the tutorial once.
  static bool Completed();
};
