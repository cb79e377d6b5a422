// PhysicsSystem: the physics module's place in the frame. Each fixed step it brings moved
// transforms into the world, steps Bullet, writes poses back and then calls the trigger and
// collision hooks of the components involved.
//
//   engine::InstallPhysics(engine);   // once, after making the engine (the app does this)
#pragma once

#include <memory>

#include "engine/core/Engine.h"

namespace engine {

class BulletWorld;

class PhysicsSystem final : public EngineSystem {
 public:
  PhysicsSystem();
  ~PhysicsSystem() override;

  const char* SystemName() const override { return "Physics"; }
  void FixedStep(float dt) override;
  void Shutdown() override;

 private:
  std::unique_ptr<BulletWorld> m_world;
};

// Registers the physics component types and their data-file fields (Rigidbody, BoxCollider,
// SphereCollider). Idempotent.
void RegisterPhysicsTypes();

// Registers the types, resets the physics settings to their defaults and adds a PhysicsSystem
// to `engine`; colliders and bodies already in loaded scenes join it. Once per engine.
void InstallPhysics(Engine& engine);

}  // namespace engine
