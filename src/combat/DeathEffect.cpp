/*
 * Switches an object between its whole and its wrecked state, and can then shrink the wreck's
 * pieces away and remove the object. Awake records the authored poses, scales, active flags and
 * kinematic flags, which Init and Play(false) later put back, so Awake has to run before either.
 * On death, Play(true) swaps the lists and may start iSettle, which waits for the pieces to come
 * to rest and starts one iShrink for each. The routine handles are kept in m_routines so that a
 * respawn can stop a dissolve that is still under way.
 */
#include "combat/DeathEffect.h"

#include <algorithm>

#include "engine/anim/Animation.h"
#include "engine/anim/Tween.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/GameObject.h"
#include "engine/core/Reflection.h"
#include "engine/core/SpawnPool.h"
#include "engine/core/Transform.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/Camera.h"
#include "engine/render/ParticleSystem.h"

using engine::GameObject;

void DeathEffect::Awake() {
  m_showMeshPositions.clear();
  m_showMeshRotations.clear();
  for (const auto& object : m_showOnDeath) {
    // An empty entry still gets a placeholder, which keeps these lists index for index with
    // m_showOnDeath.
    m_showMeshPositions.push_back(object ? object->GetTransform().LocalPosition() : engine::Vector3::Zero());
    m_showMeshRotations.push_back(object ? object->GetTransform().LocalEulerAngles() : engine::Vector3::Zero());
  }
  m_dissolveScales.clear();
  m_dissolveActive.clear();
  m_rigidbodies.clear();
  m_kinematics.clear();
  for (const auto& piece : m_dissolve) {
    m_dissolveScales.push_back(piece ? piece->GetTransform().LocalScale() : engine::Vector3::One());
    m_dissolveActive.push_back(piece ? piece->ActiveSelf() : false);
    // These two lists grow only for pieces with a body, so they match each other but not
    // m_dissolve: with bodies on pieces 0 and 2 only, index 1 here is piece 2.
    if (engine::Rigidbody* body = piece ? piece->GetComponent<engine::Rigidbody>() : nullptr) {
      m_rigidbodies.emplace_back(body);
      m_kinematics.push_back(body->IsKinematic());
    }
  }
  m_anims.clear();
  for (const auto& object : m_playAnim) {
    if (engine::Animation* anim = object ? object->GetComponent<engine::Animation>() : nullptr)
      m_anims.emplace_back(anim);
  }
}

void DeathEffect::Start() { Play(false); }

void DeathEffect::OnSpawned() {
  m_pool.Reset(engine::SpawnPool::NotifyingPool());
  Init();
}

// Undoes a previous death. The routines stop first, since a leftover iShrink would switch its
// piece off again in the new life.
void DeathEffect::Init() {
  for (const auto& routine : m_routines) {
    if (routine.IsRunning()) StopRoutine(routine);
  }
  m_routines.clear();
  for (std::size_t i = 0; i < m_dissolve.size(); ++i) {
    GameObject* piece = m_dissolve[i].Get();
    if (!piece) continue;
    // A tween still running would overwrite the scale restored below.
    engine::Tween::Kill(piece->GetTransform());
    // A shrunk piece was switched off at the end of its shrink; the wreck lists decide below
    // which of them show.
    piece->SetActive(m_dissolveActive[i]);
    piece->GetTransform().SetLocalScale(m_dissolveScales[i]);
  }
  Play(false);
  for (std::size_t i = 0; i < m_showOnDeath.size(); ++i) {
    GameObject* object = m_showOnDeath[i].Get();
    if (!object) continue;
    object->GetTransform().SetLocalPosition(m_showMeshPositions[i]);
    object->GetTransform().SetLocalEulerAngles(m_showMeshRotations[i]);
  }
  m_dissolveTriggered = false;
}

// Removes nothing by itself: the object goes away only at the end of iSettle, which needs
// m_dissolveAfterDeath and at least one entry in m_dissolve.
void DeathEffect::Destroy() { Play(true); }

// An object in both the hide and the show list follows the show list, because that loop runs
// later: on death it is switched off, then on again.
void DeathEffect::Play(bool dead) {
  for (const auto& object : m_hideOnDeath) {
    if (object) object->SetActive(!dead);
  }
  for (const auto& object : m_showOnDeath) {
    if (object) object->SetActive(dead);
  }
  for (const auto& anim : m_anims) {
    if (!anim) continue;
    if (dead) {
      anim->Play();
    } else {
      anim->Stop();
    }
  }
  for (const auto& system : m_stopParticles) {
    if (!system) continue;
    if (dead) {
      system->Stop();
    } else {
      system->Play();
    }
  }
  for (const auto& system : m_playParticles) {
    if (!system) continue;
    system->GetGameObject().SetActive(dead);
    if (dead) {
      system->Play();
    } else {
      system->Stop();
    }
  }
  if (dead) {
    if (m_playSound) m_playSound->Play();
    if (m_dissolveAfterDeath && !m_dissolve.empty()) Dissolve();
    return;
  }
  // iShrink makes bodies kinematic, so the recorded flags are put back for the next life.
  for (std::size_t i = 0; i < m_rigidbodies.size(); ++i) {
    if (m_rigidbodies[i]) m_rigidbodies[i]->SetIsKinematic(m_kinematics[i]);
  }
  if (m_playSound && m_playSound->IsPlaying()) m_playSound->Stop();
}

void DeathEffect::Dissolve() {
  const engine::Camera* camera = engine::Camera::Main();
  // Without a main camera quick stays false, and the wreck takes the full delay and settling.
  const bool quick = camera && engine::Vector3::Distance(camera->GetTransform().Position(), GetTransform().Position()) >
                                   DissolveMaxRange;
  Dissolve(quick);
}

void DeathEffect::Dissolve(bool quick) {
  // A second death in the same life starts no second settle; Init clears the flag.
  if (m_dissolveTriggered) return;
  m_dissolveTriggered = true;
  m_routines.push_back(StartRoutine(iSettle(quick)));
}

void DeathEffect::Dissolve(GameObject& piece) {
  m_routines.push_back(StartRoutine(iShrink(engine::Ref<GameObject>(&piece))));
}

// Finds only bodies recorded in Awake; nullptr when the piece had none or it has since been
// destroyed.
engine::Rigidbody* DeathEffect::BodyOf(const GameObject& piece) const {
  for (const auto& body : m_rigidbodies) {
    if (body && &body->GetGameObject() == &piece) return body.Get();
  }
  return nullptr;
}

engine::Routine DeathEffect::iSettle(bool quick) {
  if (!quick) co_await engine::WaitForSeconds(m_dissolveDelay);
  std::vector<engine::Ref<engine::Rigidbody>> watched;
  for (const auto& ref : m_dissolve) {
    GameObject* piece = ref.Get();
    if (!piece || !piece->ActiveInHierarchy()) continue;
    engine::Rigidbody* body = BodyOf(*piece);
    // Pieces without a body have no motion to wait for, so they shrink at once, as every active
    // piece does when quick.
    if (!quick && body) {
      watched.emplace_back(body);
    } else {
      Dissolve(*piece);
    }
  }
  std::vector<bool> shrinking(watched.size(), false);
  for (;;) {
    bool all = true;
    for (std::size_t i = 0; i < watched.size(); ++i) {
      if (shrinking[i]) continue;
      engine::Rigidbody* body = watched[i].Get();
      // A body destroyed meanwhile counts as done, otherwise the loop would never end.
      if (!body) {
        shrinking[i] = true;
        continue;
      }
      // The height test catches pieces that keep falling and would never slow down.
      if (body->Velocity().Magnitude() <= c_settledSpeed || body->Position().y < c_sunkHeight) {
        shrinking[i] = true;
        Dissolve(body->GetGameObject());
      } else {
        all = false;
      }
    }
    // With three watched pieces, two shrinking and one still moving, all is false and the loop
    // looks again next frame. With none watched it ends on the first pass.
    if (all) break;
    co_await engine::NextFrame();
  }
  // The last shrink began just before this, so one wait covers it and the earlier ones.
  co_await DissolveWait();
  // Only a copy this pool spawned goes back to it: a part of a pooled aircraft stays with its
  // aircraft (its pieces are hidden by now), and its next spawn makes it whole again.
  engine::SpawnPool* pool = m_pool.Get();
  if (pool) {
    if (pool->IsSpawned(GetGameObject())) pool->Despawn(GetGameObject());
  } else {
    engine::Object::Destroy(&GetGameObject());
  }
}

engine::Routine DeathEffect::iShrink(engine::Ref<GameObject> piece) {
  if (!piece) co_return;
  piece->SetActive(true);
  // Kinematic, so that physics doesn't move the piece while the tweens drive it.
  if (engine::Rigidbody* body = BodyOf(*piece)) body->SetIsKinematic(true);
  engine::Transform& transform = piece->GetTransform();
  const engine::Vector3 at = transform.Position();
  engine::Tween::ScaleTo(transform, m_dissolveScaleTo, m_dissolveTime).SetEase(engine::Ease::InOutSine);
  // The target is the position the piece already has, which holds it in place while it shrinks.
  engine::Tween::MoveTo(transform, at, m_dissolveTime).SetEase(engine::Ease::InOutSine);
  co_await DissolveWait();
  // The piece may have been destroyed during the wait, hence the second test.
  if (piece) piece->SetActive(false);
}

void DeathEffect::RegisterType() {
  engine::TypeRegistry::Register<DeathEffect>("DeathEffect")
      .Base<engine::Component>()
      .Field("m_hideOnDeath", &DeathEffect::m_hideOnDeath)
      .Field("m_showOnDeath", &DeathEffect::m_showOnDeath)
      .Field("m_playAnim", &DeathEffect::m_playAnim)
      .Field("m_dissolve", &DeathEffect::m_dissolve)
      .Field("m_playParticles", &DeathEffect::m_playParticles)
      .Field("m_stopParticles", &DeathEffect::m_stopParticles)
      .Field("m_playSound", &DeathEffect::m_playSound)
      .Field("m_dissolveAfterDeath", &DeathEffect::m_dissolveAfterDeath)
      .Field("m_dissolveTime", &DeathEffect::m_dissolveTime)
      .Field("m_dissolveDelay", &DeathEffect::m_dissolveDelay)
      .Method("Destroy", &DeathEffect::Destroy);
}
