// InputMode: which device aims the guns (gyroscope, touch, mouse or blaster) and the place
// every other part asks. So far only what the user settings need is declared here.
#pragma once

// The input device that turns the gun view. Stored as an integer in the settings.
enum class e_inputMode { Gyro = 0, Touch = 1, Mouse = 2, Blaster = 3 };

class InputMode {
 public:
  // The mode a fresh install starts in, from what the device offers.
  static e_inputMode DefaultInputMode();
  // Whether the current mode is the one named.
  static bool GyroMode();
  static bool MouseMode();
  static bool BlasterMode();
  // Sets up the aiming controller of the current mode for a game.
  static void Init();
};
