// ZuveZazInput: the only road to the blaster controller (its buttons, orientation and feedback).
// So far only what the guns and the player's shields call is declared here.
#pragma once

#include "engine/core/Routine.h"

class ZuveZazInput {
 public:
  // The blaster's inputs; `fire` is the trigger, `none` no button.
  enum class e_Button {
    buttonX = 0,
    buttonY = 1,
    buttonA = 2,
    buttonB = 3,
    buttonC = 4,
    buttonD = 5,
    buttonE = 6,
    buttonF = 7,
    fire = 8,
    thumb1 = 9,
    thumb2 = 10,
    forward1 = 11,
    forward2 = 12,
    backward = 13,
    none = 14
  };
  struct ButtonState {
    bool held = false;
    bool down = false;  // went down this frame
    bool up = false;    // went up this frame
  };

  static ButtonState GetButton(e_Button button);
  static bool GetButtonDown(e_Button button);
  // Feedback pulses on the blaster when a shield is lost or gained (seconds; the blaster
  // always shows its message for 2 s).
  static void TakeDamage(float duration);
  static void Heal(float duration);
  // Asks for the Bluetooth permissions the blaster needs (a routine to wait on).
  static engine::Routine iGetAndroidPermissions();
  // Starts the device search and the connection.
  static void Init();
  // The game-start message to the blaster.
  static void StartGame();
};
