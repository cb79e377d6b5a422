#include "input/GimbalFollower.h"

#include <vector>

#include "combat/Gun.h"
#include "engine/core/GameObject.h"
#include "engine/core/Reflection.h"
#include "engine/core/Transform.h"

using namespace engine;

void GimbalFollower::Update() {
  Transform* gimbal = m_gimbal.Get();
  if (!gimbal) {
    // The gimbal the guns follow; else the one below "Player". A name alone can be fooled: any
    // other object called "Player" (one made before the level came in) has no gimbal. The player
    // may also arrive after the aiming objects (a world load): look again until it does.
    Gun* gun = Gun::Instance();
    gimbal = gun ? gun->m_gimbal.Get() : nullptr;
    if (!gimbal) {
      // Every object of that name, not just the first: an early single-instance "Player" (made by
      // the first run's war bonds before the level's player is in) has no gimbal below it.
      std::vector<Transform*> transforms;
      GameObject::FindObjectsOfType<Transform>(transforms);
      for (Transform* transform : transforms) {
        if (transform->GetGameObject().Name() != c_PlayerName) continue;
        if ((gimbal = transform->Find(c_GimbalPath))) break;
      }
    }
    if (!gimbal) return;
    m_gimbal.Reset(gimbal);
  }
  // Held within the guns' own limits, so the view never turns further than the guns can follow.
  Vector3 euler = GetTransform().EulerAngles();
  if (Gun* gun = Gun::Instance()) {
    euler.x = Gun::ClampAngle(euler.x, gun->m_rotationLimits.x);
    euler.y = Gun::ClampAngle(euler.y, gun->m_rotationLimits.y);
  }
  gimbal->SetEulerAngles(euler);
}

void GimbalFollower::RegisterType() {
  TypeRegistry::Register<GimbalFollower>("GimbalFollower")
      .Base<Component>()
      .Field("m_gimbal", &GimbalFollower::m_gimbal);
}
