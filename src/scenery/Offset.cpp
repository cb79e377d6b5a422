/*
 * Moves the object by velocity times frame time in every Update. The velocity from Player::Speed
 * is read only in Awake and OnSpawned, so a later change to that speed isn't followed until the
 * next spawn.
 */
#include "scenery/Offset.h"

#include "combat/Player.h"
#include "engine/core/Reflection.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"

using namespace engine;

void Offset::SetToPlayerSpeed() { m_offsetSpeed = Vector3(0.0f, 0.0f, Player::Speed); }

void Offset::Awake() {
  if (m_usePlayerSpeed) SetToPlayerSpeed();
}

void Offset::OnSpawned() {
  // With both flags off, a pooled object keeps its last velocity.
  if (m_resetOnSpawn) m_offsetSpeed = Vector3::Zero();
  if (m_usePlayerSpeed) SetToPlayerSpeed();
}

void Offset::Update() {
  Transform& transform = GetTransform();
  transform.SetPosition(transform.Position() + m_offsetSpeed * Time::DeltaTime());
}

void Offset::RegisterType() {
  TypeRegistry::Register<Offset>("Offset")
      .Base<Component>()
      .Field("m_offsetSpeed", &Offset::m_offsetSpeed)
      .Field("m_usePlayerSpeed", &Offset::m_usePlayerSpeed)
      .Field("m_resetOnSpawn", &Offset::m_resetOnSpawn);
}
