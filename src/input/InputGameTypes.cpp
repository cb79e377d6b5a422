/*
 * Registers the input mode, touch aiming and gimbal components with the type registry.
 */
#include "input/InputGameTypes.h"

#include "input/GimbalFollower.h"
#include "input/InputMode.h"
#include "input/TouchLook.h"

void RegisterInputGameTypes() {
  InputMode::RegisterType();
  TouchLook::RegisterType();
  GimbalFollower::RegisterType();
}
