/*
 * Runs the RegisterType of each component included above, so that one call covers them all. A new
 * input component needs both its include and its line in this function before data files can name
 * it.
 */
#include "input/InputGameTypes.h"

#include "input/GimbalFollower.h"
#include "input/GyroCam.h"
#include "input/GyroController.h"
#include "input/InputMode.h"
#include "input/Lesson.h"
#include "input/SerialPortCommunication.h"
#include "input/TouchLook.h"
#include "input/Tutorial.h"
#include "input/ZuveZazInput.h"
#include "input/ZuvezazButton.h"
#include "input/Zuvezaz_Debug.h"

void RegisterInputGameTypes() {
  InputMode::RegisterType();
  TouchLook::RegisterType();
  GimbalFollower::RegisterType();
  GyroController::RegisterType();
  GyroCam::RegisterType();
  ZuveZazInput::RegisterType();
  ZuvezazButton::RegisterType();
  Zuvezaz_Debug::RegisterType();
  SerialPortCommunication::RegisterType();
  Tutorial::RegisterType();
  Lesson::RegisterType();
}
