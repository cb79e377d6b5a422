/*
 * Keeps a body's settings, velocities and pending pushes, and leaves the simulation itself to the
 * current BulletWorld. Force and torque methods only add to per-mode sums, and the move methods
 * only store a target, for the next fixed step to use. Setters that affect how the world treats
 * the body store the value first and then notify it, while OnEnable and OnDisable enter and leave
 * the world. Position and rotation live in the transform. Calls to the world are guarded, so the
 * component also works without one.
 */
#include "engine/physics/Rigidbody.h"

#include <algorithm>

#include "engine/core/Reflection.h"
#include "engine/core/Transform.h"
#include "engine/physics/BulletWorld.h"
#include "engine/physics/Collider.h"

namespace engine {

Rigidbody::Rigidbody() = default;

Rigidbody::~Rigidbody() {
  // A body still taking part must leave the world before its memory goes, or the world would keep
  // hold of a dead object.
  if (m_proxy) {
    if (BulletWorld* world = BulletWorld::Current()) world->RemoveBody(*this);
  }
}

void Rigidbody::SetMass(float mass) {
  // The floor keeps later divisions by mass finite: 0 and -5 both become 1e-7.
  m_mass = std::max(mass, 1e-7f);
  if (BulletWorld* world = BulletWorld::Current()) world->BodyMassChanged(*this);
}

void Rigidbody::SetIsKinematic(bool kinematic) {
  if (m_isKinematic == kinematic) return;
  m_isKinematic = kinematic;
  // Speeds and pending move targets belong to the former mode, so they are dropped before the
  // world switches the body over.
  m_velocity = m_angularVelocity = Vector3::Zero();
  m_hasMovePosition = m_hasMoveRotation = false;
  if (BulletWorld* world = BulletWorld::Current()) world->BodyKinematicChanged(*this);
}

void Rigidbody::SetCollisionDetection(e_CollisionDetection mode) {
  if (m_collisionDetection == mode) return;
  m_collisionDetection = mode;
  if (BulletWorld* world = BulletWorld::Current()) world->BodyDetectionChanged(*this);
}

Vector3 Rigidbody::InertiaTensor() const {
  if (m_proxy) return m_proxy->inertia;
  // A solid ball has 2/5 · m · r² about each axis; with r = 0.5 that is 0.1 · m, so 10 kg gives 1.
  return Vector3(0.1f * m_mass, 0.1f * m_mass, 0.1f * m_mass);
}

Vector3 Rigidbody::GetPointVelocity(const Vector3& worldPoint) const {
  // Adds the spin's share, ω × r: at (0, 2, 0) radians/s a point offset by (3, 0, 0) gains (0, 0,
  // -6).
  return m_velocity + Vector3::Cross(m_angularVelocity, worldPoint - Position());
}

void Rigidbody::AddForce(const Vector3& force, ForceMode mode) {
  // The modes keep separate sums because mass and step length enter each one differently; repeated
  // calls add up.
  switch (mode) {
    case ForceMode::Force:
      m_force += force;
      break;
    case ForceMode::Acceleration:
      m_acceleration += force;
      break;
    case ForceMode::Impulse:
      m_impulse += force;
      break;
    case ForceMode::VelocityChange:
      m_velocityChange += force;
      break;
  }
}

void Rigidbody::AddRelativeForce(const Vector3& localForce, ForceMode mode) {
  AddForce(GetTransform().TransformDirection(localForce), mode);
}

void Rigidbody::AddTorque(const Vector3& torque, ForceMode mode) {
  switch (mode) {
    case ForceMode::Force:
      m_torque += torque;
      break;
    case ForceMode::Acceleration:
      m_angularAcceleration += torque;
      break;
    case ForceMode::Impulse:
      m_angularImpulse += torque;
      break;
    case ForceMode::VelocityChange:
      m_angularVelocityChange += torque;
      break;
  }
}

void Rigidbody::AddRelativeTorque(const Vector3& localTorque, ForceMode mode) {
  AddTorque(GetTransform().TransformDirection(localTorque), mode);
}

void Rigidbody::AddForceAtPosition(const Vector3& force, const Vector3& position, ForceMode mode) {
  AddForce(force, mode);
  // The lever arm starts at the body's position, so a force there makes no torque, while (0, 0,
  // 10) at offset (2, 0, 0) makes (0, -20, 0).
  AddTorque(Vector3::Cross(position - Position(), force), mode);
}

void Rigidbody::AddExplosionForce(float force, const Vector3& position, float radius, float upwardsModifier,
                                  ForceMode mode) {
  // The nearest point of the body's shape, or its position when it has no colliders.
  Vector3 target = Position();
  if (m_proxy && !m_proxy->colliders.empty()) {
    // Negative means no point found yet, so the first collider is always taken.
    float best = -1.0f;
    for (const ColliderProxy* proxy : m_proxy->colliders) {
      const Vector3 point = proxy->collider->ClosestPoint(position);
      const float distance = (point - position).SqrMagnitude();
      if (best < 0.0f || distance < best) {
        best = distance;
        target = point;
      }
    }
  }
  const float distance = Vector3::Distance(target, position);
  if (radius > 0.0f && distance > radius) return;
  // At distance 4 of radius 10 the falloff is 0.6, so a force of 100 pushes with 60. The distance
  // is to the true centre, not the lowered one.
  const float falloff = radius > 0.0f ? 1.0f - distance / radius : 1.0f;
  Vector3 direction = (target - (position - Vector3::Up() * upwardsModifier)).Normalized();
  // Without a usable direction the blast throws the body straight up.
  if (direction.SqrMagnitude() == 0.0f) direction = Vector3::Up();
  AddForceAtPosition(direction * (force * falloff), target, mode);
}

Vector3 Rigidbody::Position() const { return GetTransform().Position(); }

void Rigidbody::SetPosition(const Vector3& position) {
  GetTransform().SetPosition(position);
  // A waiting MovePosition is cancelled, or the next step would carry the body off again; a
  // waiting MoveRotation stays.
  m_hasMovePosition = false;
  if (BulletWorld* world = BulletWorld::Current()) world->BodyTeleported(*this);
}

Quaternion Rigidbody::Rotation() const { return GetTransform().Rotation(); }

void Rigidbody::SetRotation(const Quaternion& rotation) {
  GetTransform().SetRotation(rotation);
  m_hasMoveRotation = false;
  if (BulletWorld* world = BulletWorld::Current()) world->BodyTeleported(*this);
}

void Rigidbody::MovePosition(const Vector3& position) {
  m_movePosition = position;
  m_hasMovePosition = true;
}

void Rigidbody::MoveRotation(const Quaternion& rotation) {
  m_moveRotation = rotation.Normalized();
  m_hasMoveRotation = true;
}

void Rigidbody::OnEnable() {
  if (BulletWorld* world = BulletWorld::Current()) world->AddBody(*this);
}

void Rigidbody::OnDisable() {
  // Targets set before disabling must not move the body once it is enabled again.
  m_hasMovePosition = m_hasMoveRotation = false;
  if (BulletWorld* world = BulletWorld::Current()) world->RemoveBody(*this);
}

void Rigidbody::RegisterType() {
  TypeRegistry::RegisterEnum<e_CollisionDetection>(
      "e_CollisionDetection", {{"Discrete", static_cast<int>(e_CollisionDetection::Discrete)},
                               {"Continuous", static_cast<int>(e_CollisionDetection::Continuous)}});
  TypeRegistry::Register<Rigidbody>("Rigidbody")
      .Base<Component>()
      .Field("mass", &Rigidbody::m_mass)
      .Field("drag", &Rigidbody::m_drag)
      .Field("angularDrag", &Rigidbody::m_angularDrag)
      .Field("useGravity", &Rigidbody::m_useGravity)
      .Field("isKinematic", &Rigidbody::m_isKinematic)
      .Field("collisionDetection", &Rigidbody::m_collisionDetection)
      .Field("maxAngularVelocity", &Rigidbody::m_maxAngularVelocity)
      .Field("velocity", &Rigidbody::m_velocity)
      .Field("angularVelocity", &Rigidbody::m_angularVelocity);
}

}  // namespace engine
