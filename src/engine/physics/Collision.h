// Collision: what OnCollisionEnter/OnCollisionExit receive about a solid contact: the other
// collider, its body and object, the contact points and the speed at which the two met.
#pragma once

#include "engine/math/Vector3.h"

namespace engine {

class Collider;
class GameObject;
class Rigidbody;
class Transform;

struct ContactPoint {
  Vector3 point;            // world position, on the surface of the receiving side's collider
  Vector3 normal;           // world direction from the other collider towards this one
  float separation = 0.0f;  // units; negative while the two overlap
};

struct Collision {
  static constexpr int c_MaxContacts = 4;

  Collider* collider = nullptr;    // the other collider
  Rigidbody* rigidbody = nullptr;  // the body the other collider belongs to, or nullptr (static)
  Collider* thisCollider = nullptr;
  Vector3 relativeVelocity;  // units per second: the other's velocity minus ours
  ContactPoint contacts[c_MaxContacts];
  int contactCount = 0;  // 0 for an exit

  GameObject& GetGameObject() const;
  Transform& GetTransform() const;
};

}  // namespace engine
