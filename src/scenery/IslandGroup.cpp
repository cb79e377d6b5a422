/*
 * Places newly created islands one at a time, testing each against the boxes of those placed
 * before it. Build switches off and destroys the old children, has BuildCluster fill m_islands at
 * world height 0, and only then moves the group to its final height. For each island with land,
 * GetRandomPosition repeats TryPass over a widening area, and TryPass puts its candidates to
 * SpaceIsOccupied. The zero vector stands for "no place" on the way back up, and m_size carries
 * its growth from one island to the next.
 */
#include "scenery/IslandGroup.h"

#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/Layers.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/Reflection.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/math/Mathf.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Physics.h"
#include "foundation/Extensions.h"
#include "foundation/Numbers.h"
#include "scenery/Island.h"
#include "scenery/IslandData.h"

using namespace engine;

void IslandGroup::Start() { Build(); }

void IslandGroup::Build() {
  const float started = Time::RealtimeSinceStartup();
  // The old islands go at the end of the frame; switched off now, their boxes do not stand in
  // the way of the new ones.
  for (GameObject* child : Extensions::GetChildren(GetGameObject())) child->SetActive(false);
  Extensions::DestroyChildren(GetGameObject());
  m_islands.clear();

  BuildCluster();

  Transform& transform = GetTransform();
  const Vector3 position = transform.Position();
  // Comes last because candidates are tested and placed at world y 0. The islands are children by
  // now, so a group that began at y 0 takes their sea level down to -500 with it at the default
  // height.
  transform.SetPosition(Vector3(position.x, m_islandHeight, position.z));

  const float seconds = Time::RealtimeSinceStartup() - started;
  Log::Infof("Built {} of {} islands in {} seconds.", m_islands.size(), m_islandCount, seconds);
}

void IslandGroup::BuildCluster() {
  const int count = m_islandCount > 0 ? m_islandCount : 0;
  // Ten islands at density 0.5 start with 300 * 10 = 3000 m. A count of zero or less gives size 0
  // and an empty group.
  m_size = Mathf::Lerp(500.0f, 100.0f, Mathf::Clamp01(m_density)) * static_cast<float>(count);
  GetGameObject().SetName("IslandGroup_" + std::to_string(m_seed));
  Transform& transform = GetTransform();

  for (int i = 0; i < count; ++i) {
    Island* island = Island::Create(Random::Range(1000, 99999));
    // Earlier islands are children already and swing with the group about its origin.
    transform.Rotate(Vector3(0.0f, static_cast<float>(Random::Range(0, 360)), 0.0f));
    // Tested before the search: without a box every pass would fail at once, yet the 99 passes
    // would still widen the cluster by 9900 m for the islands that follow.
    if (!island->HasLand()) {
      Log::Warningf("Island #{} has no land above the sea; it is left out", i);
      Object::Destroy(&island->GetGameObject());
      continue;
    }
    const Vector3 place = GetRandomPosition(*island);
    if (place == Vector3::Zero()) {
      Log::Infof("Failed to find an empty space for island #{}", i);
      Object::Destroy(&island->GetGameObject());
      continue;
    }
    // Joined only after this round's turn, which therefore does not reach the new island; the
    // turns of later rounds do.
    island->GetTransform().SetParent(&transform, true);
    island->SetPosition(place);
    m_islands.emplace_back(island);
  }
}

Vector3 IslandGroup::GetRandomPosition(Island& island) {
  for (int pass = 0; pass < c_Passes; ++pass) {
    const Vector3 place = TryPass(island, m_size);
    if (place != Vector3::Zero()) return place;
    m_size += c_SizeGrowth;  // the larger cluster stays for the islands that follow
  }
  return Vector3::Zero();
}

// Success switches the box back on, so that later islands find it in their own tests. After a
// failure it stays off, as either another pass or the island's destruction follows.
Vector3 IslandGroup::TryPass(Island& island, float s) {
  GameObject* boxObject = island.BoxObject();
  if (!boxObject) return Vector3::Zero();
  // The island's own box must not count as an obstacle to itself.
  boxObject->SetActive(false);
  const Vector3 size = island.m_box->Size();
  const Quaternion rotation = boxObject->GetTransform().Rotation();
  for (int k = 0; k < c_CandidatesPerPass; ++k) {
    const float x = Numbers::NextGaussian(-s * 0.5f, s * 0.5f);
    const float z = Numbers::NextGaussian(-s * 0.5f, s * 0.5f);
    const Vector3 candidate(x, 0.0f, z);
    if (candidate == Vector3::Zero()) continue;  // zero stands for "no place"
    if (!SpaceIsOccupied(candidate, size, rotation)) {
      boxObject->SetActive(true);
      return candidate;
    }
  }
  return Vector3::Zero();
}

bool IslandGroup::SpaceIsOccupied(const Vector3& center, const Vector3& size, const Quaternion& rotation) {
  // Boxes placed or switched earlier in this frame must be seen: bring the physics world up to
  // date first rather than trusting the next fixed step to have done it.
  Physics::SyncTransforms();
  // CheckBox takes half extents, so a box 800 m wide is passed as 400. Collide makes trigger boxes
  // count as obstacles too.
  return Physics::CheckBox(center, size * 0.5f, rotation, Layers::GetMask({"IslandBox"}),
                           QueryTriggerInteraction::Collide);
}

IslandGroup* IslandGroup::Create() { return Create(static_cast<e_type>(Random::Range(0, 3))); }

IslandGroup* IslandGroup::Create(e_type type) {
  GameObject* object = GameObject::Create("IslandGroup");
  auto* group = object->AddComponent<IslandGroup>();
  group->m_type = type;
  group->m_seed = Random::Range(1, 100000);
  // The float draw is cut to a whole number: 7.9 gives 7, so the upper end comes up only when
  // drawn exactly.
  group->m_islandCount = static_cast<int>(Random::Range(group->islandCountRange.x, group->islandCountRange.y));
  group->m_density = Random::Range(0.0f, 1.0f);
  object->SetName("IslandGroup_" + std::to_string(group->m_seed));
  group->Build();
  if (IslandData* data = IslandData::Data()) data->m_islandGroups.emplace_back(&object->GetTransform());
  return group;
}

void IslandGroup::RegisterType() {
  TypeRegistry::RegisterEnum<e_type>("IslandGroup.e_type", {{"cluster", 0}, {"chain", 1}, {"ring", 2}, {"count", 3}});
  TypeRegistry::Register<IslandGroup>("IslandGroup")
      .Base<Component>()
      .Field("islandCountRange", &IslandGroup::islandCountRange)
      .Field("m_seed", &IslandGroup::m_seed)
      .Field("m_type", &IslandGroup::m_type)
      .Field("m_islandCount", &IslandGroup::m_islandCount)
      .Field("m_density", &IslandGroup::m_density)
      .Field("m_islandHeight", &IslandGroup::m_islandHeight);
}

void IslandGroup::KeepIslandBoxesOutOfCollisions() {
  const int islandBox = engine::Layers::NameToLayer("IslandBox");
  if (islandBox < 0) return;
  // The loop also pairs the layer with itself, so two island boxes ignore each other as well.
  for (int layer = 0; layer < engine::Layers::c_Count; ++layer) engine::Physics::IgnoreLayerCollision(islandBox, layer);
}
