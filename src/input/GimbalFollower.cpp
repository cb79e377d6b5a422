#include "input/GimbalFollower.h"

#include "engine/core/GameObject.h"
#include "engine/core/Reflection.h"
#include "engine/core/Transform.h"

using namespace engine;

void GimbalFollower::Update() {
  Transform* gimbal = m_gimbal.Get();
  if (!gimbal) {
    // The player may arrive after the aiming objects (a world load); look again until it does.
    GameObject* player = GameObject::Find(c_PlayerName);
    if (!player) return;
    gimbal = player->GetTransform().Find(c_GimbalPath);
    if (!gimbal) return;
    m_gimbal.Reset(gimbal);
  }
  gimbal->SetRotation(GetTransform().Rotation());
}

void GimbalFollower::RegisterType() {
  TypeRegistry::Register<GimbalFollower>("GimbalFollower")
      .Base<Component>()
      .Field("m_gimbal", &GimbalFollower::m_gimbal);
}
