// PlayAnim: plays its object's default animation clip each time the object is taken from a pool,
// so a pooled effect's clip starts over with every use.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace engine {
class Animation;
}  // namespace engine

class PlayAnim : public engine::Component {
 public:
  engine::Ref<engine::Animation> m_anim;  // found at creation

  void Awake() override;
  void OnSpawned() override;

  static void RegisterType();
};
