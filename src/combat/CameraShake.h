// CameraShake: a decaying shake of the object "CameraShake" (the camera's parent) when the player
// loses a shield. ShakeCamera adds one to that object; it rocks the object's local angles about
// its start and removes itself when its intensity has run down (1 a second), leaving the angles
// as they were.
#pragma once

#include "engine/core/Component.h"
#include "engine/math/Vector3.h"

class CameraShake : public engine::Component {
 public:
  static constexpr const char* TargetObjName = "CameraShake";

  // A shake of intensity 2 (2 s).
  static void ShakeCamera();
  // Nothing in god mode or without the object "CameraShake"; a shake already on it is stopped
  // first, so the new one starts from the angles the object had before any shake.
  static void ShakeCamera(float intensity);
  // Puts the angles back and removes the shake; it does nothing more from here on, even in the
  // frame that is still running.
  void Stop();

  float m_intensity = 0.0f;         // seconds of shaking left, and its strength
  engine::Vector3 m_startRotation;  // local Euler angles, degrees
  float m_amplitudeX = 2.0f;        // degrees per unit of intensity
  float m_amplitudeY = 0.5f;
  float m_freqX = 80.0f;  // radians per second
  float m_freqY = 40.0f;
  float m_timer = 0.0f;
  engine::Vector3 m_offset;
  engine::Vector3 m_newRot;

  void Update() override;

 private:
  bool m_stopped = false;
};
