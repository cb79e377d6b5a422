#include "engine/platform/GamepadBlasterDevice.h"

#include <SDL.h>

#include <algorithm>
#include <cmath>

#include "engine/core/Log.h"

namespace engine {
namespace {

constexpr float c_RadiansToDegrees = 57.29577951308232f;
constexpr Sint16 c_TriggerPressed = 16384;  // half way

float Axis(SDL_GameController* pad, SDL_GameControllerAxis axis) {
  // SDL axes run from -32768 to 32767, so full negative comes out slightly beyond -1; the min
  // below brings it back to 1.
  const float value = static_cast<float>(SDL_GameControllerGetAxis(pad, axis)) / 32767.0f;
  const float magnitude = std::fabs(value);
  if (magnitude < GamepadBlasterDevice::c_StickDeadZone) return 0.0f;
  // Rescale so that movement starts from zero at the edge of the dead zone.
  const float scaled =
      (magnitude - GamepadBlasterDevice::c_StickDeadZone) / (1.0f - GamepadBlasterDevice::c_StickDeadZone);
  // The size was worked out without a sign, so the direction is put back here. With the dead zone
  // at 0.15, a deflection of -0.575 becomes 0.425 / 0.85 = 0.5 and returns -0.5.
  return std::copysign(std::min(scaled, 1.0f), value);
}

// Brings an angle into -180 up to, but not including, 180. fmod keeps the sign of its input, hence
// the correction: -190 gives -10, then 350, then 170, while 190 gives 10 and then -170.
float WrapDegrees(float angle) {
  angle = std::fmod(angle + 180.0f, 360.0f);
  if (angle < 0.0f) angle += 360.0f;
  return angle - 180.0f;
}

}  // namespace

GamepadBlasterDevice::~GamepadBlasterDevice() {
  // The pad has to be closed before the subsystem it belongs to is shut down.
  Close();
  // SDL counts the starts of a subsystem, so only a start that succeeded may be matched by a quit;
  // an extra one would take it from another user.
  if (m_sdlStarted) SDL_QuitSubSystem(SDL_INIT_GAMECONTROLLER);
}

void GamepadBlasterDevice::OnStart() {
  if (SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER) != 0) {
    Log::Warningf("No game controllers for the blaster stand-in: {}", SDL_GetError());
    return;
  }
  m_sdlStarted = true;
}

// May be called with no pad open. m_angles is left alone here, because Read resets it when it
// opens the next pad.
void GamepadBlasterDevice::Close() {
  if (m_pad) SDL_GameControllerClose(m_pad);
  m_pad = nullptr;
  m_gyroscope = false;
}

BlasterDevice::Reading GamepadBlasterDevice::Read(float deltaSeconds) {
  Reading reading;
  if (!m_sdlStarted) return reading;
  // Also finds pads plugged in or out, whether or not anyone pumps SDL events.
  SDL_GameControllerUpdate();
  if (m_pad && !SDL_GameControllerGetAttached(m_pad)) {
    Log::Info("The blaster stand-in's game controller was unplugged");
    Close();
  }
  if (!m_pad) {
    for (int i = 0; i < SDL_NumJoysticks() && !m_pad; ++i) {
      if (!SDL_IsGameController(i)) continue;
      m_pad = SDL_GameControllerOpen(i);
      if (!m_pad) continue;
      m_angles = Vector3();
      m_gyroscope = SDL_GameControllerHasSensor(m_pad, SDL_SENSOR_GYRO) &&
                    SDL_GameControllerSetSensorEnabled(m_pad, SDL_SENSOR_GYRO, SDL_TRUE) == 0;
      Log::Infof("The game controller '{}' stands in for the blaster{}",
                 SDL_GameControllerName(m_pad) ? SDL_GameControllerName(m_pad) : "?",
                 m_gyroscope ? " (aiming by its gyroscope)" : " (aiming with the right stick)");
    }
  }
  if (!m_pad) return reading;

  SDL_GameController* pad = m_pad;
  if (m_gyroscope) {
    // Angular speed in radians per second about the pad's x (right), y (up) and z (toward the
    // player) axes, counter-clockwise positive: tilting the pad up is +x, turning it left +y,
    // rolling it left +z. Pitch is the blaster's z, so tilting up and down pitches the view and
    // never rolls it; yaw and roll change sign to the blaster's right-positive angles.
    float rates[3] = {};
    if (SDL_GameControllerGetSensorData(pad, SDL_SENSOR_GYRO, rates, 3) == 0) {
      m_angles.z = WrapDegrees(m_angles.z + rates[0] * c_RadiansToDegrees * deltaSeconds);
      m_angles.y = WrapDegrees(m_angles.y - rates[1] * c_RadiansToDegrees * deltaSeconds);
      m_angles.x = WrapDegrees(m_angles.x - rates[2] * c_RadiansToDegrees * deltaSeconds);
    }
  } else {
    const float step = c_StickDegreesPerSecond * deltaSeconds;
    m_angles.y = WrapDegrees(m_angles.y + Axis(pad, SDL_CONTROLLER_AXIS_RIGHTX) * step);
    // Stick forward (negative y on the pad) lifts the aim.
    m_angles.z =
        std::clamp(m_angles.z - Axis(pad, SDL_CONTROLLER_AXIS_RIGHTY) * step, -c_MaxStickPitch, c_MaxStickPitch);
  }

  auto button = [&](SDL_GameControllerButton b) { return SDL_GameControllerGetButton(pad, b) != 0; };
  auto set = [&](BlasterButton b, bool held) { reading.held[static_cast<std::size_t>(b)] = held; };
  set(BlasterButton::ButtonX, button(SDL_CONTROLLER_BUTTON_X));
  set(BlasterButton::ButtonY, button(SDL_CONTROLLER_BUTTON_Y));
  set(BlasterButton::ButtonA, button(SDL_CONTROLLER_BUTTON_A));
  set(BlasterButton::ButtonB, button(SDL_CONTROLLER_BUTTON_B));
  set(BlasterButton::ButtonC, button(SDL_CONTROLLER_BUTTON_LEFTSHOULDER));
  set(BlasterButton::ButtonD, button(SDL_CONTROLLER_BUTTON_RIGHTSHOULDER));
  set(BlasterButton::ButtonE, button(SDL_CONTROLLER_BUTTON_DPAD_LEFT));
  set(BlasterButton::ButtonF, SDL_GameControllerGetAxis(pad, SDL_CONTROLLER_AXIS_TRIGGERLEFT) >= c_TriggerPressed);
  set(BlasterButton::Fire, SDL_GameControllerGetAxis(pad, SDL_CONTROLLER_AXIS_TRIGGERRIGHT) >= c_TriggerPressed);
  set(BlasterButton::Thumb1, button(SDL_CONTROLLER_BUTTON_LEFTSTICK));
  set(BlasterButton::Thumb2, button(SDL_CONTROLLER_BUTTON_RIGHTSTICK));
  set(BlasterButton::Forward1, button(SDL_CONTROLLER_BUTTON_DPAD_UP));
  set(BlasterButton::Forward2, button(SDL_CONTROLLER_BUTTON_DPAD_RIGHT));
  set(BlasterButton::Backward, button(SDL_CONTROLLER_BUTTON_DPAD_DOWN));
  reading.connected = true;
  reading.orientation = m_angles;
  return reading;
}

// Strengths are fractions from 0 to 1, scaled to SDL's 16-bit range, so 0.4 becomes 26214. A new
// rumble replaces the one still running.
void GamepadBlasterDevice::Rumble(float low, float high, int milliseconds) {
  if (!m_pad) return;
  // Pads without motors answer -1; the game never looks at message results.
  SDL_GameControllerRumble(m_pad, static_cast<Uint16>(low * 65535.0f), static_cast<Uint16>(high * 65535.0f),
                           static_cast<Uint32>(milliseconds));
}

void GamepadBlasterDevice::SendGameStateToDevice(BlasterGameState state) {
  switch (state) {
    case BlasterGameState::GameStart:
      Rumble(0.4f, 0.4f, 150);
      break;
    case BlasterGameState::Victory:
      Rumble(0.3f, 0.6f, 400);
      break;
    case BlasterGameState::Defeat:
      Rumble(1.0f, 0.8f, 700);
      break;
  }
}

// For health from 0 to 100 the low motor runs from full strength down to half: at 40 it gets 0.5 +
// 0.5 * 60 / 100 = 0.8.
void GamepadBlasterDevice::SendHealthToDevice(std::uint8_t health, BlasterDamageState state) {
  switch (state) {
    case BlasterDamageState::TakingDamage:
      // Harder the fewer shields are left.
      Rumble(0.5f + 0.5f * (100 - health) / 100.0f, 0.6f, 400);
      break;
    case BlasterDamageState::Healing:
      Rumble(0.2f, 0.3f, 200);
      break;
    case BlasterDamageState::None:
      // Zero strength cancels a rumble that is still running.
      Rumble(0.0f, 0.0f, 0);
      break;
  }
}

}  // namespace engine
