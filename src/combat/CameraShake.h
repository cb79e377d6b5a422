// CameraShake: shakes the object "CameraShake" (the camera's parent) when the player is hit.
// So far only the entry point the player's shields call is declared here.
#pragma once

class CameraShake {
 public:
  // A shake of intensity 2.
  static void ShakeCamera();
};
