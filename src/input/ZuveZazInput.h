// ZuveZazInput: the only road to the blaster controller. It asks for the Bluetooth permissions
// the blaster needs (explaining why first), starts the device search, switches to Blaster mode
// when a blaster connects, hands its orientation to the aiming and its buttons to the guns, the
// power-up buttons and the screens, and sends it the game-start and health messages.
//
// On a desktop the blaster is a game controller (the engine's blaster device). In Blaster mode
// the pad belongs to the blaster alone: the interface and the named buttons and axes ("Submit",
// "Cancel", "Fire1", the d-pad) stop reading game controllers, so blaster B never also opens the
// pause menu, blaster A never also submits or drops a bomb, and the d-pad never moves a selection.
#pragma once

#include <array>
#include <string>
#include <string_view>

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Ref.h"
#include "engine/core/Routine.h"
#include "engine/math/Vector3.h"

class ZuveZazInput : public engine::Component {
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
  static constexpr int c_ButtonCount = 14;  // every value but none
  struct ButtonState {
    bool held = false;
    bool down = false;  // went down this frame
    bool up = false;    // went up this frame
  };

  // The Bluetooth permissions the blaster needs, in the order they are tested and asked for.
  static constexpr std::array<const char*, 3> c_Permissions = {
      "android.permission.ACCESS_COARSE_LOCATION",
      "android.permission.BLUETOOTH",
      "android.permission.BLUETOOTH_ADMIN",
  };
  static constexpr const char* c_AskedForPermissionsKey = "AskedForPermissions";
  // How long a request may stay unanswered before the permission routine gives up on it
  // (seconds of real time; the blaster then does not start, and the next launch asks again).
  static constexpr float c_PermissionAnswerSeconds = 60.0f;
  // How long the blaster shows a health message before it goes back to "none" (seconds).
  static constexpr float c_HealthMessageSeconds = 2.0f;

  // The cached instance; else the first in the scene; else a new object "ZuveZazInput" with one.
  static ZuveZazInput* Instance();

  // The name of a value ("buttonA", "fire"); "none" for none and anything out of range.
  static std::string ButtonName(e_Button button);

  static ButtonState GetButton(e_Button button);
  static bool GetButtonDown(e_Button button);
  // The blaster's orientation (x roll, y yaw, z pitch, degrees) while connected; zero otherwise.
  static engine::Vector3 Rotation();
  static bool Connected();

  // All three Bluetooth permissions granted (tested in order; the first missing one ends it).
  static bool PermissionsGranted();
  // Unless all are granted: explains why (the info dialog, "Help/PermissionsReason"), asks for
  // each missing permission, waits for the answers (at most c_PermissionAnswerSeconds each) and
  // stores "AskedForPermissions". With all granted it shows and writes nothing.
  static engine::Routine iGetAndroidPermissions();
  // With the permissions granted: starts the device search unless a blaster is connected, and
  // switches to Blaster mode when one is.
  static void Init();
  // The game-start message (Blaster mode only).
  static void StartGame();
  // Victory or defeat to the blaster (Blaster mode only); no flow sends it.
  static void EndGame(bool victory);
  // The health message for a shield lost or gained: the shields left as a percentage with
  // "taking damage" or "healing", then "none" 2 s after the latest one. The duration is not
  // used: the blaster always shows its message for 2 s.
  static void TakeDamage(float duration);
  static void Heal(float duration);
  // Shields left as a whole percentage of `playerHP` (rounded down, 0..100); 0 without shields
  // to count against.
  static int HealthPercent(int health, int playerHP);

  void Start() override;
  void Update() override;
  void OnDestroy() override;
  void OnApplicationQuit() override;
  static void RegisterType();

 private:
  void OnDeviceConnected();
  void OnDeviceDisconnected();
  engine::Routine iChangeHealth(int damageState);

  bool m_subscribed = false;
  engine::EventToken m_connectToken{}, m_disconnectToken{};
  engine::RoutineHandle m_health;  // the health message running now
  static inline engine::Ref<ZuveZazInput> instance;
};
