// Physics: the world-wide settings (gravity, which layers collide) and the queries: ray casts
// and box / sphere overlaps. Queries see every collider as it stands now: ones created, moved,
// enabled or disabled earlier in the same frame included.
//
//   RaycastHit hit;
//   if (Physics::Raycast(origin, Vector3::Down(), hit, 2000.0f, Layers::GetMask({"Background"}))) ...
//   if (Physics::CheckBox(centre, halfSize, rotation, Layers::GetMask({"IslandBox"}))) ...
//
// Without the physics system installed (InstallPhysics) the queries find nothing.
//
// Contents: RaycastHit · settings · layer collision matrix · ray casts · overlaps.
#pragma once

#include <cstdint>
#include <limits>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Layers.h"
#include "engine/math/Quaternion.h"
#include "engine/math/Ray.h"
#include "engine/math/Vector3.h"

namespace engine {

class Collider;
class GameObject;
class Rigidbody;
class Transform;

// Whether a query sees trigger colliders.
enum class QueryTriggerInteraction { UseGlobal, Ignore, Collide };

struct RaycastHit {
  Vector3 point;                 // world position of the hit
  Vector3 normal;                // world surface normal at the hit, towards the ray's origin side
  float distance = 0.0f;         // units from the ray's origin
  Collider* collider = nullptr;  // valid until the end of the frame (destroys are deferred)

  Rigidbody* GetRigidbody() const;
  GameObject& GetGameObject() const;
  Transform& GetTransform() const;
  const std::string& Tag() const;
};

class Physics {
 public:
  static constexpr float c_Infinity = std::numeric_limits<float>::infinity();
  // Every layer but "Ignore Raycast" (2).
  static constexpr LayerMask c_DefaultRaycastLayers{~(1u << 2)};

  // --- Settings ---------------------------------------------------------------------------
  // Units/s², (0, -9.81, 0) unless set.
  static Vector3 Gravity();
  static void SetGravity(const Vector3& gravity);
  // What UseGlobal means for the queries (true unless set).
  static bool QueriesHitTriggers();
  static void SetQueriesHitTriggers(bool hit);
  // Every setting back to its default (done when the physics system is installed).
  static void ResetSettings();

  // --- Layer collision matrix: by default every layer meets every layer ------------------
  static void IgnoreLayerCollision(int layerA, int layerB, bool ignore = true);
  // By name (engine::Layers); an unknown name is logged and changes nothing.
  static void IgnoreLayerCollision(std::string_view layerA, std::string_view layerB, bool ignore = true);
  static bool GetIgnoreLayerCollision(int layerA, int layerB);
  // The layers that `layer` meets.
  static LayerMask GetLayerCollisionMask(int layer);

  // --- Ray casts (direction need not be unit length; a zero direction finds nothing) -----
  static bool Raycast(const Vector3& origin, const Vector3& direction, RaycastHit& hit, float maxDistance = c_Infinity,
                      LayerMask mask = c_DefaultRaycastLayers,
                      QueryTriggerInteraction triggers = QueryTriggerInteraction::UseGlobal);
  static bool Raycast(const Vector3& origin, const Vector3& direction, float maxDistance = c_Infinity,
                      LayerMask mask = c_DefaultRaycastLayers,
                      QueryTriggerInteraction triggers = QueryTriggerInteraction::UseGlobal);
  static bool Raycast(const Ray& ray, RaycastHit& hit, float maxDistance = c_Infinity,
                      LayerMask mask = c_DefaultRaycastLayers,
                      QueryTriggerInteraction triggers = QueryTriggerInteraction::UseGlobal) {
    return Raycast(ray.origin, ray.direction, hit, maxDistance, mask, triggers);
  }
  // Every collider along the ray (each once, at its nearest hit), nearest first. Returns the
  // count; `hits` is cleared first.
  static int RaycastAll(const Vector3& origin, const Vector3& direction, std::vector<RaycastHit>& hits,
                        float maxDistance = c_Infinity, LayerMask mask = c_DefaultRaycastLayers,
                        QueryTriggerInteraction triggers = QueryTriggerInteraction::UseGlobal);

  // --- Overlaps (touching counts). `results` is cleared first; each collider comes once. ---
  static int OverlapBox(const Vector3& center, const Vector3& halfExtents, std::vector<Collider*>& results,
                        const Quaternion& rotation = Quaternion::Identity(), LayerMask mask = LayerMask::All(),
                        QueryTriggerInteraction triggers = QueryTriggerInteraction::UseGlobal);
  static bool CheckBox(const Vector3& center, const Vector3& halfExtents,
                       const Quaternion& rotation = Quaternion::Identity(), LayerMask mask = LayerMask::All(),
                       QueryTriggerInteraction triggers = QueryTriggerInteraction::UseGlobal);
  static int OverlapSphere(const Vector3& center, float radius, std::vector<Collider*>& results,
                           LayerMask mask = LayerMask::All(),
                           QueryTriggerInteraction triggers = QueryTriggerInteraction::UseGlobal);
  static bool CheckSphere(const Vector3& center, float radius, LayerMask mask = LayerMask::All(),
                          QueryTriggerInteraction triggers = QueryTriggerInteraction::UseGlobal);

  // Brings the physics world up to date with moved transforms now. Queries and the fixed step
  // do this themselves; only code that reads Bullet-side state in between needs it.
  static void SyncTransforms();

  // Whether a query with `triggers` sees trigger colliders.
  static bool HitsTriggers(QueryTriggerInteraction triggers) {
    return triggers == QueryTriggerInteraction::Collide ||
           (triggers == QueryTriggerInteraction::UseGlobal && QueriesHitTriggers());
  }
};

}  // namespace engine
