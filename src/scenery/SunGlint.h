// SunGlint: the flash of the sun off a plane, a pooled effect that grows to m_maxSize half-way
// through its half second, turning a little, shrinks back and returns itself to the effect pool.
#pragma once

#include "engine/core/Component.h"

class SunGlint : public engine::Component {
 public:
  float m_maxSize = 500.0f;         // the largest uniform scale
  float m_duration = 0.5f;          // seconds
  float m_rotationAmount = 270.0f;  // degrees about z over the glint's life
  float m_timer = 0.0f;             // seconds since it was taken from the pool

  void OnSpawned() override;
  void Update() override;

  static void RegisterType();

 private:
  // Scale and turn at the share `t` (0..1) of the glint's life.
  void Pose(float t);
};
