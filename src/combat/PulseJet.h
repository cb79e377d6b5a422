// PulseJet: the flame of a flying bomb's pulse-jet engine. After every frame while it fires the
// jet and its puffs grow and shrink at random (the front puff also spins), and with m_flicker the
// jet and the puffs show on alternate frames. Its engine puts it out with Stop; a bomb taken from
// its pool fires again.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/math/Vector3.h"

class PulseJet : public engine::Component {
 public:
  // Hides the jet and both puffs and stops firing.
  void Stop();

  engine::Ref<engine::GameObject> m_flameJet;
  engine::Ref<engine::GameObject> m_flamePuffFront;
  engine::Ref<engine::GameObject> m_flamePuffSide;  // optional
  float m_jetScaleAmount = 0.2f;                    // the flames scale by 1 ± this
  bool m_flicker = true;
  // Recorded at the first frame: the front puff's local Euler angles (degrees) and the scales.
  engine::Vector3 m_frontPuffRot;
  engine::Vector3 m_jetScale;
  engine::Vector3 m_sidePuffScale;
  engine::Vector3 m_frontPuffScale;
  bool m_flickerState = false;
  bool m_firing = true;

  void Start() override;
  void OnSpawned() override;
  void LateUpdate() override;

  static void RegisterType();

 private:
  void ShowFlames(bool jet, bool puffs);
};
