// GamepadBlasterDevice: a game controller stands in for the blaster on a desktop. The first SDL
// game controller attached is the blaster; plugging it in and out connects and disconnects it.
//
//   orientation  the pad's gyroscope integrated into angles when it has one (tilting the pad up
//                raises pitch z, turning it right raises yaw y, rolling it right raises roll x),
//                else the right stick turning yaw (right) and pitch (forward) at up to
//                c_StickDegreesPerSecond
//   fire         right trigger          buttonF    left trigger
//   buttonA/B/X/Y  the face buttons A, B, X, Y
//   buttonC/D    left / right shoulder  buttonE    d-pad left
//   thumb1/2     left / right stick click
//   forward1/2   d-pad up / right       backward   d-pad down
//   health and game-state messages: rumble (taking damage strong, healing light, none stops)
#pragma once

#include "engine/platform/BlasterDevice.h"

struct _SDL_GameController;

namespace engine {

class GamepadBlasterDevice final : public BlasterDevice {
 public:
  static constexpr float c_StickDegreesPerSecond = 120.0f;
  static constexpr float c_StickDeadZone = 0.15f;
  // Pitch from the stick stays within this many degrees of level.
  static constexpr float c_MaxStickPitch = 80.0f;

  GamepadBlasterDevice() = default;
  ~GamepadBlasterDevice() override;
  GamepadBlasterDevice(const GamepadBlasterDevice&) = delete;
  GamepadBlasterDevice& operator=(const GamepadBlasterDevice&) = delete;

  // Whether the pad in use reports a gyroscope.
  bool UsesGyroscope() const { return m_gyroscope; }

 protected:
  void OnStart() override;
  Reading Read(float deltaSeconds) override;
  void SendGameStateToDevice(BlasterGameState state) override;
  void SendHealthToDevice(std::uint8_t health, BlasterDamageState state) override;

 private:
  void Close();
  void Rumble(float low, float high, int milliseconds);

  bool m_sdlStarted = false;
  _SDL_GameController* m_pad = nullptr;
  bool m_gyroscope = false;
  Vector3 m_angles;  // degrees: x roll, y yaw, z pitch
};

}  // namespace engine
