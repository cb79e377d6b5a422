// Rigidbody: puts its object under physics. Dynamic bodies move by velocity, forces, gravity and
// contacts; kinematic ones follow their transform (or MovePosition) and push dynamic ones away.
// The colliders on the object and below it (down to another Rigidbody) form its shape.
//
// One fixed step (dt seconds) of a dynamic body, in this order:
//   v += (force / mass + acceleration + gravity) · dt + impulse / mass + velocity change
//   v  = v / (1 + drag · dt)                    (the game's tuning assumes this drag model)
//   then contacts, then position += v · dt.  Angular velocity likewise, with the inertia tensor.
// Forces given between steps are applied in exactly the next fixed step, then cleared.
//
// Contents: settings · velocity · forces · pose · engine hooks.
#pragma once

#include "engine/core/Component.h"
#include "engine/math/Quaternion.h"
#include "engine/math/Vector3.h"

namespace engine {

struct BodyProxy;

// How AddForce and AddTorque read their vector.
enum class ForceMode {
  Force,           // newtons (mass · units/s²), applied over one fixed step
  Acceleration,    // units/s², over one fixed step, whatever the mass
  Impulse,         // mass · units/s, at once
  VelocityChange,  // units/s, at once, whatever the mass
};

class Rigidbody final : public Component {
 public:
  enum class e_CollisionDetection {
    Discrete,    // overlaps are tested where the body is at each step
    Continuous,  // the path since the last step is swept too: nothing thin is passed through
  };

  Rigidbody();
  ~Rigidbody() override;

  // --- Settings ---------------------------------------------------------------------------
  float Mass() const { return m_mass; }  // kg; at least 1e-7
  void SetMass(float mass);
  float Drag() const { return m_drag; }  // 1/s, see the step above
  void SetDrag(float drag) { m_drag = drag < 0.0f ? 0.0f : drag; }
  float AngularDrag() const { return m_angularDrag; }  // 1/s
  void SetAngularDrag(float drag) { m_angularDrag = drag < 0.0f ? 0.0f : drag; }
  bool UseGravity() const { return m_useGravity; }
  void SetUseGravity(bool use) { m_useGravity = use; }
  // Switching keeps the pose; the velocity is zeroed either way.
  bool IsKinematic() const { return m_isKinematic; }
  void SetIsKinematic(bool kinematic);
  e_CollisionDetection CollisionDetection() const { return m_collisionDetection; }
  void SetCollisionDetection(e_CollisionDetection mode);
  // Radians per second; the angular velocity is clamped to it every step.
  float MaxAngularVelocity() const { return m_maxAngularVelocity; }
  void SetMaxAngularVelocity(float radiansPerSecond) { m_maxAngularVelocity = radiansPerSecond; }
  // Diagonal of the inertia tensor in the body's axes (kg · units²), from the boxes around its
  // colliders (triggers included); a unit-diameter ball when it has none.
  Vector3 InertiaTensor() const;

  // --- Velocity (world space) ---------------------------------------------------------------
  const Vector3& Velocity() const { return m_velocity; }  // units/s
  void SetVelocity(const Vector3& velocity) { m_velocity = velocity; }
  const Vector3& AngularVelocity() const { return m_angularVelocity; }  // radians/s
  void SetAngularVelocity(const Vector3& radiansPerSecond) { m_angularVelocity = radiansPerSecond; }
  // Velocity of a world point moving with the body.
  Vector3 GetPointVelocity(const Vector3& worldPoint) const;

  // --- Forces -------------------------------------------------------------------------------
  void AddForce(const Vector3& force, ForceMode mode = ForceMode::Force);
  void AddRelativeForce(const Vector3& localForce, ForceMode mode = ForceMode::Force);
  void AddTorque(const Vector3& torque, ForceMode mode = ForceMode::Force);
  void AddRelativeTorque(const Vector3& localTorque, ForceMode mode = ForceMode::Force);
  // A force at a world point: the force, and the torque it makes about the body's origin.
  void AddForceAtPosition(const Vector3& force, const Vector3& position, ForceMode mode = ForceMode::Force);
  // A blast at `position`: pushes from there through the point of the body's colliders nearest
  // to it (the body's position when it has none), at full force at the centre falling linearly
  // to nothing at `radius` (radius 0: full force at any distance). `upwardsModifier` lowers the
  // apparent centre by that many units, so bodies are thrown upwards too.
  void AddExplosionForce(float force, const Vector3& position, float radius, float upwardsModifier = 0.0f,
                         ForceMode mode = ForceMode::Force);

  // --- Pose ---------------------------------------------------------------------------------
  // The body follows its transform: moving the transform moves the body (a teleport, or for a
  // continuous body a sweep along the way). These act on the transform too.
  Vector3 Position() const;
  void SetPosition(const Vector3& position);  // a teleport: no sweep from the old place
  Quaternion Rotation() const;
  void SetRotation(const Quaternion& rotation);
  // Moves the body there in the next fixed step; a kinematic body pushes what is in the way.
  void MovePosition(const Vector3& position);
  void MoveRotation(const Quaternion& rotation);

  // --- Engine hooks -------------------------------------------------------------------------
  void OnEnable() override;
  void OnDisable() override;

  static void RegisterType();

 private:
  friend class BulletWorld;

  float m_mass = 1.0f;
  float m_drag = 0.0f;
  float m_angularDrag = 0.05f;
  bool m_useGravity = true;
  bool m_isKinematic = false;
  e_CollisionDetection m_collisionDetection = e_CollisionDetection::Discrete;
  float m_maxAngularVelocity = 7.0f;

  Vector3 m_velocity;
  Vector3 m_angularVelocity;

  // What the next fixed step applies (world space), by kind.
  Vector3 m_force, m_acceleration, m_impulse, m_velocityChange;
  Vector3 m_torque, m_angularAcceleration, m_angularImpulse, m_angularVelocityChange;
  bool m_hasMovePosition = false;
  bool m_hasMoveRotation = false;
  Vector3 m_movePosition;
  Quaternion m_moveRotation;

  BodyProxy* m_proxy = nullptr;  // owned by the physics world while the body takes part
};

}  // namespace engine
