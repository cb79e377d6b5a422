#include "scenery/Contrail.h"

#include "combat/FXManager.h"
#include "combat/SmokeGenerator.h"
#include "engine/core/GameObject.h"
#include "engine/core/PoolManager.h"
#include "engine/core/Reflection.h"
#include "engine/core/SpawnPool.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/math/Mathf.h"

using namespace engine;

void Contrail::OnSpawned() {
  // The trail rode along into the plane's pool and came back out with it (restarting as it did):
  // it is still ours. Taking another would leave this one stranded, out of the effect pool for
  // good, at every respawn.
  Transform* effect = m_effect.Get();
  SpawnPool* pool = PoolManager::Current().Get(FXManager::c_PoolName);
  const bool ours = effect && effect->Parent() == &GetTransform() && pool && pool->IsSpawned(effect->GetGameObject());
  if (!ours) {
    if (effect) FXManager::Despawn(effect);
    effect = FXManager::AddFXToGameObject(FXManager::FxType::Contrail, GetGameObject());
    m_effect.Reset(effect);
  }
  m_contrail.Reset(effect ? effect->GetGameObject().GetComponent<SmokeGenerator>() : nullptr);
  if (SmokeGenerator* trail = m_contrail.Get()) trail->m_width = m_width;
}

void Contrail::SetOpacity(float opacity) {
  const float delta = m_maxOpacityDelta * Time::DeltaTime();
  m_opacity = m_opacity < opacity ? Mathf::Min(m_opacity + delta, opacity) : Mathf::Max(m_opacity - delta, opacity);
  if (SmokeGenerator* trail = m_contrail.Get()) trail->opacity = m_opacity;
}

void Contrail::Fade(float seconds) {
  if (SmokeGenerator* trail = m_contrail.Get()) trail->Fade(seconds);
}

void Contrail::RegisterType() {
  TypeRegistry::Register<Contrail>("Contrail")
      .Base<Component>()
      .Field("m_width", &Contrail::m_width)
      .Field("m_maxOpacityDelta", &Contrail::m_maxOpacityDelta);
}
