/*
 * Runs the exercise around one cached instance. Start places the targets and then publishes both
 * counts; from there DropBomb lowers the bomb count and the targets' own events lower the target
 * count. Targets and bomb markers hang under one scrolling transform, which Update moves at the
 * same World speed that Bomb uses for its lead, so the two must stay in step.
 */
#include "combat/Bombardier.h"

#include <cmath>

#include "combat/Bomb.h"
#include "combat/BombTarget.h"
#include "combat/BombardierDemo.h"
#include "combat/BombardierLook.h"
#include "combat/Bombsight.h"
#include "combat/EnemyPlaneMgr.h"
#include "combat/HUDBombardier.h"
#include "engine/core/GameObject.h"
#include "engine/core/Random.h"
#include "engine/core/Reflection.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Physics.h"
#include "engine/render/Camera.h"
#include "foundation/GUIDebug.h"
#include "foundation/LayerParam.h"
#include "foundation/World.h"

using namespace engine;

Bombardier* Bombardier::Instance() {
  // Lets static calls work before Awake has run. While no instance exists, each call searches
  // again.
  if (!instance) instance.Reset(GameObject::FindObjectOfType<Bombardier>());
  return instance.Get();
}

int Bombardier::BombCount() {
  Bombardier* self = Instance();
  return self ? self->m_bombCount : 0;
}

void Bombardier::BombCount(int value) {
  Bombardier* self = Instance();
  if (!self) return;
  self->m_bombCount = value < 0 ? 0 : value;
  // Raised on every write, even of an unchanged value; Start relies on this to publish the first
  // counts. A write of -3 stores and reports 0.
  OnBombCountChanged.Raise(self->m_bombCount);
}

int Bombardier::TargetCount() {
  Bombardier* self = Instance();
  return self ? self->m_targetCount : 0;
}

void Bombardier::TargetCount(int value) {
  Bombardier* self = Instance();
  if (!self) return;
  self->m_targetCount = value < 0 ? 0 : value;
  OnTargetCountChanged.Raise(self->m_targetCount);
}

Template* Bombardier::BombMarkerPrefab() {
  Bombardier* self = Instance();
  return self ? self->m_bombMarkerPrefab.Get() : nullptr;
}

Transform* Bombardier::ScrollWithGround() {
  Bombardier* self = Instance();
  return self ? self->m_scrollWithGround.Get() : nullptr;
}

void Bombardier::Awake() { instance.Reset(this); }

void Bombardier::OnDestroy() {
  // Clears the cache only if it still points here, so destroying one object can't drop another
  // that has since taken its place.
  if (instance.Get() == this) instance.Reset(nullptr);
}

void Bombardier::Start() {
  // Comes before the counts are published, because targets that can't be placed lower
  // m_targetCount without raising the event.
  CreateTargets();
  BombCount(m_bombCount);
  TargetCount(m_targetCount);
}

void Bombardier::CreateTargets() {
  BoxCollider* box = m_targetCreateBox.Get();
  // Copied because the loop lowers m_targetCount as it goes; testing against the field itself
  // would end the loop early.
  const int wanted = m_targetCount;
  for (int n = 0; n < wanted; ++n) {
    if (m_targetPrefabs.empty() || !box) {
      --m_targetCount;
      continue;
    }
    const Template* prefab = m_targetPrefabs[static_cast<std::size_t>(
                                                  Random::Range(0, static_cast<int>(m_targetPrefabs.size())))]
                                 .Get();
    bool made = false;
    for (int attempt = 0; attempt < c_GroundTries && prefab && !made; ++attempt) {
      const Vector3 point = EnemyPlaneMgr::GetPointInBox(*box);
      const float ground = GetGroundHeightAtPoint(point);
      // Infinity is the answer for no ground; only this case is tried again, at a new random
      // point.
      if (std::isinf(ground)) {
        GUIDebug::LogError("Ground not found under {0}", {point});
        continue;
      }
      GameObject* object =
          prefab->Instantiate(Vector3(point.x, ground, point.z), Quaternion::Identity(), m_scrollWithGround.Get());
      BombTarget* target = object ? object->GetComponent<BombTarget>() : nullptr;
      // A template that yields no BombTarget would do so on every attempt, so there is no point in
      // trying again.
      if (!target) break;
      // Both outcomes lead to the same handler, as the counter shows targets left, not targets
      // hit.
      target->OnDestroyed.Subscribe(*this, [this](BombTarget& t) { OnTargetGone(t); });
      target->OnEscaped.Subscribe(*this, [this](BombTarget& t) { OnTargetGone(t); });
      m_targets.emplace_back(target);
      made = true;
    }
    // A target that could not be placed would otherwise keep the counter above 0 for ever.
    if (!made) --m_targetCount;
  }
}

void Bombardier::OnTargetGone(BombTarget& target) {
  // Compares addresses only and never reads through the stored pointers, so entries may outlive
  // their targets.
  for (const BombTarget* counted : m_counted) {
    if (counted == &target) return;
  }
  m_counted.push_back(&target);
  TargetCount(TargetCount() - 1);
}

void Bombardier::Update() {
  if (Transform* ground = m_scrollWithGround.Get()) {
    // Moving the parent carries all targets and markers along together, so their places relative
    // to each other hold.
    ground->Translate(Vector3(0.0f, 0.0f, World::ScrollSpeed() * Time::DeltaTime()), Space::World);
  }
}

float Bombardier::GetGroundHeightAtPoint(const Vector3& point) {
  RaycastHit hit;
  // The ray starts above the point so that ground higher than the point is found too: for a point
  // at y = 100 it runs from 3100 down to -16900.
  if (Physics::Raycast(point + Vector3(0.0f, c_RayHeight, 0.0f), Vector3::Down(), hit, c_RayLength,
                       LayerMask{static_cast<std::uint32_t>(LayerParam::BackgroundMask())})) {
    return hit.point.y;
  }
  return Physics::c_Infinity;
}

Bomb* Bombardier::DropBomb() {
  // All the checks that can refuse a drop come before anything is created or counted, so a refused
  // drop leaves the bomb count and the drop-point index as they were.
  if (m_bombCount <= 0) return nullptr;
  Camera* camera = m_camera.Get();
  Bombsight* sight = m_bombsight.Get();
  if (!camera || !sight || m_dropPoints.empty() || !m_bombPrefab) return nullptr;
  const Vector2 screen = sight->ScreenPos();
  const Ray ray = camera->ScreenPointToRay(Vector3(screen.x, screen.y, 0.0f));
  RaycastHit hit;
  const auto mask = static_cast<std::uint32_t>(LayerParam::BackgroundMask() | LayerParam::EnemyMask());
  // Targets are triggers (they meet the escape box), so the ray must see triggers.
  if (!Physics::Raycast(camera->GetTransform().Position(), ray.direction, hit, c_RayLength, LayerMask{mask},
                        QueryTriggerInteraction::Collide)) {
    return nullptr;
  }
  // Stays null when the ray meets the background: the bomb still falls on that point, but has no
  // target to kill.
  BombTarget* target = nullptr;
  if (hit.GetGameObject().Layer() == LayerParam::Enemy()) {
    // Searches upwards because the collider that was hit may sit on a child of the target.
    target = hit.GetGameObject().GetComponentInParent<BombTarget>();
  }
  // The index is a public field and the list can change in size, so it is brought back into range
  // before use.
  if (m_dropPointIndex < 0 || m_dropPointIndex >= static_cast<int>(m_dropPoints.size())) m_dropPointIndex = 0;
  Transform* dropPoint = m_dropPoints[static_cast<std::size_t>(m_dropPointIndex)].Get();
  // Takes the points in turn: with three of them, 0, 1, 2, then 0 again. The list is known not to
  // be empty here, so the remainder is defined.
  m_dropPointIndex = (m_dropPointIndex + 1) % static_cast<int>(m_dropPoints.size());
  const Vector3 from = dropPoint ? dropPoint->Position() : GetTransform().Position();
  const Quaternion rotation = dropPoint ? dropPoint->Rotation() : Quaternion::Identity();
  GameObject* object = m_bombPrefab->Instantiate(from, rotation);
  Bomb* bomb = object ? object->GetComponent<Bomb>() : nullptr;
  // Drop reads the bomb's position for its path, so it must follow the placing at the drop point.
  if (bomb) bomb->Drop(hit.point, target);
  // Both events come after Drop, so their listeners find the bomb already aimed.
  BombCount(m_bombCount - 1);
  OnBombDropped.Raise();
  return bomb;
}

void Bombardier::RegisterType() {
  TypeRegistry::Register<Bombardier>("Bombardier")
      .Base<Component>()
      .Field("m_targetCount", &Bombardier::m_targetCount)
      .Field("m_bombCount", &Bombardier::m_bombCount)
      .Field("m_bombPrefab", &Bombardier::m_bombPrefab)
      .Field("m_bombMarkerPrefab", &Bombardier::m_bombMarkerPrefab)
      .Field("m_targetPrefabs", &Bombardier::m_targetPrefabs)
      .Field("m_targetCreateBox", &Bombardier::m_targetCreateBox)
      .Field("m_dropPoints", &Bombardier::m_dropPoints)
      .Field("m_camera", &Bombardier::m_camera)
      .Field("m_bombsight", &Bombardier::m_bombsight)
      .Field("m_scrollWithGround", &Bombardier::m_scrollWithGround);
}

void RegisterBombardierTypes() {
  Bombardier::RegisterType();
  Bomb::RegisterType();
  BombTarget::RegisterType();
  Bombsight::RegisterType();
  HUDBombardier::RegisterType();
  BombardierInput::RegisterType();
  BombardierLook::RegisterType();
  BombardierDemo::RegisterType();
}
