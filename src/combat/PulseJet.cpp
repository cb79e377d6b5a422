/*
 * Animates the flames of an engine by scaling, turning and switching their objects after each
 * frame. Start records the resting scales and rotation, and LateUpdate works from these, so the
 * random changes never add up. Stop and OnSpawned switch the firing off and on.
 */
#include "combat/PulseJet.h"

#include "engine/core/Random.h"
#include "engine/core/Reflection.h"
#include "engine/core/Transform.h"

using namespace engine;

void PulseJet::Start() {
  if (m_flamePuffFront) {
    m_frontPuffRot = m_flamePuffFront->GetTransform().LocalEulerAngles();
    m_frontPuffScale = m_flamePuffFront->GetTransform().LocalScale();
  }
  if (m_flamePuffSide) m_sidePuffScale = m_flamePuffSide->GetTransform().LocalScale();
  if (m_flameJet) m_jetScale = m_flameJet->GetTransform().LocalScale();
}

void PulseJet::OnSpawned() {
  m_firing = true;
  // Stop hid the flames; without the flicker nothing else would show them again.
  ShowFlames(true, true);
}

// The flag must go off too, or the next LateUpdate would flicker the flames back on.
void PulseJet::Stop() {
  m_firing = false;
  ShowFlames(false, false);
}

void PulseJet::LateUpdate() {
  if (!m_firing) return;
  // One factor for all flames, so they swell together: an amount of 0.2 gives 0.8 to 1.2.
  const float f = Random::Range(1.0f - m_jetScaleAmount, 1.0f + m_jetScaleAmount);
  if (m_flamePuffFront) {
    Transform& puff = m_flamePuffFront->GetTransform();
    puff.SetLocalEulerAngles(Vector3(m_frontPuffRot.x, m_frontPuffRot.y, static_cast<float>(Random::Range(0, 360))));
    puff.SetLocalScale(m_frontPuffScale * f);
  }
  if (m_flamePuffSide) m_flamePuffSide->GetTransform().SetLocalScale(m_sidePuffScale * f);
  if (m_flameJet) m_flameJet->GetTransform().SetLocalScale(m_jetScale * f);
  if (m_flicker) {
    // Jet and puffs take turns, never both in one frame.
    m_flickerState = !m_flickerState;
    ShowFlames(m_flickerState, !m_flickerState);
  }
}

void PulseJet::ShowFlames(bool jet, bool puffs) {
  if (m_flameJet) m_flameJet->SetActive(jet);
  if (m_flamePuffFront) m_flamePuffFront->SetActive(puffs);
  if (m_flamePuffSide) m_flamePuffSide->SetActive(puffs);
}

void PulseJet::RegisterType() {
  TypeRegistry::Register<PulseJet>("PulseJet")
      .Base<Component>()
      .Field("m_flameJet", &PulseJet::m_flameJet)
      .Field("m_flamePuffFront", &PulseJet::m_flamePuffFront)
      .Field("m_flamePuffSide", &PulseJet::m_flamePuffSide)
      .Field("m_jetScaleAmount", &PulseJet::m_jetScaleAmount)
      .Field("m_flicker", &PulseJet::m_flicker);
}
