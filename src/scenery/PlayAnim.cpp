#include "scenery/PlayAnim.h"

#include "engine/anim/Animation.h"
#include "engine/core/GameObject.h"
#include "engine/core/Reflection.h"

using namespace engine;

void PlayAnim::Awake() { m_anim.Reset(GetComponent<Animation>()); }

void PlayAnim::OnSpawned() {
  // A copy put back halfway through its clip would go on from there: rewind it first.
  if (Animation* anim = m_anim.Get()) {
    anim->Stop();
    anim->Play();
  }
}

void PlayAnim::RegisterType() { TypeRegistry::Register<PlayAnim>("PlayAnim").Base<Component>(); }
