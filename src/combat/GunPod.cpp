/*
 * Awake gathers the spark points once; each shower is then a routine on the pod that works through
 * that shared list, one spark at a time. Without a pod the request is dropped.
 */
#include "combat/GunPod.h"

#include <algorithm>

#include "combat/FXManager.h"
#include "engine/core/GameObject.h"
#include "engine/core/Random.h"
#include "engine/core/Reflection.h"
#include "foundation/Extensions.h"
#include "foundation/SingleInstance.h"

using namespace engine;

GunPod* GunPod::Instance() { return SingleInstance::Find(instance, c_ObjectName); }

void GunPod::FireBulletSparks() {
  if (GunPod* pod = Instance()) pod->StartRoutine(pod->iFireBulletSparks());
}

void GunPod::Awake() { FindSparkPoints(); }

void GunPod::FindSparkPoints() {
  // Left empty when there is no "SparkPoints" child, so a shower then ends without a spark.
  m_sparkPoints.clear();
  Transform* points = GetTransform().Find("SparkPoints");
  if (!points) return;
  for (Transform* point : points->Children()) m_sparkPoints.emplace_back(point);
}

Routine GunPod::iFireBulletSparks() {
  // Shuffling first makes the leading entries a random pick with no point repeated.
  Extensions::Shuffle(m_sparkPoints);
  // Fewer points than a shower needs is a scene fault; throw what there is rather than read
  // past the list.
  const std::size_t count = std::min<std::size_t>(c_SparksPerShower, m_sparkPoints.size());
  for (std::size_t i = 0; i < count; ++i) {
    if (Transform* point = m_sparkPoints[i].Get()) {
      FXManager::AddFXAtPosition(FXManager::FxType::SparkShower, point->Position(), point->LocalEulerAngles());
    }
    // Seven waits spread a full shower over roughly 0.7 to 1.75 seconds.
    co_await WaitForSeconds(Random::Range(0.1f, 0.25f));
  }
}

void GunPod::RegisterType() { TypeRegistry::Register<GunPod>("GunPod").Base<Component>(); }
