/*
 * Rocks an object's local angles by two fading waves and puts them back at the end. ShakeCamera
 * ends a running shake, then adds a new component, whose Update does the rest until Stop removes
 * it.
 */
#include "combat/CameraShake.h"

#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/math/Mathf.h"
#include "foundation/GameSettings.h"
#include "foundation/GameState.h"

using namespace engine;

void CameraShake::ShakeCamera() { ShakeCamera(2.0f); }

void CameraShake::ShakeCamera(float intensity) {
  if (GameSettings::GodMode()) return;
  GameObject* target = GameObject::Find(TargetObjName);
  if (!target) return;
  // A shake stopped earlier in this frame is still on the object until the frame ends: skip it.
  std::vector<CameraShake*> shakes;
  target->GetComponents(shakes);
  for (CameraShake* shake : shakes) {
    if (!shake->m_stopped && !shake->IsDestroyRequested()) shake->Stop();
  }
  auto* shake = target->AddComponent<CameraShake>();
  shake->m_intensity = intensity;
  // Read after the old shakes have been stopped, or a rocked angle would become the new rest
  // position.
  shake->m_startRotation = target->GetTransform().LocalEulerAngles();
}

void CameraShake::Stop() {
  if (m_stopped) return;
  m_stopped = true;
  GetTransform().SetLocalEulerAngles(m_startRotation);
  Object::Destroy(this);
}

void CameraShake::Update() {
  if (m_stopped || GameState::Paused()) return;
  const float dt = Time::DeltaTime();
  m_timer += dt;
  // Falls by 1 a second: from 2, a frame of 0.02 s leaves 1.98, so x swings up to 3.96 degrees.
  m_intensity = Mathf::Max(0.0f, m_intensity - dt);
  m_offset.x = m_amplitudeX * Mathf::Cos(m_timer * m_freqX) * m_intensity;
  m_offset.y = m_amplitudeY * Mathf::Sin(m_timer * m_freqY) * m_intensity;
  m_newRot = m_startRotation + Vector3(m_offset.x, m_offset.y, m_offset.y);
  GetTransform().SetLocalEulerAngles(m_newRot);
  if (m_intensity <= 0.0f) Stop();
}
