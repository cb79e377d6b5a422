// PulseJet: the flame of a flying bomb's pulse-jet engine. So far only what the engine calls and
// the parts the templates name are declared here; the flame's flicker comes with the aircraft
// parts.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"

class PulseJet : public engine::Component {
 public:
  // Puts the flame out.
  void Stop();

  engine::Ref<engine::GameObject> m_flameJet;
  engine::Ref<engine::GameObject> m_flamePuffFront;
};
