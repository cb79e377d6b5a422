/*
 * Decides how the player aims. InputDevices takes a snapshot of the hardware and build, from which
 * the mode list and the default mode are worked out; the overloads that take a snapshot read
 * nothing else. The chosen mode is kept in GameSettings, not in this component, and setting it
 * also prepares the matching controller and tells the HUD. The component itself holds the
 * gyroscope controller and switches it on or off.
 */
#include "input/InputMode.h"

#include "engine/core/GameObject.h"
#include "engine/core/Reflection.h"
#include "engine/input/Input.h"
#include "engine/platform/BlasterDevice.h"
#include "engine/platform/DeviceInfo.h"
#include "engine/platform/PermissionService.h"
#include "foundation/BuildInfo.h"
#include "foundation/GameSettings.h"
#include "foundation/GameState.h"
#include "input/GyroController.h"
#include "input/TouchLook.h"
#include "input/ZuveZazInput.h"
#include "ui/HUD.h"

using namespace engine;

// Read afresh on every call, so a blaster connected since the last call counts.
InputDevices InputDevices::Current() {
  InputDevices devices;
  devices.gyroscope = DeviceInfo::SupportsGyroscope();
  // A desktop's touch screen is known to the input backend rather than the device facts. The
  // gyroscope stays the device's own: a game controller's gyro does not make a phone of a desktop.
  devices.touch = DeviceInfo::SupportsTouch() || Input::TouchSupported();
  devices.mouse = DeviceInfo::SupportsMouse();
  devices.blasterConnected = BlasterDevice::Instance().IsConnected();
  // Starts true and a single missing permission clears it: all of them are needed.
  devices.blasterPermissions = true;
  for (const char* permission : ZuveZazInput::c_Permissions) {
    if (!PermissionService::Instance().IsGranted(permission)) devices.blasterPermissions = false;
  }
  devices.devEnv = BuildInfo::DevEnv();
  devices.tournament = BuildInfo::VazuvaSKU();
  return devices;
}

// Unlike GyroController::Instance, this never returns null for want of an object: it looks in the
// cache, then on the named object, and at last adds the component itself.
InputMode* InputMode::Instance() {
  if (InputMode* cached = instance.Get()) return cached;
  GameObject* object = GameObject::Find(c_ObjectName);
  if (object) {
    if (auto* found = object->GetComponent<InputMode>()) {
      instance.Reset(found);
      return found;
    }
  }
  // A second "GameSettings" object would split the lookups by name, so an existing one gets the
  // component instead of a new object.
  if (!object) object = GameObject::Create(c_ObjectName);
  InputMode* made = object->AddComponent<InputMode>();
  instance.Reset(made);
  return made;
}

e_inputMode InputMode::Mode() { return GameSettings::Instance()->m_inputMode; }

void InputMode::Mode(e_inputMode mode) {
  // Stored before the switch because GyroController::Init asks GyroMode() whether to attach the
  // gyroscope; stored afterwards, it would still see the old mode.
  GameSettings::Instance()->m_inputMode = mode;
  switch (mode) {
    case e_inputMode::Touch:
    case e_inputMode::Mouse:
      TouchLook::Init();
      if (GameState::InGame()) TouchLook::CenterCamera();
      break;
    case e_inputMode::Gyro:
      GyroController::Init();
      break;
    case e_inputMode::Blaster:
      // Nothing to set up: the gyroscope controller follows the blaster whenever the mode is
      // Blaster, and the gun's centring (a game start, the blaster's Y) recentres it.
      break;
  }
  HUD::SetInputMode();
}

bool InputMode::GyroMode() { return Mode() == e_inputMode::Gyro; }
bool InputMode::TouchMode() { return Mode() == e_inputMode::Touch; }
bool InputMode::MouseMode() { return Mode() == e_inputMode::Mouse; }
bool InputMode::BlasterMode() { return Mode() == e_inputMode::Blaster; }
bool InputMode::NoFireButtonsMode() { return BlasterMode() || MouseMode(); }

// Prepares the mode already stored, without storing it again or telling the HUD.
void InputMode::Init() {
  if (GyroMode()) {
    GyroController::Init();
  } else {
    TouchLook::Init();
  }
}

std::vector<e_inputMode> InputMode::AvailableInputModes() { return AvailableInputModes(true); }

std::vector<e_inputMode> InputMode::AvailableInputModes(bool includeAll) {
  return AvailableInputModes(includeAll, InputDevices::Current());
}

// With includeAll or a development build the hardware is ignored; the tournament flag removes
// Mouse either way. Otherwise a phone with gyroscope and touch but no blaster gets Gyro, then
// Touch. The list can be empty, as with only a mouse in a tournament build, so check before taking
// its first entry.
std::vector<e_inputMode> InputMode::AvailableInputModes(bool includeAll, const InputDevices& devices) {
  std::vector<e_inputMode> modes;
  if (includeAll || devices.devEnv) {
    modes = {e_inputMode::Gyro, e_inputMode::Touch};
    if (!devices.tournament) modes.push_back(e_inputMode::Mouse);
    modes.push_back(e_inputMode::Blaster);
    return modes;
  }
  if (devices.gyroscope) modes.push_back(e_inputMode::Gyro);
  if (devices.touch) modes.push_back(e_inputMode::Touch);
  if (devices.mouse && !devices.tournament) modes.push_back(e_inputMode::Mouse);
  if (devices.blasterPermissions && devices.blasterConnected) modes.push_back(e_inputMode::Blaster);
  return modes;
}

e_inputMode InputMode::DefaultInputMode() { return DefaultInputMode(InputDevices::Current()); }

// The first match wins. A laptop with both mouse and touch screen but no gyroscope or blaster
// fails the first three tests and gets Touch, which is also the answer when no device is found.
e_inputMode InputMode::DefaultInputMode(const InputDevices& devices) {
  if (devices.blasterConnected) return e_inputMode::Blaster;
  if (!devices.touch && devices.mouse) return e_inputMode::Mouse;
  if (devices.gyroscope) return e_inputMode::Gyro;
  return e_inputMode::Touch;
}

bool InputMode::AimsWithGyroController(const InputDevices& devices) {
  for (e_inputMode mode : AvailableInputModes(true, devices)) {
    if (mode == e_inputMode::Gyro || mode == e_inputMode::Blaster) return true;
  }
  return false;
}

// Reached from the Awake of either component, so it does not matter which wakes first; a repeated
// call just sets the same reference and enabled state again.
void InputMode::HoldGyroController(GyroController& controller) {
  InputMode* holder = Instance();
  holder->m_gyroController.Reset(&controller);
  controller.SetEnabled(AimsWithGyroController(InputDevices::Current()));
}

void InputMode::Awake() {
  // Set before HoldGyroController, which calls Instance(): with the cache filled, that call
  // returns at once instead of searching by name. An earlier instance keeps its place.
  if (!instance.Get()) instance.Reset(this);
  if (GyroController* controller = GameObject::FindObjectOfType<GyroController>(true)) HoldGyroController(*controller);
}

void InputMode::OnApplicationQuit() { instance.Reset(nullptr); }

void InputMode::RegisterType() { TypeRegistry::Register<InputMode>("InputMode").Base<Component>(); }
