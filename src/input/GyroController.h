// GyroController: aiming by the device's gyroscope or the blaster's orientation.
// So far only the recentring the guns call and the set-up the input modes call are declared here.
#pragma once

class GyroController {
 public:
  // Takes the current orientation as straight ahead.
  static void CalibrateView();
  // Prepares the controller for the gyroscope mode (a mode change or a game start).
  static void Init();
};
