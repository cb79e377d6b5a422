/*
 * Owns the Bullet world from construction until Shutdown and advances it on each fixed step.
 * Installing registers the component types and resets the settings before the world is made, then
 * takes in objects that already exist.
 */
#include "engine/physics/PhysicsSystem.h"

#include "engine/core/Reflection.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/BulletWorld.h"
#include "engine/physics/Physics.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/SphereCollider.h"

namespace engine {

PhysicsSystem::PhysicsSystem() : m_world(std::make_unique<BulletWorld>()) {}

PhysicsSystem::~PhysicsSystem() = default;

void PhysicsSystem::FixedStep(float dt) {
  // The world is null once Shutdown has run.
  if (m_world) m_world->Step(dt);
}

void PhysicsSystem::Shutdown() {
  // Before the scenes go: the components' OnDisable then finds no world to call into.
  m_world.reset();
}

void RegisterPhysicsTypes() {
  Collider::RegisterType();
  BoxCollider::RegisterType();
  SphereCollider::RegisterType();
  Rigidbody::RegisterType();
}

void InstallPhysics(Engine& engine) {
  RegisterPhysicsTypes();
  Physics::ResetSettings();
  auto system = std::make_unique<PhysicsSystem>();
  engine.AddSystem(std::move(system));
  // Colliders enabled before this point found no world in OnEnable, so they join here.
  if (BulletWorld* world = BulletWorld::Current()) world->AdoptLoadedObjects();
}

}  // namespace engine
