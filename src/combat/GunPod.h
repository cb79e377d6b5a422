// GunPod: the pod under the guns (scene object "GunPod"). When an enemy plane hits the player
// it throws a shower of sparks from seven of its spark points, in a new random order each time.
#pragma once

#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/Routine.h"
#include "engine/core/Transform.h"

class GunPod : public engine::Component {
 public:
  static constexpr const char* c_ObjectName = "GunPod";
  // Sparks per shower; the "SparkPoints" child must hold at least this many points.
  static constexpr int c_SparksPerShower = 7;

  // The cached instance; else the one on the scene object "GunPod". Never created.
  static GunPod* Instance();
  // Starts a spark shower on the pod.
  static void FireBulletSparks();

  void Awake() override;
  static void RegisterType();

  // The children of "SparkPoints" in child order (shuffled in place by each shower).
  std::vector<engine::Ref<engine::Transform>> m_sparkPoints;

 private:
  void FindSparkPoints();
  engine::Routine iFireBulletSparks();

  static inline engine::Ref<GunPod> instance;
};
