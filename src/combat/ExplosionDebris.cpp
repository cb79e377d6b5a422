/*
 * Runs one piece of debris from pool to pool. OnSpawned undoes what the last landing left behind
 * and draws new random values, then FixedUpdate pulls the piece down while Update spins it, ages
 * it and watches for the floor. ImpactGround sets m_impacted, which stops both updates, and leaves
 * the movement to the Offset. The parts looked up in Awake may be missing, so each use tests for
 * them.
 */
#include "combat/ExplosionDebris.h"

#include "combat/FXManager.h"
#include "combat/SmokeGenerator.h"
#include "engine/core/GameObject.h"
#include "engine/core/Random.h"
#include "engine/core/Reflection.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshFilter.h"
#include "foundation/World.h"
#include "scenery/Offset.h"

using namespace engine;

namespace {
constexpr const char* c_WaterTag = "Water";
constexpr float c_flightSmokeFade = 15.0f;  // seconds: the trail thins over the whole flight
constexpr float c_landedSmokeFade = 5.0f;
}  // namespace

void ExplosionDebris::Awake() {
  m_rigidBody.Reset(GetComponent<Rigidbody>());
  m_offset.Reset(GetComponent<Offset>());
  if (Transform* smoke = GetTransform().Find("Smoke"))
    m_smoke.Reset(smoke->GetGameObject().GetComponent<SmokeGenerator>());
}

void ExplosionDebris::OnSpawned() {
  m_age = 0.0f;
  m_impacted = false;
  // A reused piece still has the ground speed from its last landing on its offset and smoke; left
  // there, it would drift in flight.
  if (Offset* offset = m_offset.Get()) offset->m_offsetSpeed = Vector3::Zero();
  if (SmokeGenerator* smoke = m_smoke.Get()) smoke->SetZOffsetSpeed(0.0f);
  m_rotation = Vector3(static_cast<float>(Random::Range(-270, 270)), static_cast<float>(Random::Range(-270, 270)),
                       static_cast<float>(Random::Range(-270, 270)));
  const float scale = Random::Range(m_scale.x, m_scale.y);
  GetTransform().SetLocalScale(Vector3(scale, scale, scale));
  if (Rigidbody* body = m_rigidBody.Get()) {
    // The explosion pushes the piece right after the spawn call, so mass, motion and the kinematic
    // flag set by a landing must be settled here.
    body->SetMass(Random::Range(m_mass.x, m_mass.y));
    body->SetIsKinematic(false);
    body->SetVelocity(Vector3::Zero());
    body->SetAngularVelocity(Vector3::Zero());
  }
  if (!m_debrishMesh.empty()) {
    const auto& pick =
        m_debrishMesh[static_cast<std::size_t>(Random::Range(0, static_cast<int>(m_debrishMesh.size())))];
    MeshFilter* filter = GetComponent<MeshFilter>();
    // A pick without a loaded mesh leaves the current shape in place.
    if (filter && pick.Shared()) filter->SetSharedMesh(pick.Shared());
  }
  if (SmokeGenerator* smoke = m_smoke.Get()) smoke->Fade(c_flightSmokeFade);
}

void ExplosionDebris::FixedUpdate() {
  if (m_impacted) return;
  if (Rigidbody* body = m_rigidBody.Get()) body->AddForce(Vector3(0.0f, -c_extraGravity, 0.0f));
}

void ExplosionDebris::Update() {
  if (m_impacted) return;
  const float dt = Time::DeltaTime();
  GetTransform().Rotate(m_rotation * dt);
  m_age += dt;
  // Counts flight time only: a piece landing at 14 s stops ageing and goes back at about 19 s.
  if (m_age > Lifetime) {
    FXManager::Despawn(&GetTransform());
    return;
  }
  if (GetTransform().Position().y <= World::Floor()) ImpactGround();
}

void ExplosionDebris::ImpactGround() {
  // Set first, so the landing runs once although the piece stays out for seconds more.
  m_impacted = true;
  Transform& transform = GetTransform();
  if (World::GetSurfaceTag(transform.Position()) == c_WaterTag) {
    FXManager::AddFXAtPosition(FXManager::FxType::WaterSplash, transform.Position());
  }
  transform.SetLocalScale(Vector3(c_landedScale, c_landedScale, c_landedScale));
  if (Rigidbody* body = m_rigidBody.Get()) {
    body->SetVelocity(Vector3::Zero());
    body->SetAngularVelocity(Vector3::Zero());
    body->SetIsKinematic(true);
  }
  const float ground = World::GroundSpeed();
  if (Offset* offset = m_offset.Get()) offset->m_offsetSpeed = Vector3(0.0f, 0.0f, ground);
  if (SmokeGenerator* smoke = m_smoke.Get()) {
    smoke->SetZOffsetSpeed(ground);
    // Lasts as long as c_landedLifetime, so the trail thins out until the piece is returned.
    smoke->Fade(c_landedSmokeFade);
  }
  FXManager::Despawn(&transform, c_landedLifetime);
}

void ExplosionDebris::RegisterType() {
  TypeRegistry::Register<ExplosionDebris>("ExplosionDebris")
      .Base<Component>()
      .Field("m_debrishMesh", &ExplosionDebris::m_debrishMesh)
      .Field("m_scale", &ExplosionDebris::m_scale)
      .Field("m_mass", &ExplosionDebris::m_mass)
      .Field("m_rotation", &ExplosionDebris::m_rotation);
}
