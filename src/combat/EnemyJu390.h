// EnemyJu390: the giant static target of every twelfth wave. So far it is registered for its
// template with the fields the rocket frequency needs and flies as a plain enemy plane that
// keeps its far scale small; the glide into place, its destructible parts and its launchers
// come with the static-target rules.
#pragma once

#include "combat/EnemyPlane.h"
#include "engine/core/Ref.h"
#include "engine/math/Vector3.h"

namespace engine {
class AudioSource;
}

class EnemyJu390 : public EnemyPlane {
 public:
  void OnSpawned() override;
  static void RegisterType();

  enum class e_Type { Ju390 = 0 };

  // The glide into place (template data, read by the static-target rules).
  engine::Vector3 m_startPos;
  engine::Vector3 m_endPos;
  float m_spawnTime = 0.0f;  // seconds
  engine::Ref<engine::AudioSource> m_sound;
  e_Type m_type = e_Type::Ju390;
  float m_perLevelRocketFreqOffset = -0.1f;
  float m_minRocketFreqMultiplier = 0.5f;
};
