// GyroController: aiming by the device's gyroscope or the blaster's orientation.
// So far only the recentring the guns call is declared here.
#pragma once

class GyroController {
 public:
  // Takes the current orientation as straight ahead.
  static void CalibrateView();
};
