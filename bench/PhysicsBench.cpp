// One physics step of a busy wave: 60 enemy planes (dynamic bodies made of four trigger parts,
// pushed by engine and weave forces) and 400 bullets (small trigger spheres on continuous
// kinematic bodies, moved 70 units a step by their transforms, as the game's bullets are).
// Target: under 1 ms a step on one core (Release). Run: build/<type>/bench/bench_physics
#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

#include "engine/core/Clock.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Layers.h"
#include "engine/core/Random.h"
#include "engine/core/Transform.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Physics.h"
#include "engine/physics/PhysicsSystem.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/SphereCollider.h"

namespace {

using namespace engine;

constexpr float c_Dt = 0.02f;
constexpr float c_BulletSpeed = 3500.0f;

// Counts the bullets that reach any plane (so the run is known to make contacts).
class HitCounter final : public Component {
 public:
  void OnTriggerEnter(Collider&) override { ++s_hits; }
  static inline long s_hits = 0;
};

struct Wave {
  std::vector<Rigidbody*> planes;
  std::vector<Rigidbody*> bullets;
  std::vector<Vector3> directions;
};

GameObject* Plane(int index) {
  GameObject* plane = GameObject::Create("Plane" + std::to_string(index));
  plane->SetLayer(Layers::NameToLayer("Enemy"));
  plane->GetTransform().SetPosition(
      Vector3(Random::Range(-800.0f, 800.0f), Random::Range(0.0f, 400.0f), Random::Range(500.0f, 5000.0f)));
  plane->GetTransform().SetRotation(Quaternion::Euler(0, 180, 0));
  auto* body = plane->AddComponent<Rigidbody>();
  body->SetMass(2.0f);
  body->SetUseGravity(false);
  body->SetDrag(0.5f);
  body->SetVelocity(Vector3(0, 0, -100));
  auto part = [&](const char* name, const Vector3& at, const Vector3& size) {
    GameObject* child = GameObject::Create(name, &plane->GetTransform());
    child->SetLayer(plane->Layer());
    child->GetTransform().SetLocalPosition(at);
    auto* box = child->AddComponent<BoxCollider>();
    box->SetIsTrigger(true);
    box->SetSize(size);
  };
  part("Fuselage", Vector3(0, 0, 0), Vector3(1.2f, 1.2f, 8));
  part("Wings", Vector3(0, 0, 1), Vector3(10, 0.3f, 1.8f));
  part("Tail", Vector3(0, 0.5f, -3.5f), Vector3(3, 1.5f, 1));
  GameObject* engine = GameObject::Create("Engine", &plane->GetTransform());
  engine->SetLayer(plane->Layer());
  engine->GetTransform().SetLocalPosition(Vector3(0, 0, 4));
  auto* sphere = engine->AddComponent<SphereCollider>();
  sphere->SetIsTrigger(true);
  sphere->SetRadius(0.8f);
  plane->AddComponent<HitCounter>();
  return plane;
}

// From the gun at the origin towards a plane, give or take a few units (so some hit).
void Fire(Wave& wave, std::size_t i) {
  const Rigidbody* target =
      wave.planes[static_cast<std::size_t>(Random::Range(0, static_cast<int>(wave.planes.size())))];
  const Vector3 spread(Random::Range(-6.0f, 6.0f), Random::Range(-3.0f, 3.0f), 0.0f);
  wave.directions[i] = (target->Position() + spread).Normalized();
  wave.bullets[i]->SetPosition(wave.directions[i] * Random::Range(0.0f, 2000.0f));
}

void BM_PhysicsStep(benchmark::State& state) {
  EngineOptions options;
  options.headless = true;
  Engine engine(options, std::make_unique<ManualClock>());
  InstallPhysics(engine);
  Physics::IgnoreLayerCollision("Friendly", "Friendly");
  Random::InitState(42);
  Wave wave;
  for (int i = 0; i < 60; ++i) wave.planes.push_back(Plane(i)->GetComponent<Rigidbody>());
  for (int i = 0; i < 400; ++i) {
    GameObject* bullet = GameObject::Create("Bullet");
    bullet->SetLayer(Layers::NameToLayer("Friendly"));
    auto* sphere = bullet->AddComponent<SphereCollider>();
    sphere->SetIsTrigger(true);
    sphere->SetRadius(0.3f);
    auto* body = bullet->AddComponent<Rigidbody>();
    body->SetIsKinematic(true);
    body->SetCollisionDetection(Rigidbody::e_CollisionDetection::Continuous);
    wave.bullets.push_back(body);
    wave.directions.push_back(Vector3::Forward());
    Fire(wave, wave.bullets.size() - 1);
  }
  auto* physics = engine.GetSystem<PhysicsSystem>();
  int step = 0;
  HitCounter::s_hits = 0;
  for (auto _ : state) {
    // What the game does between steps: planes weave under force, bullets fly on.
    for (std::size_t i = 0; i < wave.planes.size(); ++i) {
      // A plane that got past is launched again far out, as the pool would.
      if (wave.planes[i]->Position().z < 100.0f)
        wave.planes[i]->SetPosition(wave.planes[i]->Position() + Vector3(0, 0, 4900));
      const float side = ((step / 50 + static_cast<int>(i)) % 2) ? 1.0f : -1.0f;
      wave.planes[i]->AddRelativeForce(Vector3(side * 300.0f, 0, 200.0f));
      wave.planes[i]->AddRelativeTorque(Vector3(0, 0, side * 2.0f));
    }
    for (std::size_t i = 0; i < wave.bullets.size(); ++i) {
      Transform& t = wave.bullets[i]->GetTransform();
      const Vector3 next = t.Position() + wave.directions[i] * (c_BulletSpeed * c_Dt);
      if (next.z > 5000.0f || next.z < 0.0f) {
        Fire(wave, i);
      } else {
        t.SetPosition(next);
      }
    }
    physics->FixedStep(c_Dt);
    ++step;
  }
  state.counters["hits/step"] = benchmark::Counter(static_cast<double>(HitCounter::s_hits) / step);
}
BENCHMARK(BM_PhysicsStep)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
