// Bombardier: the bomb-aiming exercise. The player steers a drifting sight (Bombsight) over the
// scrolling ground and drops bombs (Bomb) from the bomb-bay drop points, in turn, on ground
// targets (BombTarget) before they drift into the escape box. Two counters (HUDBombardier) show
// the bombs and the targets left. Nothing in the game's flow makes these objects: a scene that
// holds them runs the exercise (Scenes/Bombardier).
//
// Everything static acts on the single instance; without one, counts read 0 and writes do
// nothing.
#pragma once

#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Ref.h"
#include "engine/core/Template.h"
#include "engine/math/Vector3.h"

namespace engine {
class BoxCollider;
class Camera;
class Transform;
}  // namespace engine

class Bomb;
class BombTarget;
class Bombsight;

class Bombardier : public engine::Component {
 public:
  // Tries at new random points for a target whose point has no ground under it; when all miss,
  // the target is not made and the count is lowered, so the counter can still reach 0.
  static constexpr int c_GroundTries = 20;
  static constexpr float c_RayHeight = 3000.0f;  // the ground ray starts this far above the point
  static constexpr float c_RayLength = 20000.0f;

  int m_targetCount = 10;  // targets to make, then targets left
  int m_bombCount = 50;    // bombs left
  engine::TemplateRef m_bombPrefab;
  engine::TemplateRef m_bombMarkerPrefab;
  std::vector<engine::TemplateRef> m_targetPrefabs;
  engine::Ref<engine::BoxCollider> m_targetCreateBox;
  std::vector<engine::Ref<engine::Transform>> m_dropPoints;
  engine::Ref<engine::Camera> m_camera;
  engine::Ref<Bombsight> m_bombsight;
  engine::Ref<engine::Transform> m_scrollWithGround;  // parent of the targets and markers
  int m_dropPointIndex = 0;

  static inline engine::Ref<Bombardier> instance;
  static inline engine::Event<> OnBombDropped;
  static inline engine::Event<int> OnBombCountChanged;
  static inline engine::Event<int> OnTargetCountChanged;

  // The cached instance, else the first in the loaded scenes; null when there is none.
  static Bombardier* Instance();
  static int BombCount();
  static void BombCount(int value);  // 0 when negative; tells the counters
  static int TargetCount();
  static void TargetCount(int value);
  static engine::Template* BombMarkerPrefab();
  static engine::Transform* ScrollWithGround();

  // A bomb from the current drop point at what the sight covers; null (and no bomb used) when
  // no bombs are left or the sight covers empty sky.
  Bomb* DropBomb();
  // The ground's height under the point, or +infinity where there is none.
  static float GetGroundHeightAtPoint(const engine::Vector3& point);

  // The targets made at the start, in order (for the counters' checks and the tests).
  const std::vector<engine::Ref<BombTarget>>& Targets() const { return m_targets; }

  void Awake() override;
  void Start() override;
  void Update() override;
  void OnDestroy() override;
  static void RegisterType();

 private:
  void CreateTargets();
  // Each target lowers the count once, whether destroyed or escaped, whatever comes after.
  void OnTargetGone(BombTarget& target);

  std::vector<engine::Ref<BombTarget>> m_targets;
  std::vector<const BombTarget*> m_counted;
};

// Registers the bomb-aiming components.
void RegisterBombardierTypes();
