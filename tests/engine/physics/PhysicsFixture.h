// A headless engine with physics installed, and small helpers to build bodies and colliders.
#pragma once

#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Collision.h"
#include "engine/physics/Physics.h"
#include "engine/physics/PhysicsSystem.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/SphereCollider.h"
#include "support/HeadlessEngine.h"

namespace test {

// The base class is constructed first, so the engine already exists when the constructor installs
// physics into it, and a test body can use queries and bodies from its first line.
class PhysicsTest : public HeadlessEngineTest {
 protected:
  PhysicsTest() { engine::InstallPhysics(GetEngine()); }

  // The position is set after parenting and is a world position: a child made at (0, 0, 13) under
  // a parent at z = 10 stands at z = 13, not 23.
  static engine::GameObject* Make(const std::string& name, const engine::Vector3& position,
                                  engine::Transform* parent = nullptr) {
    engine::GameObject* object = engine::GameObject::Create(name, parent);
    object->GetTransform().SetPosition(position);
    return object;
  }
  // `size` is the full edge length before the object's scale, unlike the half extents that box
  // queries take.
  static engine::BoxCollider* AddBox(engine::GameObject* object, const engine::Vector3& size, bool trigger = false) {
    auto* box = object->AddComponent<engine::BoxCollider>();
    box->SetSize(size);
    box->SetIsTrigger(trigger);
    return box;
  }
  static engine::SphereCollider* AddSphere(engine::GameObject* object, float radius, bool trigger = false) {
    auto* sphere = object->AddComponent<engine::SphereCollider>();
    sphere->SetRadius(radius);
    sphere->SetIsTrigger(trigger);
    return sphere;
  }
  // A body that floats: no gravity, no drag.
  static engine::Rigidbody* AddBody(engine::GameObject* object, float mass = 1.0f) {
    auto* body = object->AddComponent<engine::Rigidbody>();
    body->SetMass(mass);
    body->SetUseGravity(false);
    // Linear drag is not touched here and keeps the component's default.
    body->SetAngularDrag(0.0f);
    return body;
  }
};

// Writes every contact hook it hears into a shared log: "<object> Enter <other>".
class ContactLog final : public engine::Component {
 public:
  void OnTriggerEnter(engine::Collider& other) override { Write("Enter", other); }
  void OnTriggerStay(engine::Collider& other) override { Write("Stay", other); }
  void OnTriggerExit(engine::Collider& other) override { Write("Exit", other); }
  void OnCollisionEnter(const engine::Collision& collision) override {
    Write("CollisionEnter", *collision.collider);
    // Kept by value so that a test can look at the contact after the step has ended; a later enter
    // overwrites it.
    lastCollision = collision;
  }
  void OnCollisionExit(const engine::Collision& collision) override { Write("CollisionExit", *collision.collider); }

  // Counts the lines that start with this object's name and `kind`, since several objects may
  // share one log. The closing space makes the match exact, and "Enter" does not count
  // "CollisionEnter". `log` must be set here, whereas Write skips its work without one.
  int Count(const std::string& kind) const {
    int n = 0;
    for (const auto& line : *log) {
      if (line.rfind(GetGameObject().Name() + " " + kind + " ", 0) == 0) ++n;
    }
    return n;
  }

  // Not owned: the vector belongs to the test and must outlive the callbacks.
  std::vector<std::string>* log = nullptr;
  engine::Collision lastCollision;

 private:
  void Write(const char* kind, engine::Collider& other) {
    if (log) log->push_back(GetGameObject().Name() + " " + kind + " " + other.GetGameObject().Name());
  }
};

}  // namespace test
