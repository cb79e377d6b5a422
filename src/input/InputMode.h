// InputMode: which device aims the guns (gyroscope, touch, mouse or blaster) and the one place
// every other part asks. The mode itself is stored by GameSettings (m_inputMode); changing it here
// re-initialises the aiming controller of the new mode and the overlay's controls.
#pragma once

#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

// The input device that turns the gun view. Stored as an integer in the settings.
enum class e_inputMode { Gyro = 0, Touch = 1, Mouse = 2, Blaster = 3 };

class GyroController;

// The device facts the mode rules depend on; Current() reads the running machine.
struct InputDevices {
  bool gyroscope = false;
  bool touch = false;
  bool mouse = false;
  bool blasterConnected = false;
  bool blasterPermissions = false;  // every Bluetooth permission the blaster needs is granted
  bool devEnv = false;              // running inside the game's development environment
  bool tournament = false;          // the tournament edition, which never offers the mouse

  static InputDevices Current();
};

class InputMode : public engine::Component {
 public:
  static constexpr const char* c_ObjectName = "GameSettings";

  // The cached instance; else the InputMode on "GameSettings"; else a new "GameSettings" with one.
  static InputMode* Instance();

  // The mode in force (GameSettings' m_inputMode).
  static e_inputMode Mode();
  // Sets the mode and re-initialises its aiming controller and the overlay's controls. Writing the
  // current mode runs the same steps again. Does not save: the controls screen saves.
  static void Mode(e_inputMode mode);

  // Whether the current mode is the one named.
  static bool GyroMode();
  static bool TouchMode();
  static bool MouseMode();
  static bool BlasterMode();
  // Blaster or mouse: the overlay has no on-screen fire buttons or power-up panel rules.
  static bool NoFireButtonsMode();

  // Sets up the aiming controller of the current mode for a game (the game-start flow).
  static void Init();

  // The modes the controls screen offers, in ascending value order.
  static std::vector<e_inputMode> AvailableInputModes();
  static std::vector<e_inputMode> AvailableInputModes(bool includeAll);
  static std::vector<e_inputMode> AvailableInputModes(bool includeAll, const InputDevices& devices);

  // The mode a fresh install starts in, from what the device offers.
  static e_inputMode DefaultInputMode();
  static e_inputMode DefaultInputMode(const InputDevices& devices);

  // Whether the gyroscope controller should run: whenever Gyro or Blaster can be chosen on the
  // controls screen, which offers both on every device. (A desktop has no gyroscope of its own,
  // yet its blaster — a game controller — aims through that controller.)
  static bool AimsWithGyroController(const InputDevices& devices);
  // Keeps the scene's gyroscope controller and enables or disables it by the rule above. Called
  // at creation and by a controller that wakes later (the aiming objects load after this one).
  static void HoldGyroController(GyroController& controller);

  engine::Ref<GyroController> m_gyroController;

  void Awake() override;
  void OnApplicationQuit() override;
  static void RegisterType();

 private:
  static inline engine::Ref<InputMode> instance;
};
