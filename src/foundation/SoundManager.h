// SoundManager: plays sound effects from pooled sources and pauses or resumes all of them.
// So far only what pausing the game calls is declared; the sound code fills the class in.
#pragma once

class SoundManager {
 public:
  // Pauses every playing sound source and remembers them.
  static void PauseAllSounds();
  // Plays the sources remembered by the pause again.
  static void UnpauseAllSounds();
};
