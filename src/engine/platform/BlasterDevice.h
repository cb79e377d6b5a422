// BlasterDevice: the device SDK of the blaster-shaped Bluetooth controller, as the game uses it:
// start the device search, the connected flag with connect and disconnect notifications,
// orientation angles in degrees, fourteen buttons with held / down / up states, and the
// game-state and health messages. Installed implementations: NullBlasterDevice (never connects),
// ScriptedBlasterDevice (tests) and GamepadBlasterDevice (an SDL game controller stands in).
//
// Everything runs on the main thread: the platform system polls the device once a frame before
// FixedUpdate, and that is when notifications are raised and button edges change. A down edge
// is true for exactly one frame per press, an up edge for one frame per release.
#pragma once

#include <array>
#include <cstdint>
#include <memory>

#include "engine/core/Event.h"
#include "engine/math/Vector3.h"

namespace engine {

// The blaster's buttons, numbered as the game stores them (ZuveZazInput.e_Button).
enum class BlasterButton : int {
  ButtonX = 0,
  ButtonY = 1,
  ButtonA = 2,
  ButtonB = 3,
  ButtonC = 4,
  ButtonD = 5,
  ButtonE = 6,
  ButtonF = 7,
  Fire = 8,  // the trigger
  Thumb1 = 9,
  Thumb2 = 10,
  Forward1 = 11,
  Forward2 = 12,
  Backward = 13,
  None = 14,  // no button
};

struct BlasterButtonState {
  bool held = false;
  bool down = false;  // went down this frame
  bool up = false;    // went up this frame
};

// Codes of the game-state message.
enum class BlasterGameState : std::uint8_t { Victory = 1, Defeat = 2, GameStart = 3 };
// Codes of the damage state in the health message.
enum class BlasterDamageState : std::uint8_t { None = 1, Healing = 2, TakingDamage = 4 };

class BlasterDevice {
 public:
  static constexpr int c_ButtonCount = 14;

  virtual ~BlasterDevice() = default;

  // Begins the device search (the SDK's own logging and start-up scenes are never used here).
  // A second start is ignored.
  void Start(bool logging = false, bool ownScenes = false);
  bool IsStarted() const { return m_started; }
  bool IsConnected() const { return m_connected; }
  // (x, y, z) in degrees as the device reports them — x roll (right wing down positive), y yaw
  // (turning right positive), z pitch (muzzle up positive); zero while not connected. Every
  // device and every reader (the aiming, the debug read-out) keeps to this one order and these
  // signs.
  Vector3 Orientation() const { return m_orientation; }
  // None and values out of range give all false. Does not check the connection (a disconnected
  // blaster has every state cleared).
  BlasterButtonState GetButton(BlasterButton button) const;
  BlasterButtonState GetButton(int button) const { return GetButton(static_cast<BlasterButton>(button)); }

  // Sent only while connected; false otherwise (the game does not look at the result).
  bool SendGameState(BlasterGameState state);
  // `health` 0..100 (percent of shields left).
  bool SendHealth(std::uint8_t health, BlasterDamageState state);

  Event<> connected;
  Event<> disconnected;

  // Once a frame, main thread: reads the device, moves the button edges on, raises the
  // notifications. `deltaSeconds` is the frame's real time.
  void Poll(float deltaSeconds);

  // The installed device; a null one until another is installed.
  static BlasterDevice& Instance();
  // nullptr goes back to the null device.
  static void SetInstance(std::unique_ptr<BlasterDevice> device);

 protected:
  struct Reading {
    bool connected = false;
    Vector3 orientation;
    std::array<bool, c_ButtonCount> held{};
  };
  virtual void OnStart() = 0;
  virtual Reading Read(float deltaSeconds) = 0;
  virtual void SendGameStateToDevice(BlasterGameState state) = 0;
  virtual void SendHealthToDevice(std::uint8_t health, BlasterDamageState state) = 0;

 private:
  void ClearStates();

  bool m_started = false;
  bool m_connected = false;
  Vector3 m_orientation;
  std::array<BlasterButtonState, c_ButtonCount> m_buttons{};
};

}  // namespace engine
