// ExplosionDebris: one piece thrown by an explosion — a tumbling chunk on a rigid body with a
// random shape, size, mass and spin and a smoke trail. It falls under extra gravity, splashes on
// water, lies still and drifts with the ground once it reaches the floor, and is returned 5 s
// after landing or 15 s after it was thrown, whichever comes first.
#pragma once

#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/Resources.h"
#include "engine/math/Vector2.h"
#include "engine/math/Vector3.h"

class Offset;
class SmokeGenerator;

namespace engine {
class Mesh;
class Rigidbody;
}  // namespace engine

class ExplosionDebris : public engine::Component {
 public:
  static constexpr float Lifetime = 15.0f;         // seconds: the longest flight
  static constexpr float c_extraGravity = 100.0f;  // downward force on top of the engine's gravity
  static constexpr float c_landedLifetime = 5.0f;  // seconds a landed piece stays
  static constexpr float c_landedScale = 0.01f;

  // The landing: a splash on water, the piece shrunk, still and drifting with the ground, and
  // returned 5 s later.
  void ImpactGround();
  bool Impacted() const { return m_impacted; }

  void Awake() override;
  void OnSpawned() override;
  void FixedUpdate() override;
  void Update() override;
  static void RegisterType();

  std::vector<engine::ResourceRef<engine::Mesh>> m_debrishMesh;  // scene: the shapes a piece may take
  engine::Vector2 m_scale{2.0f, 5.0f};                           // range of the uniform scale
  engine::Vector2 m_mass{0.75f, 3.0f};                           // range of the body's mass
  engine::Vector3 m_rotation;                                    // spin, degrees per second per axis
  engine::Ref<engine::Rigidbody> m_rigidBody;
  float m_age = 0.0f;  // seconds since taken from the pool
  engine::Ref<SmokeGenerator> m_smoke;
  engine::Ref<Offset> m_offset;
  bool m_impacted = false;
};
