/*
 * Keeps the global physics settings and passes queries on to the current world. The settings live
 * apart from any world, so they can be read and changed before one exists; changes to the layer
 * matrix are also pushed to a running world, which has to filter its objects again. Each query
 * looks up the world, settles the trigger option into a plain bool and forwards the rest; with no
 * world it reports false or 0.
 */
#include "engine/physics/Physics.h"

#include <array>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/physics/BulletWorld.h"
#include "engine/physics/Collider.h"

namespace engine {
namespace {

// The matrix is kept symmetric: bit B of row A always equals bit A of row B. IgnoreLayerCollision
// relies on this and must write both rows.
struct Settings {
  Vector3 gravity{0.0f, -9.81f, 0.0f};
  bool queriesHitTriggers = true;
  std::array<std::uint32_t, Layers::c_Count> collides;  // row per layer: the layers it meets

  // The array has no initializer of its own, so without this fill its rows would hold
  // indeterminate values.
  Settings() { collides.fill(0xFFFFFFFFu); }
};

// Built on the first call, so other static initializers can use the settings safely in whatever
// order they run.
Settings& State() {
  static Settings settings;
  return settings;
}

// Guards both the row index and the shift 1u << layer, which is undefined for negative counts or
// counts of 32 and up.
bool ValidLayer(int layer) { return layer >= 0 && layer < Layers::c_Count; }

}  // namespace

// --- RaycastHit ---------------------------------------------------------------------------------

Rigidbody* RaycastHit::GetRigidbody() const { return collider ? collider->AttachedRigidbody() : nullptr; }
// Unlike GetRigidbody, this and the two accessors below dereference the collider unchecked, so
// call them only on a filled hit.
GameObject& RaycastHit::GetGameObject() const { return collider->GetGameObject(); }
Transform& RaycastHit::GetTransform() const { return collider->GetTransform(); }
const std::string& RaycastHit::Tag() const { return collider->GetGameObject().Tag(); }

// --- settings -----------------------------------------------------------------------------------

Vector3 Physics::Gravity() { return State().gravity; }
void Physics::SetGravity(const Vector3& gravity) { State().gravity = gravity; }
bool Physics::QueriesHitTriggers() { return State().queriesHitTriggers; }
void Physics::SetQueriesHitTriggers(bool hit) { State().queriesHitTriggers = hit; }

void Physics::ResetSettings() {
  // Assigning a fresh Settings restores gravity, the trigger default and the whole matrix
  // together.
  State() = Settings();
  if (BulletWorld* world = BulletWorld::Current()) world->RefreshFilters();
}

// --- layer collision matrix ---------------------------------------------------------------------

void Physics::IgnoreLayerCollision(int layerA, int layerB, bool ignore) {
  if (!ValidLayer(layerA) || !ValidLayer(layerB)) {
    Log::Errorf("Physics: no layer {} or {} to set the collision of", layerA, layerB);
    return;
  }
  auto& collides = State().collides;
  const std::uint32_t bitA = 1u << layerA, bitB = 1u << layerB;
  // One row is enough to read, since the matrix is symmetric.
  const bool was = (collides[static_cast<std::size_t>(layerA)] & bitB) != 0;
  // The pair is already as asked, so the refresh of every object is skipped.
  if (was == !ignore) return;
  if (ignore) {
    // Ignoring layers 3 and 5 clears bit 5 (value 32) in row 3 and bit 3 (value 8) in row 5. With
    // A equal to B both lines touch the same bit, which does no harm.
    collides[static_cast<std::size_t>(layerA)] &= ~bitB;
    collides[static_cast<std::size_t>(layerB)] &= ~bitA;
  } else {
    collides[static_cast<std::size_t>(layerA)] |= bitB;
    collides[static_cast<std::size_t>(layerB)] |= bitA;
  }
  if (BulletWorld* world = BulletWorld::Current()) world->RefreshFilters();
}

void Physics::IgnoreLayerCollision(std::string_view layerA, std::string_view layerB, bool ignore) {
  const int a = Layers::NameToLayer(layerA), b = Layers::NameToLayer(layerB);
  // If both names are unknown, only the first is logged.
  if (a < 0 || b < 0) {
    Log::Errorf("Physics: no layer named '{}'", a < 0 ? layerA : layerB);
    return;
  }
  IgnoreLayerCollision(a, b, ignore);
}

bool Physics::GetIgnoreLayerCollision(int layerA, int layerB) {
  // An invalid layer reads as not ignored, and unlike in the setter nothing is logged.
  if (!ValidLayer(layerA) || !ValidLayer(layerB)) return false;
  return (State().collides[static_cast<std::size_t>(layerA)] & (1u << layerB)) == 0;
}

LayerMask Physics::GetLayerCollisionMask(int layer) {
  if (!ValidLayer(layer)) return LayerMask{};
  return LayerMask{State().collides[static_cast<std::size_t>(layer)]};
}

// --- queries ------------------------------------------------------------------------------------

bool Physics::Raycast(const Vector3& origin, const Vector3& direction, RaycastHit& hit, float maxDistance,
                      LayerMask mask, QueryTriggerInteraction triggers) {
  BulletWorld* world = BulletWorld::Current();
  // The trigger option is resolved on each call, so a change through SetQueriesHitTriggers affects
  // the very next UseGlobal query.
  return world && world->Raycast(origin, direction, maxDistance, mask, HitsTriggers(triggers), &hit);
}

bool Physics::Raycast(const Vector3& origin, const Vector3& direction, float maxDistance, LayerMask mask,
                      QueryTriggerInteraction triggers) {
  BulletWorld* world = BulletWorld::Current();
  return world && world->Raycast(origin, direction, maxDistance, mask, HitsTriggers(triggers), nullptr);
}

int Physics::RaycastAll(const Vector3& origin, const Vector3& direction, std::vector<RaycastHit>& hits,
                        float maxDistance, LayerMask mask, QueryTriggerInteraction triggers) {
  // Cleared before the world is looked up, so a caller never keeps old hits when there is no
  // world.
  hits.clear();
  BulletWorld* world = BulletWorld::Current();
  return world ? world->RaycastAll(origin, direction, maxDistance, mask, HitsTriggers(triggers), hits) : 0;
}

int Physics::OverlapBox(const Vector3& center, const Vector3& halfExtents, std::vector<Collider*>& results,
                        const Quaternion& rotation, LayerMask mask, QueryTriggerInteraction triggers) {
  results.clear();
  BulletWorld* world = BulletWorld::Current();
  return world ? world->Overlap(Collider::e_Shape::Box, center, halfExtents, rotation, mask, HitsTriggers(triggers),
                                &results)
               : 0;
}

bool Physics::CheckBox(const Vector3& center, const Vector3& halfExtents, const Quaternion& rotation, LayerMask mask,
                       QueryTriggerInteraction triggers) {
  BulletWorld* world = BulletWorld::Current();
  // Passing no result list asks for the count alone; the comparison with 0 binds tighter than &&.
  return world && world->Overlap(Collider::e_Shape::Box, center, halfExtents, rotation, mask, HitsTriggers(triggers),
                                 nullptr) > 0;
}

int Physics::OverlapSphere(const Vector3& center, float radius, std::vector<Collider*>& results, LayerMask mask,
                           QueryTriggerInteraction triggers) {
  results.clear();
  BulletWorld* world = BulletWorld::Current();
  // The radius goes in as half extents on all three axes, and a ball needs no rotation.
  return world ? world->Overlap(Collider::e_Shape::Sphere, center, Vector3(radius, radius, radius),
                                Quaternion::Identity(), mask, HitsTriggers(triggers), &results)
               : 0;
}

bool Physics::CheckSphere(const Vector3& center, float radius, LayerMask mask, QueryTriggerInteraction triggers) {
  BulletWorld* world = BulletWorld::Current();
  return world && world->Overlap(Collider::e_Shape::Sphere, center, Vector3(radius, radius, radius),
                                 Quaternion::Identity(), mask, HitsTriggers(triggers), nullptr) > 0;
}

void Physics::SyncTransforms() {
  if (BulletWorld* world = BulletWorld::Current()) world->SyncIfNeeded();
}

}  // namespace engine
