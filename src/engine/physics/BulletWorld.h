// BulletWorld: the Bullet dynamics world behind the physics components, and the bookkeeping that
// ties colliders and bodies to Bullet objects. Internal to engine/physics: it is the one header
// that includes Bullet, and only the module's .cpp files include it.
//
// How components map onto Bullet:
//   - a Rigidbody is a btRigidBody whose shape is a compound of its solid colliders (an empty
//     compound, colliding with nothing, when it has none);
//   - a trigger collider is its own btCollisionObject without contact response, placed every
//     step where its body (if any) puts it;
//   - a solid collider without a body is its own static btCollisionObject.
// Gravity, forces and drag are integrated here (the game's drag model, see Rigidbody.h); Bullet
// gets the resulting velocities, resolves contacts and moves the bodies. Bullet's own gravity and
// damping stay at zero. Trigger and collision pairs are read from Bullet's contact manifolds
// after each step and diffed against the previous step for enter and exit.
//
// Contents: proxies · the world · component registration · stepping · queries · internals.
#pragma once

#include <btBulletDynamicsCommon.h>

#include <cstdint>
#include <memory>
#include <vector>

#include "engine/core/Ref.h"
#include "engine/math/Quaternion.h"
#include "engine/math/Vector3.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Collision.h"
#include "engine/physics/Physics.h"

namespace engine {

class Rigidbody;
struct BodyProxy;

// What a Bullet object's user pointer points at.
struct PhysicsOwner {
  bool isBody = false;
};

struct ColliderProxy : PhysicsOwner {
  Collider* collider = nullptr;
  BodyProxy* body = nullptr;  // the body it moves with, or nullptr (static)
  std::uint32_t id = 0;
  std::size_t index = 0;  // in BulletWorld::m_colliders
  int layer = 0;
  bool trigger = false;
  bool swept = false;     // a fast body's trigger: its shape covers the last step's path
  bool attached = false;  // in the world (own object) or in its body's compound
  bool resized = false;   // its size changed since the last step: its contact points are stale
  // A box (btBoxShape), a ball (btSphereShape), or for triggers of continuous bodies a capsule
  // (a ball when not moving), so a step's path can be covered without changing the shape type.
  std::unique_ptr<btConvexInternalShape> shape;
  std::unique_ptr<btCollisionObject> object;  // own object: triggers and static solids
  int childIndex = -1;                        // in the body's compound: solids of a body
  // The geometry last given to Bullet: relative to the body for attached colliders, else world.
  Vector3 center;
  Quaternion rotation;
  Vector3 halfExtents;
};

struct BodyProxy : PhysicsOwner {
  Rigidbody* rigidbody = nullptr;
  std::unique_ptr<btCompoundShape> compound;
  std::unique_ptr<btRigidBody> body;
  std::vector<ColliderProxy*> colliders;  // all attached, triggers included
  std::vector<ColliderProxy*> solids;     // by compound child index
  std::size_t index = 0;                  // in BulletWorld::m_bodies
  Vector3 inertia = Vector3::One();       // diagonal, body axes
  // The transform's pose as last synced (read back after every write, so exact compares work).
  Vector3 position;
  Quaternion rotation;
  Vector3 sweepFrom;       // continuous bodies: where the next sweep starts
  Vector3 impactVelocity;  // units/s, before this step's contacts (a collision's relative speed)
  bool inWorld = false;    // in Bullet's world: only bodies with solid parts (the rest we move ourselves)
  bool kinematic = false;
  bool continuous = false;
  bool hasSolids = false;
  bool shapeDirty = true;  // compound bounds and inertia need working out again
  bool resized = false;    // a solid part changed size since the last step
};

class BulletWorld {
 public:
  BulletWorld();
  ~BulletWorld();
  BulletWorld(const BulletWorld&) = delete;
  BulletWorld& operator=(const BulletWorld&) = delete;

  // The world of the installed physics system, or nullptr.
  static BulletWorld* Current();

  // Touching pairs (contact manifolds, and the collision algorithms behind them) kept in
  // Bullet's pools; more than this come from the heap.
  static constexpr int c_ContactPoolSize = 256;

  // --- Component registration (from the components' OnEnable / OnDisable / setters) -------
  void AddCollider(Collider& collider);
  void RemoveCollider(Collider& collider);
  void AddBody(Rigidbody& rigidbody);
  void RemoveBody(Rigidbody& rigidbody);
  // Trigger flag or continuous detection changed: the collider gets a new Bullet object.
  void RebuildCollider(Collider& collider);
  // Size, centre or radius changed: picked up by the next sync.
  void MarkShapesChanged() { m_forceSync = true; }
  void BodyKinematicChanged(Rigidbody& rigidbody);
  void BodyDetectionChanged(Rigidbody& rigidbody);
  void BodyMassChanged(Rigidbody& rigidbody);
  // A teleport: the next sweep of a continuous body starts here.
  void BodyTeleported(Rigidbody& rigidbody);
  // Colliders and bodies already enabled in the loaded scenes join (for a late install).
  void AdoptLoadedObjects();
  // The layer collision matrix changed: every object is filtered again.
  void RefreshFilters();

  // --- Stepping ---------------------------------------------------------------------------
  void Step(float dt);
  // Brings Bullet up to date with transforms that moved since the last sync (cheap when none),
  // bounds included, as a query needs it.
  void SyncIfNeeded();

  // --- Queries (see Physics.h) -------------------------------------------------------------
  bool Raycast(const Vector3& origin, const Vector3& direction, float maxDistance, LayerMask mask, bool triggers,
               RaycastHit* hit);
  int RaycastAll(const Vector3& origin, const Vector3& direction, float maxDistance, LayerMask mask, bool triggers,
                 std::vector<RaycastHit>& hits);
  int Overlap(Collider::e_Shape shape, const Vector3& center, const Vector3& halfExtents, const Quaternion& rotation,
              LayerMask mask, bool triggers, std::vector<Collider*>* results);

  // The collider a Bullet object (and a compound child index) stands for, or nullptr.
  static ColliderProxy* Resolve(const btCollisionObject* object, int childIndex);

  std::size_t ColliderCount() const { return m_colliders.size(); }
  std::size_t BodyCount() const { return m_bodies.size(); }

 private:
  struct Pair {
    std::uint64_t key = 0;  // lower id in the high half
    ColliderProxy* a = nullptr;
    ColliderProxy* b = nullptr;
    bool trigger = false;
    int contactCount = 0;
    ContactPoint contacts[Collision::c_MaxContacts];  // on a, normal from b towards a
  };
  enum class e_Event : std::uint8_t { TriggerEnter, TriggerStay, TriggerExit, CollisionEnter, CollisionExit };
  struct Event {
    e_Event kind = e_Event::TriggerEnter;
    Ref<Collider> a;
    Ref<Collider> b;
    std::size_t pair = 0;  // in m_eventPairs, for collisions
  };

  // Registration.
  void Attach(ColliderProxy& proxy, BodyProxy* body);
  void Detach(ColliderProxy& proxy);
  BodyProxy* FindBodyFor(const Collider& collider) const;
  void ResolvePendingAttachments();
  void MakeShape(ColliderProxy& proxy, bool sweepable);
  void AddOwnObject(ColliderProxy& proxy);
  void AddBodyToWorld(BodyProxy& body);
  void RemoveBodyFromWorld(BodyProxy& body);
  void SetBodyMassProperties(BodyProxy& body);
  void UpdateBodyShape(BodyProxy& body);
  void PurgePairs(std::uint32_t colliderId);

  // Sync. Bullet refreshes the bounds of active objects (bodies, triggers) at the start of a
  // step, so the step's own sync leaves those to it; a query's sync refreshes them itself.
  void SyncPoses(bool forQuery);
  bool SyncBody(BodyProxy& body, bool updateBounds);
  void SyncAttachedCollider(ColliderProxy& proxy, bool bodyMoved, bool updateBounds);
  void SyncStaticCollider(ColliderProxy& proxy);
  void PlaceTrigger(ColliderProxy& proxy, bool updateBounds);
  void FlushStaleBounds();
  void IntegrateLooseBodies(float dt);
  void RefreshLayers();
  void IntegrateVelocities(float dt);
  void ClearStaleContacts();
  void BeginSweeps();
  void EndSweeps();
  void WriteBack();

  // Contacts.
  void GatherPairs();
  void DiffPairs();
  void Dispatch();
  void Deliver(Collider& self, Collider& other, e_Event kind, const Pair* pair, bool selfIsA);

  // Filters.
  int GroupOf(int layer) const;
  int MaskOf(int layer) const;

  std::unique_ptr<btDefaultCollisionConfiguration> m_configuration;
  std::unique_ptr<btCollisionDispatcher> m_dispatcher;
  std::unique_ptr<btBroadphaseInterface> m_broadphase;
  std::unique_ptr<btSequentialImpulseConstraintSolver> m_solver;
  std::unique_ptr<btOverlapFilterCallback> m_filter;  // layers, and no pairs within one body; outlives the world
  std::unique_ptr<btDiscreteDynamicsWorld> m_world;

  std::vector<std::unique_ptr<ColliderProxy>> m_colliders;
  std::vector<std::unique_ptr<BodyProxy>> m_bodies;
  std::vector<ColliderProxy*> m_pendingAttach;    // detached from a body that left; attach at next sync
  std::vector<ColliderProxy*> m_leftTheirBody;    // found during a sync, moved over after it
  std::vector<btCollisionObject*> m_staleBounds;  // moved after the step; refreshed before a query
  std::uint32_t m_nextId = 1;
  std::uint64_t m_syncedPoseVersion = ~0ull;
  bool m_forceSync = true;

  std::vector<Pair> m_current;
  std::vector<Pair> m_previous;
  std::vector<Pair> m_eventPairs;
  std::vector<Event> m_events;

  // Query objects, reused.
  btBoxShape m_queryBox{btVector3(0.5f, 0.5f, 0.5f)};
  btSphereShape m_querySphere{0.5f};
  btCollisionObject m_queryObject;
};

}  // namespace engine
