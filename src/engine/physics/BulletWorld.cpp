/*
 * Keeps a Bullet dynamics world in step with the engine's colliders and rigidbodies, steps it, and
 * turns its contact manifolds into enter, stay and exit hooks on components. Solid colliders under
 * a rigidbody become children of that body's compound shape, while triggers and colliders without
 * a body get a collision object of their own. A step copies changed transforms in, integrates
 * velocities itself, stretches the triggers of continuous bodies over the path travelled, lets
 * Bullet simulate, writes poses back, and then gathers, diffs and dispatches pairs. Components
 * hold raw pointers to proxies this world owns, and a body's solids list must match its compound's
 * children index by index. Queries bring in moved transforms and stale bounds before they look.
 */
#include "engine/physics/BulletWorld.h"

#include <algorithm>
#include <cmath>
#include <exception>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"

namespace engine {
namespace {

// The most recently constructed world. It becomes null when that world is destroyed; an older
// world that is still alive is not put back.
BulletWorld* s_current = nullptr;

// Bullet's default margin. Small shapes get a smaller one, so the margin never eats the shape.
constexpr float c_DefaultMargin = 0.04f;
// Shapes never get thinner than this (half extents, units): a zero-size box confuses Bullet.
constexpr float c_MinHalfExtent = 1e-4f;
// A manifold point counts as touching at this separation or less (units). Bullet keeps points
// a little apart for resting contacts; triggers ask for real overlap.
constexpr float c_TouchSlop = 0.01f;
// Rays are cut to this length: Bullet needs finite ends.
constexpr float c_MaxRayLength = 1e6f;

btVector3 ToBt(const Vector3& v) { return btVector3(v.x, v.y, v.z); }
Vector3 FromBt(const btVector3& v) { return Vector3(v.x(), v.y(), v.z()); }
// Both quaternion types take their components as x, y, z, w, so nothing is reordered in either
// direction.
btQuaternion ToBt(const Quaternion& q) { return btQuaternion(q.x, q.y, q.z, q.w); }
Quaternion FromBt(const btQuaternion& q) { return Quaternion(q.x(), q.y(), q.z(), q.w()); }
btTransform ToBt(const Vector3& position, const Quaternion& rotation) {
  return btTransform(ToBt(rotation), ToBt(position));
}

Vector3 Abs(const Vector3& v) { return Vector3(std::fabs(v.x), std::fabs(v.y), std::fabs(v.z)); }
// Absolute values come first, so a mirrored object still gets positive extents: (-2, 0, 0.5)
// becomes (2, 0.0001, 0.5). The sync methods compare clamped extents with stored clamped ones; a
// raw value on one side would look like a resize at each sync.
Vector3 ClampExtents(const Vector3& v) {
  return Vector3(std::max(std::fabs(v.x), c_MinHalfExtent), std::max(std::fabs(v.y), c_MinHalfExtent),
                 std::max(std::fabs(v.z), c_MinHalfExtent));
}

// Bullet adds the margin around the stored dimensions, so it is subtracted here and the outer size
// stays exact. Half extents (0.5, 0.5, 0.1) give a margin of min(0.04, 0.01) = 0.01 and stored
// dimensions (0.49, 0.49, 0.09).
void SetBoxHalfExtents(btBoxShape& box, const Vector3& halfExtents) {
  const float smallest = std::min({halfExtents.x, halfExtents.y, halfExtents.z});
  const float margin = std::min(c_DefaultMargin, 0.1f * smallest);
  box.setMargin(margin);
  // This has to follow setMargin, which on a btBoxShape rewrites the stored dimensions to keep the
  // previous outer size.
  box.setImplicitShapeDimensions(ToBt(halfExtents) - btVector3(margin, margin, margin));
}

// A capsule along its local y; half height 0 makes it a ball. Its margin is its radius.
void SetCapsule(btCapsuleShape& capsule, float radius, float halfHeight) {
  // The qualified call goes past the capsule's own setMargin override, which does not simply store
  // the value.
  capsule.btConvexInternalShape::setMargin(radius);
  capsule.setImplicitShapeDimensions(btVector3(radius, halfHeight, radius));
}

// Answers for the moment of asking, and takes null. Queries and event delivery both depend on it,
// because a hook can disable or destroy a collider whose proxy or queued event is still around.
bool Live(const Collider* collider) {
  if (!collider || collider->IsDestroyRequested() || !collider->IsActiveAndEnabled()) return false;
  const GameObject& object = collider->GetGameObject();
  return !object.IsDestroyRequested();
}

// No exception crosses a frame: a contact hook that throws is logged and skipped.
template <typename Fn>
void Guarded(Component& component, const char* hook, Fn&& fn) {
  try {
    fn();
  } catch (const std::exception& e) {
    Log::Exception(fmt::format("{} of '{}' threw: {}", hook, component.GetGameObject().Name(), e.what()));
  } catch (...) {
    // A thrown value that is not a std::exception has no text to show, so the log names just the
    // hook and the object.
    Log::Exception(fmt::format("{} of '{}' threw", hook, component.GetGameObject().Name()));
  }
}

// The caller passes the proxy with the lower id first, so a pair has one key whichever way round
// Bullet lists it. Ids 3 and 7 give 0x0000000300000007. The cast comes before the shift because
// shifting a 32-bit value by 32 is undefined.
std::uint64_t PairKey(const ColliderProxy& a, const ColliderProxy& b) {
  return (static_cast<std::uint64_t>(a.id) << 32) | b.id;
}

// A trigger counts as part of its body here, although it has a collision object of its own. A
// collider without a body gives null.
const BodyProxy* BodyOf(const PhysicsOwner* owner) {
  if (!owner) return nullptr;
  return owner->isBody ? static_cast<const BodyProxy*>(owner) : static_cast<const ColliderProxy*>(owner)->body;
}

// Pairs are made only between layers that meet, and never within one body.
struct PairFilter final : btOverlapFilterCallback {
  bool needBroadphaseCollision(btBroadphaseProxy* p0, btBroadphaseProxy* p1) const override {
    // An installed filter callback replaces Bullet's own group and mask test, so that test is made
    // here. Both directions must agree: if one mask lists the other's layer but not the reverse,
    // no pair is made.
    if (!(p0->m_collisionFilterGroup & p1->m_collisionFilterMask)) return false;
    if (!(p1->m_collisionFilterGroup & p0->m_collisionFilterMask)) return false;
    const auto* a =
        static_cast<const PhysicsOwner*>(static_cast<btCollisionObject*>(p0->m_clientObject)->getUserPointer());
    const auto* b =
        static_cast<const PhysicsOwner*>(static_cast<btCollisionObject*>(p1->m_clientObject)->getUserPointer());
    const BodyProxy* bodyA = BodyOf(a);
    // Two colliders without a body both give null here. The first test keeps that from reading as
    // "the same body", which would drop the pair.
    return !bodyA || bodyA != BodyOf(b);
  }
};

// Whether a query with `mask` and `triggers` looks at this collider.
bool QueryAccepts(const ColliderProxy* proxy, LayerMask mask, bool triggers) {
  return proxy && mask.Contains(proxy->layer) && (triggers || !proxy->trigger) && Live(proxy->collider);
}

// The coarse half of a query's test, made on broadphase boxes before the shapes are looked at. A
// compound cannot be judged by one layer, since its parts may lie on different ones, so it passes
// if it has solids, and QueryAccepts decides once the part that was hit is known.
bool QueryMayAccept(const btBroadphaseProxy* proxy, LayerMask mask, bool triggers) {
  const auto* object = static_cast<const btCollisionObject*>(proxy->m_clientObject);
  const auto* owner = static_cast<const PhysicsOwner*>(object->getUserPointer());
  if (!owner) return false;                                                   // the query's own object
  if (owner->isBody) return static_cast<const BodyProxy*>(owner)->hasSolids;  // children are checked per hit
  return QueryAccepts(static_cast<const ColliderProxy*>(owner), mask, triggers);
}

// Works in two modes. With `all` null it keeps the nearest accepted hit and shortens the ray to it
// as it goes; with a vector it leaves the ray at full length and collects one hit per collider.
struct RayCallback final : btCollisionWorld::RayResultCallback {
  RayCallback(const btVector3& from, const btVector3& to, LayerMask mask, bool triggers, std::vector<RaycastHit>* all)
      : m_from(from), m_to(to), m_mask(mask), m_triggers(triggers), m_all(all) {}

  bool needsCollision(btBroadphaseProxy* proxy) const override { return QueryMayAccept(proxy, m_mask, m_triggers); }

  btScalar addSingleResult(btCollisionWorld::LocalRayResult& result, bool normalInWorldSpace) override {
    // For a compound, Bullet passes the index of the child that was hit as m_triangleIndex, and
    // Resolve uses it as an index into the body's solids. The other shapes made here come without
    // shape info and give -1.
    const int child = result.m_localShapeInfo ? result.m_localShapeInfo->m_triangleIndex : -1;
    ColliderProxy* proxy = BulletWorld::Resolve(result.m_collisionObject, child);
    // A refused hit leaves the fraction as it was, so a trigger or a collider on an unwanted layer
    // does not shorten the ray and hide what lies behind it.
    if (!QueryAccepts(proxy, m_mask, m_triggers)) return m_closestHitFraction;
    const btScalar fraction = result.m_hitFraction;
    RaycastHit hit;
    hit.point = FromBt(m_from.lerp(m_to, fraction));
    const btVector3 normal = normalInWorldSpace
                                 ? result.m_hitNormalLocal
                                 : result.m_collisionObject->getWorldTransform().getBasis() * result.m_hitNormalLocal;
    hit.normal = FromBt(normal).Normalized();
    // The fraction runs over the whole ray, so 0.25 on a ray of 40 units is a distance of 10.
    hit.distance = static_cast<float>(fraction * (m_to - m_from).length());
    hit.collider = proxy->collider;
    if (m_all) {
      // Each collider once, at its nearest hit.
      for (RaycastHit& seen : *m_all) {
        if (seen.collider == hit.collider) {
          // Bullet does not report hits in order of distance, so a later hit on a collider already
          // listed can be the nearer one.
          if (hit.distance < seen.distance) seen = hit;
          return m_closestHitFraction;
        }
      }
      m_all->push_back(hit);
      m_collisionObject = result.m_collisionObject;
      return m_closestHitFraction;  // keep 1: every hit along the ray is wanted
    }
    // The closest fraction starts at 1, so a first hit exactly at the far end would fail the "less
    // than" test. m_found lets it through.
    if (fraction < m_closestHitFraction || !m_found) {
      m_closest = hit;
      m_found = true;
      m_closestHitFraction = fraction;
      m_collisionObject = result.m_collisionObject;
    }
    return fraction;
  }

  btVector3 m_from, m_to;
  LayerMask m_mask;
  bool m_triggers;
  std::vector<RaycastHit>* m_all;
  RaycastHit m_closest;
  bool m_found = false;
};

struct OverlapCallback final : btCollisionWorld::ContactResultCallback {
  OverlapCallback(const btCollisionObject* query, LayerMask mask, bool triggers, std::vector<Collider*>* results)
      : m_query(query), m_mask(mask), m_triggers(triggers), m_results(results) {}

  bool needsCollision(btBroadphaseProxy* proxy) const override { return QueryMayAccept(proxy, m_mask, m_triggers); }

  btScalar addSingleResult(btManifoldPoint& point, const btCollisionObjectWrapper* wrap0, int, int index0,
                           const btCollisionObjectWrapper* wrap1, int, int index1) override {
    // Bullet also reports closest points of shapes that are merely near each other (within the
    // contact breaking threshold); an overlap test wants shapes that actually touch.
    if (point.getDistance() > 0.0f) return 0;
    // Bullet may hand over the two objects in either order. The query object is recognised by
    // address, and the index is taken from the other side, where it names the child of a compound.
    const bool firstIsQuery = wrap0->getCollisionObject() == m_query;
    const btCollisionObject* other = firstIsQuery ? wrap1->getCollisionObject() : wrap0->getCollisionObject();
    ColliderProxy* proxy = BulletWorld::Resolve(other, firstIsQuery ? index1 : index0);
    if (!QueryAccepts(proxy, m_mask, m_triggers)) return 0;
    ++m_count;
    // One collider can produce several contact points, so it is looked up before it is added to
    // the results.
    if (m_results && std::find(m_results->begin(), m_results->end(), proxy->collider) == m_results->end()) {
      m_results->push_back(proxy->collider);
    }
    return 0;
  }

  const btCollisionObject* m_query;
  LayerMask m_mask;
  bool m_triggers;
  std::vector<Collider*>* m_results;
  int m_count = 0;
};

// The pose of `collider`'s shape relative to the body on `bodyTransform` (one of its
// ancestors or its own transform), built from the local poses in between, so a body that moves
// does not make its colliders look moved through rounding. False when the body's transform is
// no longer above the collider (it was moved elsewhere in the hierarchy).
bool RelativeGeometry(const Collider& collider, const Transform& bodyTransform, Vector3& center, Quaternion& rotation) {
  // Climbs from the collider to the body, applying scale, rotation and position at each level. A
  // center (0.5, 0, 0) on a child at (1, 0, 0) with scale 2 becomes (2, 0, 0) in the body's space.
  // For a collider on the body's own object the loop does not run and the turn stays the identity.
  Vector3 point = collider.Center();
  Quaternion turn = Quaternion::Identity();
  const Transform* t = &collider.GetTransform();
  for (; t && t != &bodyTransform; t = t->Parent()) {
    point = t->LocalPosition() + t->LocalRotation() * Vector3::Scale(t->LocalScale(), point);
    turn = t->LocalRotation() * turn;
  }
  // The body's scale is applied here, but not its position or rotation: Bullet holds the pose but
  // knows no scale. With a body scale of 3, the point (2, 0, 0) ends at (6, 0, 0).
  center = Vector3::Scale(bodyTransform.LossyScale(), point);
  rotation = turn;
  // A null `t` means the climb passed the root without meeting the body, and the two outputs then
  // do not describe a pose relative to it.
  return t != nullptr;
}

}  // namespace

// --- the world --------------------------------------------------------------------------------

BulletWorld::BulletWorld() {
  // Bullet's default pools are made for thousands of touching pairs and cost some 4 MB touched
  // at start; a wave has a few dozen colliders near each other. Past the pools, manifolds and
  // algorithms come from the heap, so a crowded moment still works, only a little slower.
  btDefaultCollisionConstructionInfo pools;
  pools.m_defaultMaxPersistentManifoldPoolSize = c_ContactPoolSize;
  pools.m_defaultMaxCollisionAlgorithmPoolSize = c_ContactPoolSize;
  m_configuration = std::make_unique<btDefaultCollisionConfiguration>(pools);
  m_dispatcher = std::make_unique<btCollisionDispatcher>(m_configuration.get());
  m_broadphase = std::make_unique<btDbvtBroadphase>();
  m_solver = std::make_unique<btSequentialImpulseConstraintSolver>();
  // The world keeps raw pointers to the dispatcher, broadphase, solver and configuration, so they
  // are built before it and have to outlive it.
  m_world = std::make_unique<btDiscreteDynamicsWorld>(m_dispatcher.get(), m_broadphase.get(), m_solver.get(),
                                                      m_configuration.get());
  // Gravity is integrated with the rest of the velocity update (see the header).
  m_world->setGravity(btVector3(0, 0, 0));
  // Static colliders sleep; their bounds are refreshed here when they move, not every step.
  m_world->setForceUpdateAllAabbs(false);
  m_filter = std::make_unique<PairFilter>();
  // The pair cache stores this as a raw pointer too, so the filter has to stay alive as long as
  // pairs are made.
  m_world->getPairCache()->setOverlapFilterCallback(m_filter.get());
  // A null user pointer marks the query's own object; QueryMayAccept and Resolve both turn such an
  // object away.
  m_queryObject.setUserPointer(nullptr);
  m_current.reserve(256);
  m_previous.reserve(256);
  m_eventPairs.reserve(64);
  m_events.reserve(64);
  if (s_current) Log::Error("A second physics world was made; the newer one takes over");
  s_current = this;
}

BulletWorld::~BulletWorld() {
  if (s_current == this) s_current = nullptr;
  // Bullet holds raw pointers into the proxies, so objects and bodies leave the world before the
  // two lists are cleared. Components still registered must be alive at this point; with m_proxy
  // reset, a later RemoveCollider or RemoveBody on them returns at once.
  for (auto& proxy : m_colliders) {
    if (proxy->object && proxy->attached) m_world->removeCollisionObject(proxy->object.get());
    proxy->collider->m_proxy = nullptr;
  }
  for (auto& body : m_bodies) {
    if (body->inWorld) m_world->removeRigidBody(body->body.get());
    body->rigidbody->m_proxy = nullptr;
  }
  m_colliders.clear();
  m_bodies.clear();
}

BulletWorld* BulletWorld::Current() { return s_current; }

// Turns a Bullet object, plus a child index for compounds, into the collider behind it. An index
// outside the solids list, such as -1, falls back to the first solid, so a contact with a body is
// still credited to one of its colliders. The query object and a body without solids give null.
ColliderProxy* BulletWorld::Resolve(const btCollisionObject* object, int childIndex) {
  if (!object) return nullptr;
  auto* owner = static_cast<PhysicsOwner*>(object->getUserPointer());
  if (!owner) return nullptr;
  if (!owner->isBody) return static_cast<ColliderProxy*>(owner);
  auto* body = static_cast<BodyProxy*>(owner);
  if (body->solids.empty()) return nullptr;
  if (childIndex >= 0 && childIndex < static_cast<int>(body->solids.size())) {
    return body->solids[static_cast<std::size_t>(childIndex)];
  }
  return body->solids.front();
}

// One bit per layer: layer 5 gives 32. The `& 31` keeps the shift in range, so layer 33 shares bit
// 1, and the unsigned 1 keeps layer 31 from overflowing a signed shift.
int BulletWorld::GroupOf(int layer) const { return static_cast<int>(1u << (layer & 31)); }
int BulletWorld::MaskOf(int layer) const { return static_cast<int>(Physics::GetLayerCollisionMask(layer).value); }

// --- registration -----------------------------------------------------------------------------

BodyProxy* BulletWorld::FindBodyFor(const Collider& collider) const {
  // The nearest registered rigidbody wins, starting with the collider's own object. A rigidbody
  // without a proxy is passed over and the climb goes on, which is why AddBody sets m_proxy before
  // it claims colliders and RemoveBody clears it before it releases them.
  for (const GameObject* object = &collider.GetGameObject(); object; object = object->ParentObject()) {
    for (const auto& component : object->Components()) {
      auto* rigidbody = dynamic_cast<Rigidbody*>(component.get());
      if (rigidbody && rigidbody->m_proxy && !rigidbody->IsDestroyRequested()) return rigidbody->m_proxy;
    }
  }
  return nullptr;
}

// Creates the kind of shape at a placeholder size; Attach sets the real one. A sphere cannot be
// stretched, so a round trigger on a continuous body gets a capsule of half height 0, which is a
// ball until BeginSweeps lengthens it.
void BulletWorld::MakeShape(ColliderProxy& proxy, bool sweepable) {
  Collider& collider = *proxy.collider;
  if (collider.Shape() == Collider::e_Shape::Box) {
    proxy.shape = std::make_unique<btBoxShape>(btVector3(0.5f, 0.5f, 0.5f));
  } else if (sweepable) {
    proxy.shape = std::make_unique<btCapsuleShape>(0.5f, 0.0f);
  } else {
    proxy.shape = std::make_unique<btSphereShape>(0.5f);
  }
}

void BulletWorld::AddCollider(Collider& collider) {
  if (collider.m_proxy) return;
  auto owned = std::make_unique<ColliderProxy>();
  ColliderProxy& proxy = *owned;
  proxy.collider = &collider;
  // The id, not the list position, goes into pair keys. Swap-removal changes a proxy's index,
  // while the id stays with the proxy and keeps the sorted pairs comparable from step to step.
  proxy.id = m_nextId++;
  proxy.index = m_colliders.size();
  proxy.trigger = collider.IsTrigger();
  proxy.layer = collider.GetGameObject().Layer();
  m_colliders.push_back(std::move(owned));
  collider.m_proxy = &proxy;
  Attach(proxy, FindBodyFor(collider));
}

void BulletWorld::RemoveCollider(Collider& collider) {
  ColliderProxy* proxy = collider.m_proxy;
  if (!proxy) return;
  Detach(*proxy);
  std::erase(m_pendingAttach, proxy);
  // Both pair lists hold raw proxy pointers, so they must forget this one before it is freed. It
  // also means no exit event follows for a removed collider. Copies in m_eventPairs may still name
  // it, but Deliver reads just their contacts, not their proxies.
  PurgePairs(proxy->id);
  collider.m_proxy = nullptr;
  // Swap-remove, keeping the moved proxy's index right.
  const std::size_t index = proxy->index;
  if (index + 1 != m_colliders.size()) {
    std::swap(m_colliders[index], m_colliders.back());
    m_colliders[index]->index = index;
  }
  m_colliders.pop_back();
}

// The collider comes back under a new id, so a touch that continues is reported as an enter again,
// and the old pair ends without an exit.
void BulletWorld::RebuildCollider(Collider& collider) {
  if (!collider.m_proxy) return;
  RemoveCollider(collider);
  AddCollider(collider);
}

// Expects a detached proxy and gives it a shape, a size and a place in Bullet. A solid on a body
// joins the compound; anything else gets its own collision object through AddOwnObject. A null
// body means a static collider.
void BulletWorld::Attach(ColliderProxy& proxy, BodyProxy* body) {
  Collider& collider = *proxy.collider;
  proxy.body = body;
  proxy.trigger = collider.IsTrigger();
  proxy.layer = collider.GetGameObject().Layer();
  proxy.swept = false;
  // Only triggers are swept by hand. The solid parts of a continuous body rely on Bullet's own
  // continuous motion, which UpdateBodyShape sets up.
  const bool sweepable = body && body->continuous && proxy.trigger;
  MakeShape(proxy, sweepable);
  proxy.object.reset();
  proxy.childIndex = -1;
  if (body) {
    // The meaning of center and rotation depends on the owner: relative to the body here, in world
    // space in the branch below. Code that places the object has to check proxy.body first.
    RelativeGeometry(collider, body->rigidbody->GetTransform(), proxy.center, proxy.rotation);
    proxy.halfExtents = ClampExtents(collider.ScaledHalfExtents(collider.GetTransform().LossyScale()));
  } else {
    const Collider::WorldShape world = collider.GetWorldShape();
    proxy.center = world.center;
    proxy.rotation = world.rotation;
    proxy.halfExtents = ClampExtents(world.halfExtents);
  }
  if (auto* box = dynamic_cast<btBoxShape*>(proxy.shape.get())) {
    SetBoxHalfExtents(*box, proxy.halfExtents);
  } else if (auto* capsule = dynamic_cast<btCapsuleShape*>(proxy.shape.get())) {
    SetCapsule(*capsule, proxy.halfExtents.x, 0.0f);
  } else {
    static_cast<btSphereShape*>(proxy.shape.get())->setUnscaledRadius(proxy.halfExtents.x);
  }

  if (body && !proxy.trigger) {
    // A solid part of the body's compound.
    proxy.childIndex = body->compound->getNumChildShapes();
    // childIndex was read before this call, so it is the index the new child gets, and the
    // push_back below lands on the same index in solids. Resolve and Detach depend on the two
    // orders staying equal.
    body->compound->addChildShape(ToBt(proxy.center, proxy.rotation), proxy.shape.get());
    body->solids.push_back(&proxy);
    body->colliders.push_back(&proxy);
    body->shapeDirty = true;
    proxy.attached = true;
    UpdateBodyShape(*body);
    return;
  }
  if (body) body->colliders.push_back(&proxy);
  // A trigger adds no child to the compound, but it counts towards the body's inertia, so the
  // shape data must be worked out again.
  if (body) body->shapeDirty = true;
  AddOwnObject(proxy);
  if (body) UpdateBodyShape(*body);
}

void BulletWorld::AddOwnObject(ColliderProxy& proxy) {
  proxy.object = std::make_unique<btCollisionObject>();
  btCollisionObject& object = *proxy.object;
  object.setCollisionShape(proxy.shape.get());
  // A void pointer has to be read back as the type it was stored from. The readers cast to
  // PhysicsOwner* before they look at isBody, so the base pointer is stored, not the
  // ColliderProxy*.
  object.setUserPointer(static_cast<PhysicsOwner*>(&proxy));
  int flags = 0;
  // Bullet still produces contact points for such an object, which GatherPairs needs, but does not
  // push anything apart.
  if (proxy.trigger) flags |= btCollisionObject::CF_NO_CONTACT_RESPONSE;
  if (proxy.body) {
    // Moved by its body every step: kinematic, and never asleep.
    flags |= btCollisionObject::CF_KINEMATIC_OBJECT;
    object.setCollisionFlags(flags);
    object.forceActivationState(DISABLE_DEACTIVATION);
    const btTransform& bodyPose = proxy.body->body->getWorldTransform();
    object.setWorldTransform(bodyPose * ToBt(proxy.center, proxy.rotation));
  } else {
    // Static: it only takes part against bodies, and its bounds are updated when it moves.
    flags |= btCollisionObject::CF_STATIC_OBJECT;
    object.setCollisionFlags(flags);
    object.forceActivationState(ISLAND_SLEEPING);
    object.setWorldTransform(ToBt(proxy.center, proxy.rotation));
  }
  m_world->addCollisionObject(&object, GroupOf(proxy.layer), MaskOf(proxy.layer));
  proxy.attached = true;
}

// Undoes Attach for either kind of proxy and leaves it registered but without body or object.
// Bodies and pairs that mention it are not dropped here: its id and last pairs remain, so it can
// be attached elsewhere without a new enter event.
void BulletWorld::Detach(ColliderProxy& proxy) {
  BodyProxy* body = proxy.body;
  if (proxy.attached) {
    if (proxy.object) {
      m_world->removeCollisionObject(proxy.object.get());
      // The object is freed below, and FlushStaleBounds would otherwise touch it through a
      // dangling pointer.
      std::erase(m_staleBounds, proxy.object.get());
    } else if (body && proxy.childIndex >= 0) {
      // Bullet moves the last child into the freed slot; mirror that.
      const int index = proxy.childIndex;
      // With solids A, B, C, D, removing index 1 leaves A, D, C in the compound. The code below
      // does the same to the list and sets D's childIndex to 1.
      body->compound->removeChildShapeByIndex(index);
      auto& solids = body->solids;
      const std::size_t last = solids.size() - 1;
      if (static_cast<std::size_t>(index) != last) {
        solids[static_cast<std::size_t>(index)] = solids[last];
        solids[static_cast<std::size_t>(index)]->childIndex = index;
      }
      solids.pop_back();
    }
  }
  if (body) {
    std::erase(body->colliders, &proxy);
    body->shapeDirty = true;
    // If the last solid has just gone, this also takes the body out of Bullet's world. It must run
    // before proxy.body is cleared below, and after the proxy has left both lists.
    UpdateBodyShape(*body);
  }
  proxy.object.reset();
  proxy.attached = false;
  proxy.childIndex = -1;
  proxy.body = nullptr;
}

void BulletWorld::ResolvePendingAttachments() {
  if (m_pendingAttach.empty()) return;
  std::vector<ColliderProxy*> pending;
  pending.swap(m_pendingAttach);
  for (ColliderProxy* proxy : pending) {
    // RemoveCollider erases its proxy from the pending list, so the pointers here are still alive.
    // A proxy that AddBody has claimed in the meantime is already attached and is skipped.
    if (!proxy->attached && proxy->collider->m_proxy == proxy) Attach(*proxy, FindBodyFor(*proxy->collider));
  }
}

void BulletWorld::PurgePairs(std::uint32_t colliderId) {
  auto involves = [colliderId](const Pair& pair) { return pair.a->id == colliderId || pair.b->id == colliderId; };
  std::erase_if(m_previous, involves);
  std::erase_if(m_current, involves);
}

void BulletWorld::AddBody(Rigidbody& rigidbody) {
  if (rigidbody.m_proxy) return;
  auto owned = std::make_unique<BodyProxy>();
  BodyProxy& body = *owned;
  body.isBody = true;
  body.rigidbody = &rigidbody;
  body.index = m_bodies.size();
  body.kinematic = rigidbody.IsKinematic();
  body.continuous = rigidbody.CollisionDetection() == Rigidbody::e_CollisionDetection::Continuous;
  Transform& transform = rigidbody.GetTransform();
  body.position = transform.Position();
  body.rotation = transform.Rotation();
  // Starting at the current position keeps the first sweep from stretching back to some other
  // place.
  body.sweepFrom = body.position;
  body.compound = std::make_unique<btCompoundShape>(true, 4);
  btRigidBody::btRigidBodyConstructionInfo info(rigidbody.Mass(), nullptr, body.compound.get(), btVector3(1, 1, 1));
  info.m_startWorldTransform = ToBt(body.position, body.rotation);
  // Drag is applied in IntegrateVelocities; damping here as well would slow the body twice.
  info.m_linearDamping = 0;
  info.m_angularDamping = 0;
  info.m_friction = 0.6f;
  body.body = std::make_unique<btRigidBody>(info);
  body.body->setUserPointer(static_cast<PhysicsOwner*>(&body));
  body.body->setFlags(BT_DISABLE_WORLD_GRAVITY);  // no gyroscopic term either: our integration owns ω
  body.body->forceActivationState(DISABLE_DEACTIVATION);
  m_bodies.push_back(std::move(owned));
  rigidbody.m_proxy = &body;
  SetBodyMassProperties(body);
  AddBodyToWorld(body);

  // Colliders on the object and below that now belong to this body move over to it.
  std::vector<Collider*> below;
  // m_proxy is already set, so FindBodyFor can find this body. A collider below a nearer rigidbody
  // resolves to that one and stays there, while one that was static or belonged to a body further
  // up is moved over.
  rigidbody.GetGameObject().GetComponentsInChildren<Collider>(below, true);
  for (Collider* collider : below) {
    ColliderProxy* proxy = collider->m_proxy;
    if (!proxy || proxy->body == &body || FindBodyFor(*collider) != &body) continue;
    Detach(*proxy);
    Attach(*proxy, &body);
  }
}

void BulletWorld::RemoveBody(Rigidbody& rigidbody) {
  BodyProxy* body = rigidbody.m_proxy;
  if (!body) return;
  // Cleared first, so that FindBodyFor no longer returns this body when its former colliders look
  // for an owner.
  rigidbody.m_proxy = nullptr;
  // Its colliders are usually on their way out too (the object is being deactivated), so they
  // find their new owner at the next sync rather than now.
  std::vector<ColliderProxy*> colliders = body->colliders;
  // The loop runs over a copy, since Detach erases from body->colliders. The colliders stay out of
  // Bullet until ResolvePendingAttachments runs, but keep their ids and pairs.
  for (ColliderProxy* proxy : colliders) {
    Detach(*proxy);
    m_pendingAttach.push_back(proxy);
  }
  RemoveBodyFromWorld(*body);
  const std::size_t index = body->index;
  if (index + 1 != m_bodies.size()) {
    std::swap(m_bodies[index], m_bodies.back());
    m_bodies[index]->index = index;
  }
  m_bodies.pop_back();
}

void BulletWorld::AddBodyToWorld(BodyProxy& body) {
  if (body.inWorld || !body.hasSolids) return;
  btRigidBody& rb = *body.body;
  int flags = rb.getCollisionFlags() & ~(btCollisionObject::CF_KINEMATIC_OBJECT | btCollisionObject::CF_STATIC_OBJECT);
  if (body.kinematic) flags |= btCollisionObject::CF_KINEMATIC_OBJECT;
  rb.setCollisionFlags(flags);
  // Flags and mass are set before the body is added, because Bullet looks at them then and puts a
  // body it takes for static to sleep.
  SetBodyMassProperties(body);
  // The compound meets what any of its parts meets; each part's own layer is checked per contact.
  int group = 0, mask = 0;
  for (const ColliderProxy* solid : body.solids) {
    group |= GroupOf(solid->layer);
    mask |= MaskOf(solid->layer);
  }
  // Group and mask are unions over the parts. With parts on layers 3 and 5 the group is 8 | 32 =
  // 40, so a pair may be made that suits just one part; GatherPairs drops the contacts of the
  // other.
  m_world->addRigidBody(&rb, group, mask);
  rb.forceActivationState(DISABLE_DEACTIVATION);
  body.inWorld = true;
}

void BulletWorld::RemoveBodyFromWorld(BodyProxy& body) {
  if (!body.inWorld) return;
  m_world->removeRigidBody(body.body.get());
  // A body outside the world has no broadphase proxy, so a bounds refresh still queued for it
  // would have nothing to update.
  std::erase(m_staleBounds, body.body.get());
  body.inWorld = false;
}

void BulletWorld::SetBodyMassProperties(BodyProxy& body) {
  btRigidBody& rb = *body.body;
  if (body.kinematic) {
    rb.setMassProps(0, btVector3(0, 0, 0));
    // setMassProps with mass 0 marks the body static. That flag is taken off again and replaced by
    // the kinematic one, because Bullet derives a push velocity from the pose change of kinematic
    // bodies, not of static ones.
    rb.setCollisionFlags((rb.getCollisionFlags() & ~btCollisionObject::CF_STATIC_OBJECT) |
                         btCollisionObject::CF_KINEMATIC_OBJECT);
  } else {
    rb.setMassProps(body.rigidbody->Mass(), ToBt(body.inertia));
  }
  rb.updateInertiaTensor();
}

// Brings everything that depends on the set, size or pose of the colliders up to date: local
// bounds, inertia, continuous motion and membership in Bullet's world. It returns at once unless
// shapeDirty is set, so callers raise the flag first and several changes can share one pass.
void BulletWorld::UpdateBodyShape(BodyProxy& body) {
  if (!body.shapeDirty) return;
  body.shapeDirty = false;
  body.compound->recalculateLocalAabb();

  // Inertia from the box around every collider (triggers too: a plane made of trigger boxes
  // still turns like a plane), in body space.
  Bounds bounds;
  bool any = false;
  for (const ColliderProxy* proxy : body.colliders) {
    const Vector3 he = proxy->halfExtents;
    const Quaternion& q = proxy->rotation;
    const Vector3 ax = Abs(q * Vector3(he.x, 0, 0)), ay = Abs(q * Vector3(0, he.y, 0)),
                  az = Abs(q * Vector3(0, 0, he.z));
    // Adding the absolute half axes gives the upright box around the turned one. Half extents (2,
    // 1, 1) turned 90 degrees about z give (1, 2, 1).
    const Vector3 extent = ax + ay + az;
    Bounds box;
    box.center = proxy->center;
    box.extents = extent;
    if (any) {
      bounds.Encapsulate(box);
    } else {
      bounds = box;
      any = true;
    }
  }
  const float mass = body.rigidbody->Mass();
  if (any) {
    // The inertia of a solid box, mass / 12 times the sum of the squares of the two other sides.
    // Mass 12 and size (1, 2, 3) give (13, 10, 5).
    const Vector3 size = bounds.Size();
    body.inertia =
        Vector3(mass / 12.0f * (size.y * size.y + size.z * size.z), mass / 12.0f * (size.x * size.x + size.z * size.z),
                mass / 12.0f * (size.x * size.x + size.y * size.y));
  } else {
    // For a solid ball it is 2/5 of mass times radius squared, and 0.4 * 0.25 = 0.1.
    body.inertia = Vector3(0.1f * mass, 0.1f * mass, 0.1f * mass);  // a ball 1 unit across
  }

  const bool hadSolids = body.hasSolids;
  body.hasSolids = !body.solids.empty();
  float smallest = 0.5f;
  for (const ColliderProxy* proxy : body.solids) {
    smallest = std::min({smallest, proxy->halfExtents.x, proxy->halfExtents.y, proxy->halfExtents.z});
  }
  if (body.continuous && body.hasSolids) {
    // Bullet sweeps the body when it moves further than this in one step. With a thinnest half
    // extent of 0.1 the limit is 0.1 and the swept sphere has radius 0.08, small enough to fit
    // inside the thinnest part. The starting value caps the limit at 0.5 for large bodies.
    body.body->setCcdMotionThreshold(smallest);
    body.body->setCcdSweptSphereRadius(0.8f * smallest);
  } else {
    // A threshold of 0 switches Bullet's continuous motion off for the body.
    body.body->setCcdMotionThreshold(0);
  }
  // hasSolids already holds the new value, so AddBodyToWorld puts the body in when its first solid
  // arrived and returns without effect when its last one left. From then on IntegrateLooseBodies
  // moves it.
  if (hadSolids != body.hasSolids) {
    // In Bullet's world exactly while it has solid parts.
    RemoveBodyFromWorld(body);
    SetBodyMassProperties(body);
    AddBodyToWorld(body);
  } else {
    SetBodyMassProperties(body);
    if (body.inWorld) m_world->updateSingleAabb(body.body.get());
  }
}

void BulletWorld::BodyKinematicChanged(Rigidbody& rigidbody) {
  BodyProxy* body = rigidbody.m_proxy;
  if (!body || body->kinematic == rigidbody.IsKinematic()) return;
  // Bullet wants a body taken out, changed and put back.
  RemoveBodyFromWorld(*body);
  body->kinematic = rigidbody.IsKinematic();
  body->body->setLinearVelocity(btVector3(0, 0, 0));
  body->body->setAngularVelocity(btVector3(0, 0, 0));
  // With the interpolation pose equal to the current one, a body that has just turned kinematic
  // does not get a push velocity from the difference to an older pose.
  body->body->setInterpolationWorldTransform(body->body->getWorldTransform());
  body->body->setInterpolationLinearVelocity(btVector3(0, 0, 0));
  body->body->setInterpolationAngularVelocity(btVector3(0, 0, 0));
  SetBodyMassProperties(*body);
  AddBodyToWorld(*body);
}

void BulletWorld::BodyDetectionChanged(Rigidbody& rigidbody) {
  BodyProxy* body = rigidbody.m_proxy;
  const bool continuous = rigidbody.CollisionDetection() == Rigidbody::e_CollisionDetection::Continuous;
  if (!body || body->continuous == continuous) return;
  body->continuous = continuous;
  // BeginSweeps keeps sweepFrom current for continuous bodies alone. Without this line, the first
  // sweep after switching would reach back to wherever the body last was continuous.
  body->sweepFrom = body->position;
  // Triggers get a sweepable (or plain) shape.
  std::vector<ColliderProxy*> colliders = body->colliders;
  // A copy is walked, because Detach and Attach both change body->colliders. Solids keep their
  // shape and are left in place; their setting is updated by UpdateBodyShape below.
  for (ColliderProxy* proxy : colliders) {
    if (!proxy->trigger) continue;
    Detach(*proxy);
    Attach(*proxy, body);
  }
  body->shapeDirty = true;
  UpdateBodyShape(*body);
}

void BulletWorld::BodyMassChanged(Rigidbody& rigidbody) {
  if (BodyProxy* body = rigidbody.m_proxy) {
    // Inertia is proportional to mass, so it is worked out again together with Bullet's mass
    // values.
    body->shapeDirty = true;
    UpdateBodyShape(*body);
  }
}

void BulletWorld::BodyTeleported(Rigidbody& rigidbody) {
  BodyProxy* body = rigidbody.m_proxy;
  if (!body) return;
  SyncBody(*body, true);
  // SyncBody leaves the interpolation pose of a kinematic body alone. Setting it here keeps the
  // jump from being read as a very fast move that pushes others.
  body->body->setInterpolationWorldTransform(body->body->getWorldTransform());
  // The next sweep starts at the new place, so triggers do not report everything between the old
  // position and the new one.
  body->sweepFrom = body->position;
}

void BulletWorld::AdoptLoadedObjects() {
  std::vector<Rigidbody*> bodies;
  GameObject::FindObjectsOfType<Rigidbody>(bodies);
  // Bodies go first, so that AddCollider finds the right owner at once; the other way round,
  // AddBody would have to detach and attach the colliders again. Both calls ignore components that
  // are already registered.
  for (Rigidbody* rigidbody : bodies) {
    if (rigidbody->IsActiveAndEnabled() && rigidbody->IsEnabledCalled()) AddBody(*rigidbody);
  }
  std::vector<Collider*> colliders;
  GameObject::FindObjectsOfType<Collider>(colliders);
  for (Collider* collider : colliders) {
    if (collider->IsActiveAndEnabled() && collider->IsEnabledCalled()) AddCollider(*collider);
  }
}

void BulletWorld::RefreshFilters() {
  for (auto& body : m_bodies) {
    if (!body->inWorld) continue;
    // Bullet copies group and mask into the broadphase proxy when an object is added, so a changed
    // layer matrix takes effect by taking the object out and adding it again.
    RemoveBodyFromWorld(*body);
    AddBodyToWorld(*body);
  }
  for (auto& proxy : m_colliders) {
    if (!proxy->object || !proxy->attached) continue;
    m_world->removeCollisionObject(proxy->object.get());
    m_world->addCollisionObject(proxy->object.get(), GroupOf(proxy->layer), MaskOf(proxy->layer));
  }
}

void BulletWorld::RefreshLayers() {
  for (auto& proxy : m_colliders) {
    const int layer = proxy->collider->GetGameObject().Layer();
    if (layer == proxy->layer) continue;
    proxy->layer = layer;
    if (!proxy->attached) continue;
    if (proxy->object) {
      m_world->removeCollisionObject(proxy->object.get());
      m_world->addCollisionObject(proxy->object.get(), GroupOf(layer), MaskOf(layer));
    } else if (proxy->body && proxy->body->inWorld) {
      // A solid has no object of its own. The whole body is added again, since its group and mask
      // are combined from the layers of its parts.
      RemoveBodyFromWorld(*proxy->body);
      AddBodyToWorld(*proxy->body);
    }
  }
}

// --- sync -------------------------------------------------------------------------------------

void BulletWorld::SyncIfNeeded() {
  ResolvePendingAttachments();
  RefreshLayers();
  // Comparing one version number spares a walk over all bodies and colliders when no transform has
  // changed since the last sync or write-back.
  if (m_forceSync || m_syncedPoseVersion != Transform::PoseVersion()) SyncPoses(true);
  // After a step, the bounds of moved objects are just queued. A query reads the broadphase, so
  // they are refreshed here before it looks.
  FlushStaleBounds();
}

void BulletWorld::SyncPoses(bool forQuery) {
  for (auto& body : m_bodies) {
    const bool moved = SyncBody(*body, forQuery);
    // A collider that has left its body is put in m_leftTheirBody rather than detached on the
    // spot, because detaching would change the list this loop walks.
    for (ColliderProxy* proxy : body->colliders) SyncAttachedCollider(*proxy, moved, forQuery);
    // Runs after all colliders of the body are synced, so several moved parts cost one
    // recalculation.
    UpdateBodyShape(*body);
  }
  // Colliders whose object was moved out from under their body find their new owner.
  if (!m_leftTheirBody.empty()) {
    for (ColliderProxy* proxy : m_leftTheirBody) {
      Detach(*proxy);
      Attach(*proxy, FindBodyFor(*proxy->collider));
    }
    m_leftTheirBody.clear();
  }
  for (auto& proxy : m_colliders) {
    if (!proxy->body && proxy->attached) SyncStaticCollider(*proxy);
  }
  m_syncedPoseVersion = Transform::PoseVersion();
  m_forceSync = false;
}

void BulletWorld::FlushStaleBounds() {
  for (btCollisionObject* object : m_staleBounds) m_world->updateSingleAabb(object);
  m_staleBounds.clear();
}

bool BulletWorld::SyncBody(BodyProxy& body, bool updateBounds) {
  const Transform& transform = body.rigidbody->GetTransform();
  const Vector3 position = transform.Position();
  const Quaternion rotation = transform.Rotation();
  // The comparison is exact on purpose: a tolerance would swallow small moves. WriteBack stores
  // what the transform returns, so an untouched body compares equal.
  if (position.ExactlyEquals(body.position) && rotation.ExactlyEquals(body.rotation)) return false;
  body.position = position;
  body.rotation = rotation;
  btRigidBody& rb = *body.body;
  rb.setWorldTransform(ToBt(position, rotation));
  // A kinematic body keeps its previous pose as the interpolation pose, so Bullet gives it the
  // velocity of the move for pushing dynamic bodies; a dynamic one is simply placed.
  if (!body.kinematic) rb.setInterpolationWorldTransform(rb.getWorldTransform());
  if (body.inWorld && updateBounds) m_world->updateSingleAabb(&rb);
  return true;
}

void BulletWorld::SyncAttachedCollider(ColliderProxy& proxy, bool bodyMoved, bool updateBounds) {
  if (!proxy.attached) return;
  BodyProxy& body = *proxy.body;
  Collider& collider = *proxy.collider;
  Vector3 center;
  Quaternion rotation;
  // Nothing is written to the proxy in this case; SyncPoses attaches it afresh to its new owner
  // after the loop.
  if (!RelativeGeometry(collider, body.rigidbody->GetTransform(), center, rotation)) {
    m_leftTheirBody.push_back(&proxy);
    return;
  }
  const Vector3 halfExtents = ClampExtents(collider.ScaledHalfExtents(collider.GetTransform().LossyScale()));
  const bool posed = !center.ExactlyEquals(proxy.center) || !rotation.ExactlyEquals(proxy.rotation);
  const bool sized = !halfExtents.ExactlyEquals(proxy.halfExtents);
  // `bodyMoved` matters to triggers, whose own object has to follow. A solid moves with the
  // compound, so when nothing else changed the code below leaves it alone.
  if (!posed && !sized && !bodyMoved) return;
  proxy.center = center;
  proxy.rotation = rotation;
  if (sized) {
    proxy.halfExtents = halfExtents;
    proxy.resized = true;
    // A solid's contacts are stored under the body's object, so ClearStaleContacts has to find the
    // flag on the body; for a trigger it finds the one on the proxy.
    if (!proxy.object) body.resized = true;
    if (auto* box = dynamic_cast<btBoxShape*>(proxy.shape.get())) {
      SetBoxHalfExtents(*box, halfExtents);
    } else if (auto* capsule = dynamic_cast<btCapsuleShape*>(proxy.shape.get())) {
      SetCapsule(*capsule, halfExtents.x, 0.0f);
    } else {
      static_cast<btSphereShape*>(proxy.shape.get())->setUnscaledRadius(halfExtents.x);
    }
  }
  if (proxy.object) {
    PlaceTrigger(proxy, updateBounds);
  } else if (posed || sized) {
    // Also refreshes the child's box in the compound's tree.
    body.compound->updateChildTransform(proxy.childIndex, ToBt(center, rotation), false);
  }
  // updateChildTransform was told not to recalculate the compound's local bounds. UpdateBodyShape
  // does that right after this loop in SyncPoses, provided the flag is set.
  if (posed || sized) body.shapeDirty = true;
}

void BulletWorld::PlaceTrigger(ColliderProxy& proxy, bool updateBounds) {
  // Takes the pose from Bullet's body rather than from the engine transform, so it works equally
  // after a sync and after a step.
  const btTransform& bodyPose = proxy.body->body->getWorldTransform();
  proxy.object->setWorldTransform(bodyPose * ToBt(proxy.center, proxy.rotation));
  if (updateBounds) m_world->updateSingleAabb(proxy.object.get());
}

void BulletWorld::SyncStaticCollider(ColliderProxy& proxy) {
  Collider::WorldShape world = proxy.collider->GetWorldShape();
  world.halfExtents = ClampExtents(world.halfExtents);
  const bool posed = !world.center.ExactlyEquals(proxy.center) || !world.rotation.ExactlyEquals(proxy.rotation);
  const bool sized = !world.halfExtents.ExactlyEquals(proxy.halfExtents);
  if (!posed && !sized) return;
  proxy.center = world.center;
  proxy.rotation = world.rotation;
  if (sized) {
    proxy.halfExtents = world.halfExtents;
    proxy.resized = true;
    if (auto* box = dynamic_cast<btBoxShape*>(proxy.shape.get())) {
      SetBoxHalfExtents(*box, world.halfExtents);
    } else {
      // MakeShape gives a capsule just to triggers of a continuous body, so a shape without a body
      // that is not a box is a sphere.
      static_cast<btSphereShape*>(proxy.shape.get())->setUnscaledRadius(world.halfExtents.x);
    }
  }
  // Static objects sleep, so Bullet does not refresh their bounds itself.
  proxy.object->setWorldTransform(ToBt(world.center, world.rotation));
  m_world->updateSingleAabb(proxy.object.get());
}

// --- stepping ---------------------------------------------------------------------------------

void BulletWorld::Step(float dt) {
  ResolvePendingAttachments();
  RefreshLayers();
  // Passing false skips the bounds updates for bodies and triggers, which the step makes itself.
  // Static colliders still refresh theirs, since they sleep.
  if (m_forceSync || m_syncedPoseVersion != Transform::PoseVersion()) SyncPoses(false);
  m_staleBounds.clear();  // the step refreshes every active object's bounds
  // Comes before the sweeps because it also puts MovePosition targets into Bullet's poses, so
  // BeginSweeps sees the path to them in the same step.
  IntegrateVelocities(dt);
  // Bullet measures contacts at the poses held before it moves the bodies. For a dynamic body the
  // sweep therefore covers the way it went in the step before.
  BeginSweeps();
  ClearStaleContacts();
  // With 0 as the maximum of substeps Bullet advances by exactly dt in one go and does no
  // interpolation, so the caller decides the step length.
  m_world->stepSimulation(dt, 0, dt);
  IntegrateLooseBodies(dt);
  // The contacts are already in the manifolds, so the shapes can shrink back here. WriteBack then
  // places the triggers at their real size and pose.
  EndSweeps();
  WriteBack();
  GatherPairs();
  DiffPairs();
  // Runs last, when transforms, velocities and m_previous are all up to date, because hooks may
  // query the world or change it.
  Dispatch();
}

void BulletWorld::IntegrateVelocities(float dt) {
  const Vector3 gravity = Physics::Gravity();
  for (auto& owned : m_bodies) {
    BodyProxy& body = *owned;
    Rigidbody& rb = *body.rigidbody;
    btRigidBody& bullet = *body.body;
    if (body.kinematic) {
      body.impactVelocity = Vector3::Zero();
      if (rb.m_hasMovePosition || rb.m_hasMoveRotation) {
        const Vector3 position = rb.m_hasMovePosition ? rb.m_movePosition : body.position;
        const Quaternion rotation = rb.m_hasMoveRotation ? rb.m_moveRotation.Normalized() : body.rotation;
        // Only the world pose: Bullet works out the push velocity from the interpolation pose.
        bullet.setWorldTransform(ToBt(position, rotation));
      }
    } else {
      if (rb.m_hasMovePosition || rb.m_hasMoveRotation) {
        const Vector3 position = rb.m_hasMovePosition ? rb.m_movePosition : body.position;
        const Quaternion rotation = rb.m_hasMoveRotation ? rb.m_moveRotation.Normalized() : body.rotation;
        bullet.setWorldTransform(ToBt(position, rotation));
        bullet.setInterpolationWorldTransform(bullet.getWorldTransform());
      }
      const float mass = rb.m_mass;
      Vector3 v = rb.m_velocity;
      // Forces and accelerations act over dt, while impulses and velocity changes act at once.
      // With mass 2 and dt 0.02, a force of 10 adds 0.1 and an impulse of 10 adds 5.
      v += (rb.m_force / mass + rb.m_acceleration + (rb.m_useGravity ? gravity : Vector3::Zero())) * dt;
      v += rb.m_impulse / mass + rb.m_velocityChange;
      // Dividing, rather than multiplying by 1 - drag * dt, means a large drag slows the body but
      // cannot turn it round. Drag 1 at dt 0.02 takes a speed of 10 to about 9.8.
      v = v / (1.0f + rb.m_drag * dt);

      // World torques to the body's axes, through the inverse inertia, and back.
      const Quaternion q = FromBt(bullet.getWorldTransform().getRotation());
      const Quaternion inverse = Quaternion::Inverse(q);
      const Vector3 angularMomentum = inverse * (rb.m_torque * dt + rb.m_angularImpulse);
      const Vector3& inertia = body.inertia;
      // An axis with no inertia would divide by zero, so torque has no effect on it.
      const Vector3 local(inertia.x > 0 ? angularMomentum.x / inertia.x : 0.0f,
                          inertia.y > 0 ? angularMomentum.y / inertia.y : 0.0f,
                          inertia.z > 0 ? angularMomentum.z / inertia.z : 0.0f);
      Vector3 w = rb.m_angularVelocity + q * local + rb.m_angularAcceleration * dt + rb.m_angularVelocityChange;
      w = w / (1.0f + rb.m_angularDrag * dt);
      const float maxW = rb.m_maxAngularVelocity;
      // The spin is cut by its length, which keeps its axis. A negative maximum means no limit.
      if (maxW >= 0.0f && w.SqrMagnitude() > maxW * maxW) w = w.Normalized() * maxW;
      bullet.setLinearVelocity(ToBt(v));
      bullet.setAngularVelocity(ToBt(w));
      // Kept from before the contact solver runs, since Deliver reports the speed at which two
      // bodies met, not the one left after the bounce.
      body.impactVelocity = v;
      rb.m_velocity = v;
      rb.m_angularVelocity = w;
    }
    // Cleared for kinematic bodies as well, so forces given to them do not pile up and act all at
    // once when they turn dynamic. The move flags stay set, because WriteBack still has to read
    // them.
    rb.m_force = rb.m_acceleration = rb.m_impulse = rb.m_velocityChange = Vector3::Zero();
    rb.m_torque = rb.m_angularAcceleration = rb.m_angularImpulse = rb.m_angularVelocityChange = Vector3::Zero();
  }
}

void BulletWorld::ClearStaleContacts() {
  // Bullet keeps contact points from step to step and only re-measures them as bodies move, so
  // a point made before a shape shrank would live on. Triggers (no response, so nothing to
  // warm-start) and resized shapes start every step afresh; they are measured again in it.
  auto stale = [](const btCollisionObject* object) {
    if (object->getCollisionFlags() & btCollisionObject::CF_NO_CONTACT_RESPONSE) return true;
    const auto* owner = static_cast<const PhysicsOwner*>(object->getUserPointer());
    if (!owner) return false;
    return owner->isBody ? static_cast<const BodyProxy*>(owner)->resized
                         : static_cast<const ColliderProxy*>(owner)->resized;
  };
  const int manifolds = m_dispatcher->getNumManifolds();
  for (int i = 0; i < manifolds; ++i) {
    btPersistentManifold* manifold = m_dispatcher->getManifoldByIndexInternal(i);
    if (manifold->getNumContacts() == 0) continue;
    if (stale(manifold->getBody0()) || stale(manifold->getBody1())) manifold->clearManifold();
  }
  // The flags are reset after the whole loop, since one object can appear in several manifolds.
  for (auto& body : m_bodies) body->resized = false;
  for (auto& proxy : m_colliders) proxy->resized = false;
}

void BulletWorld::BeginSweeps() {
  for (auto& owned : m_bodies) {
    BodyProxy& body = *owned;
    if (!body.continuous) continue;
    const btTransform& pose = body.body->getWorldTransform();
    const Vector3 now = FromBt(pose.getOrigin());
    const Vector3 path = now - body.sweepFrom;
    body.sweepFrom = now;
    // Below about a millionth of a unit there is no useful direction to turn the capsule along,
    // and the shape at rest covers the path.
    if (path.SqrMagnitude() < 1e-12f) continue;
    for (ColliderProxy* proxy : body.colliders) {
      // Solid parts have no object of their own and are skipped.
      if (!proxy->object || !proxy->attached) continue;
      // The shape where it is now, stretched back along the path to where it was.
      const btTransform here = pose * ToBt(proxy->center, proxy->rotation);
      const Vector3 end = FromBt(here.getOrigin());
      const Vector3 start = end - path;
      const Vector3 middle = (start + end) * 0.5f;
      if (auto* capsule = dynamic_cast<btCapsuleShape*>(proxy->shape.get())) {
        // A ball of radius 0.2 that moved 3 units gets half height 1.5, centered halfway along the
        // path. The round ends reach 0.2 beyond the start and the end.
        SetCapsule(*capsule, proxy->halfExtents.x, 0.5f * path.Magnitude());
        const Quaternion along = Quaternion::FromToRotation(Vector3::Up(), path);
        proxy->object->setWorldTransform(ToBt(middle, along));
      } else if (auto* box = dynamic_cast<btBoxShape*>(proxy->shape.get())) {
        // A box grown along the path in its own axes: a little more than the swept volume.
        const Quaternion rotation = FromBt(here.getRotation());
        // The path is measured along the box's own axes, and half of it is added on each side. A
        // box with half extent 0.5 that moved 4 units along its x gets 2.5 there; a diagonal path
        // grows it on several axes at once.
        const Vector3 localPath = Abs(Quaternion::Inverse(rotation) * path);
        SetBoxHalfExtents(*box, proxy->halfExtents + localPath * 0.5f);
        proxy->object->setWorldTransform(ToBt(middle, rotation));
      } else {
        continue;
      }
      // Tells EndSweeps which shapes to set back to their size at rest.
      proxy->swept = true;
    }
  }
}

void BulletWorld::IntegrateLooseBodies(float dt) {
  // Bodies without solid parts have nothing to collide with: they move as Bullet would move them.
  for (auto& owned : m_bodies) {
    BodyProxy& body = *owned;
    if (body.inWorld || body.kinematic) continue;
    btTransform next;
    btTransformUtil::integrateTransform(body.body->getWorldTransform(), ToBt(body.rigidbody->m_velocity),
                                        ToBt(body.rigidbody->m_angularVelocity), dt, next);
    body.body->setWorldTransform(next);
    body.body->setInterpolationWorldTransform(next);
  }
}

void BulletWorld::EndSweeps() {
  for (auto& owned : m_bodies) {
    BodyProxy& body = *owned;
    if (!body.continuous) continue;
    for (ColliderProxy* proxy : body.colliders) {
      if (!proxy->swept) continue;
      proxy->swept = false;
      if (auto* capsule = dynamic_cast<btCapsuleShape*>(proxy->shape.get())) {
        SetCapsule(*capsule, proxy->halfExtents.x, 0.0f);
      } else if (auto* box = dynamic_cast<btBoxShape*>(proxy->shape.get())) {
        SetBoxHalfExtents(*box, proxy->halfExtents);
      }
    }
  }
}

void BulletWorld::WriteBack() {
  for (auto& owned : m_bodies) {
    BodyProxy& body = *owned;
    Rigidbody& rb = *body.rigidbody;
    btRigidBody& bullet = *body.body;
    // A kinematic body that was not asked to move keeps its transform untouched, so no rounding
    // creeps in through Bullet's pose.
    const bool moved = !body.kinematic || rb.m_hasMovePosition || rb.m_hasMoveRotation;
    rb.m_hasMovePosition = rb.m_hasMoveRotation = false;
    // A body outside Bullet's world was not touched by the solver, and its velocities are already
    // in the rigidbody from IntegrateVelocities.
    if (!body.kinematic && body.inWorld) {
      rb.m_velocity = FromBt(bullet.getLinearVelocity());
      rb.m_angularVelocity = FromBt(bullet.getAngularVelocity());
    }
    if (moved) {
      const btTransform& pose = bullet.getWorldTransform();
      Transform& transform = rb.GetTransform();
      transform.SetPositionAndRotation(FromBt(pose.getOrigin()), FromBt(pose.getRotation()));
      // The pose is read back from the transform, because converting it to local values may round
      // it. SyncBody compares exactly and would take the difference for a move.
      body.position = transform.Position();
      body.rotation = transform.Rotation();
      if (body.inWorld) m_staleBounds.push_back(&bullet);
    }
    // The triggers of a continuous body may still stand at the middle of their sweep, so they are
    // placed again even when the body did not move.
    if (moved || body.continuous) {
      for (ColliderProxy* proxy : body.colliders) {
        if (!proxy->object || !proxy->attached) continue;
        PlaceTrigger(*proxy, false);
        // Just queued: a query before the next step pays for the refresh, and without one Step
        // drops the list.
        m_staleBounds.push_back(proxy->object.get());
      }
    }
  }
  // Our own writes are not moves to bring back in.
  m_syncedPoseVersion = Transform::PoseVersion();
}

// --- contacts ---------------------------------------------------------------------------------

void BulletWorld::GatherPairs() {
  m_current.clear();
  const int manifolds = m_dispatcher->getNumManifolds();
  for (int i = 0; i < manifolds; ++i) {
    const btPersistentManifold* manifold = m_dispatcher->getManifoldByIndexInternal(i);
    const int points = manifold->getNumContacts();
    for (int j = 0; j < points; ++j) {
      const btManifoldPoint& point = manifold->getContactPoint(j);
      if (point.getDistance() > c_TouchSlop) continue;
      ColliderProxy* first = Resolve(manifold->getBody0(), point.m_index0);
      ColliderProxy* second = Resolve(manifold->getBody1(), point.m_index1);
      if (!first || !second || first == second) continue;
      if (first->body && first->body == second->body) continue;
      const bool trigger = first->trigger || second->trigger;
      // At a separation of 0.005 a solid pair passes the slop test above and counts, while a pair
      // with a trigger is dropped here.
      if (trigger && point.getDistance() > 0.0f) continue;
      // Asks again with the layers of the two parts, because a body's group and mask cover all of
      // its solids together.
      if (!Physics::GetLayerCollisionMask(first->layer).Contains(second->layer)) continue;
      if (!trigger) {
        // Collisions are reported when a dynamic body takes part.
        const bool dynamicFirst = first->body && !first->body->kinematic;
        const bool dynamicSecond = second->body && !second->body->kinematic;
        if (!dynamicFirst && !dynamicSecond) continue;
      }
      // The lower id becomes side a. Bullet may list the same two objects the other way round in
      // another step, and without a fixed order the keys would not match.
      const bool swap = first->id > second->id;
      Pair pair;
      pair.a = swap ? second : first;
      pair.b = swap ? first : second;
      pair.key = PairKey(*pair.a, *pair.b);
      pair.trigger = trigger;
      if (!trigger) {
        ContactPoint& contact = pair.contacts[0];
        // Bullet's normal points from body 1 towards body 0.
        const btVector3 normalTowardsFirst = point.m_normalWorldOnB;
        contact.point = FromBt(swap ? point.m_positionWorldOnB : point.m_positionWorldOnA);
        // After this the normal points towards a whatever the order was, and the point lies on a's
        // surface. Deliver relies on both when it works out b's side.
        contact.normal = FromBt(swap ? -normalTowardsFirst : normalTowardsFirst);
        contact.separation = point.getDistance();
        pair.contactCount = 1;
      }
      m_current.push_back(pair);
    }
  }
  // Sorting brings equal keys next to each other for the merge below, and DiffPairs needs both of
  // its lists in key order.
  std::sort(m_current.begin(), m_current.end(), [](const Pair& x, const Pair& y) { return x.key < y.key; });
  // One entry per pair, keeping up to four contact points.
  std::size_t out = 0;
  for (std::size_t i = 0; i < m_current.size(); ++i) {
    // Entries are packed in place, which works because `out` cannot overtake `i`. Keys 5, 5, 9
    // leave two entries, the first holding both contact points. Points beyond the maximum are
    // dropped.
    if (out > 0 && m_current[out - 1].key == m_current[i].key) {
      Pair& kept = m_current[out - 1];
      if (m_current[i].contactCount > 0 && kept.contactCount < Collision::c_MaxContacts) {
        kept.contacts[kept.contactCount++] = m_current[i].contacts[0];
      }
      continue;
    }
    m_current[out++] = m_current[i];
  }
  m_current.resize(out);
}

void BulletWorld::DiffPairs() {
  m_events.clear();
  m_eventPairs.clear();
  auto push = [this](e_Event kind, const Pair& pair) {
    Event event;
    event.kind = kind;
    event.a.Reset(pair.a->collider);
    event.b.Reset(pair.b->collider);
    // An index is stored rather than a pointer, because m_eventPairs may move its contents as it
    // grows.
    event.pair = m_eventPairs.size();
    m_eventPairs.push_back(pair);
    m_events.push_back(std::move(event));
  };
  std::size_t i = 0, j = 0;
  // Walks both sorted lists together. Previous keys 2, 5 and current keys 5, 9 give an exit for 2,
  // a match at 5 and an enter for 9.
  while (i < m_current.size() || j < m_previous.size()) {
    if (j == m_previous.size() || (i < m_current.size() && m_current[i].key < m_previous[j].key)) {
      push(m_current[i].trigger ? e_Event::TriggerEnter : e_Event::CollisionEnter, m_current[i]);
      ++i;
    } else if (i == m_current.size() || m_previous[j].key < m_current[i].key) {
      Pair exit = m_previous[j];
      // The stored points date from the last step in which the two touched, so an exit carries
      // none.
      exit.contactCount = 0;
      push(exit.trigger ? e_Event::TriggerExit : e_Event::CollisionExit, exit);
      ++j;
    } else {
      // In both steps. A pair that turned from solid to trigger (or back) starts afresh.
      if (m_current[i].trigger != m_previous[j].trigger) {
        Pair exit = m_previous[j];
        exit.contactCount = 0;
        push(exit.trigger ? e_Event::TriggerExit : e_Event::CollisionExit, exit);
        push(m_current[i].trigger ? e_Event::TriggerEnter : e_Event::CollisionEnter, m_current[i]);
      } else if (m_current[i].trigger) {
        // Solid pairs that go on touching raise no event; staying is reported for triggers alone.
        push(e_Event::TriggerStay, m_current[i]);
      }
      ++i;
      ++j;
    }
  }
  // The current list becomes the one the next step compares with, and GatherPairs clears and
  // refills the other without giving up its memory.
  m_previous.swap(m_current);
}

void BulletWorld::Dispatch() {
  // Hooks may despawn or destroy objects, make new colliders and ask queries: every delivery
  // checks that both sides still take part, and events hold weak handles, not proxies.
  for (std::size_t i = 0; i < m_events.size(); ++i) {
    const Event& event = m_events[i];
    Collider* a = event.a.Get();
    Collider* b = event.b.Get();
    // This holds for exits too: when either collider has been switched off or destroyed, the event
    // reaches neither side.
    if (!Live(a) || !Live(b)) continue;
    const Pair* pair = &m_eventPairs[event.pair];
    Deliver(*a, *b, event.kind, pair, true);
    // The first delivery ran hooks that may have destroyed either side, so both are fetched and
    // checked again before the second.
    a = event.a.Get();
    b = event.b.Get();
    if (!Live(a) || !Live(b)) continue;
    Deliver(*b, *a, event.kind, pair, false);
  }
  m_events.clear();
}

void BulletWorld::Deliver(Collider& self, Collider& other, e_Event kind, const Pair* pair, bool selfIsA) {
  Ref<Collider> selfRef(&self);
  Ref<Collider> otherRef(&other);
  Collision collision;
  const bool isCollision = kind == e_Event::CollisionEnter || kind == e_Event::CollisionExit;
  if (isCollision) {
    // The speed at which they met: the bodies' velocities before the contact was resolved.
    const BodyProxy* mine = self.m_proxy ? self.m_proxy->body : nullptr;
    const BodyProxy* theirs = other.m_proxy ? other.m_proxy->body : nullptr;
    collision.collider = &other;
    collision.rigidbody = theirs ? theirs->rigidbody : nullptr;
    collision.thisCollider = &self;
    // Other minus self: when self arrives at (0, 0, 5) and the other stands still, self is told
    // (0, 0, -5). A side without a body counts as standing still, and so does a kinematic one,
    // whose impact velocity is zero.
    collision.relativeVelocity =
        (theirs ? theirs->impactVelocity : Vector3::Zero()) - (mine ? mine->impactVelocity : Vector3::Zero());
    collision.contactCount = pair->contactCount;
    for (int c = 0; c < pair->contactCount; ++c) {
      collision.contacts[c] = pair->contacts[c];
      if (!selfIsA) {
        // The pair keeps a's side; b's point lies the separation away along the normal.
        collision.contacts[c].normal = -pair->contacts[c].normal;
        // The separation is negative when the shapes overlap. With a's point at the origin, normal
        // (0, 1, 0) and separation -0.1, b's point is (0, 0.1, 0).
        collision.contacts[c].point = pair->contacts[c].point - pair->contacts[c].normal * pair->contacts[c].separation;
      }
    }
  }

  auto deliverTo = [&](GameObject& object) {
    // Index loop: a hook may add components.
    for (std::size_t i = 0; i < object.Components().size(); ++i) {
      // Asked again before each component, because the hook just run may have disabled or
      // destroyed one of the two colliders.
      if (!Live(selfRef.Get()) || !Live(otherRef.Get())) return;
      Component& component = *object.Components()[i];
      if (component.IsDestroyRequested() || !component.IsActiveAndEnabled()) continue;
      switch (kind) {
        case e_Event::TriggerEnter:
          Guarded(component, "OnTriggerEnter", [&] { component.OnTriggerEnter(other); });
          break;
        case e_Event::TriggerStay:
          Guarded(component, "OnTriggerStay", [&] { component.OnTriggerStay(other); });
          break;
        case e_Event::TriggerExit:
          Guarded(component, "OnTriggerExit", [&] { component.OnTriggerExit(other); });
          break;
        case e_Event::CollisionEnter:
          Guarded(component, "OnCollisionEnter", [&] { component.OnCollisionEnter(collision); });
          break;
        case e_Event::CollisionExit:
          Guarded(component, "OnCollisionExit", [&] { component.OnCollisionExit(collision); });
          break;
      }
    }
  };

  // Both receivers are looked up before a hook runs and are held weakly, since a hook on the first
  // may destroy the body's object before its turn comes.
  Ref<GameObject> own(&self.GetGameObject());
  Rigidbody* body = self.AttachedRigidbody();
  Ref<GameObject> bodyObject(body ? &body->GetGameObject() : nullptr);
  deliverTo(*own);
  // The body's object hears about its child colliders' contacts too.
  if (bodyObject && bodyObject.Get() != own.Get() && Live(selfRef.Get()) && Live(otherRef.Get())) {
    deliverTo(*bodyObject);
  }
}

// --- queries ----------------------------------------------------------------------------------

bool BulletWorld::Raycast(const Vector3& origin, const Vector3& direction, float maxDistance, LayerMask mask,
                          bool triggers, RaycastHit* hit) {
  const Vector3 unit = direction.Normalized();
  // Written as !(maxDistance > 0) so that a NaN distance is refused along with zero and negative
  // ones.
  if (unit.SqrMagnitude() == 0.0f || !(maxDistance > 0.0f)) return false;
  SyncIfNeeded();
  // An infinite maxDistance is fine to pass: it becomes the longest ray allowed here.
  const float length = std::min(maxDistance, c_MaxRayLength);
  const btVector3 from = ToBt(origin), to = ToBt(origin + unit * length);
  RayCallback callback(from, to, mask, triggers, nullptr);
  m_world->rayTest(from, to, callback);
  if (!callback.m_found) return false;
  if (hit) *hit = callback.m_closest;
  return true;
}

int BulletWorld::RaycastAll(const Vector3& origin, const Vector3& direction, float maxDistance, LayerMask mask,
                            bool triggers, std::vector<RaycastHit>& hits) {
  // Cleared before the early return, so a refused ray does not leave the hits of an earlier call
  // behind.
  hits.clear();
  const Vector3 unit = direction.Normalized();
  if (unit.SqrMagnitude() == 0.0f || !(maxDistance > 0.0f)) return 0;
  SyncIfNeeded();
  const float length = std::min(maxDistance, c_MaxRayLength);
  const btVector3 from = ToBt(origin), to = ToBt(origin + unit * length);
  RayCallback callback(from, to, mask, triggers, &hits);
  m_world->rayTest(from, to, callback);
  // The callback lists hits in the order Bullet found them; callers get them nearest first.
  std::sort(hits.begin(), hits.end(), [](const RaycastHit& x, const RaycastHit& y) { return x.distance < y.distance; });
  return static_cast<int>(hits.size());
}

int BulletWorld::Overlap(Collider::e_Shape shape, const Vector3& center, const Vector3& halfExtents,
                         const Quaternion& rotation, LayerMask mask, bool triggers, std::vector<Collider*>* results) {
  if (results) results->clear();
  SyncIfNeeded();
  const Vector3 extents = ClampExtents(halfExtents);
  if (shape == Collider::e_Shape::Box) {
    // The query shapes and object are members that each call sets anew, so two overlap queries
    // must not run at the same time. For a sphere only the x extent is used, as its radius.
    SetBoxHalfExtents(m_queryBox, extents);
    m_queryObject.setCollisionShape(&m_queryBox);
  } else {
    m_querySphere.setUnscaledRadius(extents.x);
    m_queryObject.setCollisionShape(&m_querySphere);
  }
  m_queryObject.setWorldTransform(ToBt(center, rotation.Normalized()));
  OverlapCallback callback(&m_queryObject, mask, triggers, results);
  // The query object is not added to the world; contactTest checks it against what is there and
  // leaves no pair behind for GatherPairs.
  m_world->contactTest(&m_queryObject, callback);
  return results ? static_cast<int>(results->size()) : callback.m_count;
}

}  // namespace engine
