// The plane templates "Planes/<model>": each loads its object tree — class component, rigid
// body and body trigger, its model, engines with triggers and sounds, spinning propellers, the
// aim-assist marker — and names no resource that is not there.
#include <gtest/gtest.h>

#include <string>
#include <typeindex>
#include <vector>

#include "PlaneModelTestSupport.h"
#include "combat/Propellor.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/GameObject.h"
#include "engine/core/Layers.h"
#include "engine/core/Reflection.h"
#include "engine/core/Resources.h"
#include "engine/core/Template.h"
#include "engine/core/Transform.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/SphereCollider.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/MeshRenderer.h"
#include "support/HeadlessEngine.h"

using namespace engine;
using test::PlaneCase;

namespace {

// Compares the exact dynamic type, so a component of a class derived from the named one does not
// count. An unregistered name also gives false, which is why callers ask TypeRegistry::Find first
// and skip the check instead of failing.
bool HasComponentOfType(const GameObject& object, std::string_view typeName) {
  const TypeInfo* info = TypeRegistry::Find(typeName);
  if (!info) return false;
  for (const auto& component : object.Components()) {
    if (std::type_index(typeid(*component)) == info->type) return true;
  }
  return false;
}

// Looks at direct children only, in child order. The exclusion is a whole-name match: with prefix
// "Engine" and exclude "EngineSound", a child "EngineSound" is dropped while any other name
// starting with "Engine" is kept.
std::vector<Transform*> ChildrenNamed(const Transform& root, std::string_view prefix, std::string_view exclude = {}) {
  std::vector<Transform*> out;
  for (int i = 0; i < root.ChildCount(); ++i) {
    Transform* child = root.GetChild(i);
    const std::string& name = child->GetGameObject().Name();
    // Searching backwards from position 0 can match only at the start of the name, so this is a
    // prefix test.
    if (name.rfind(prefix, 0) == 0 && (exclude.empty() || name != exclude)) out.push_back(child);
  }
  return out;
}

// Takes null so that the result of Find can be passed straight in: a missing child, a missing
// filter and an empty filter all come back as null. The pointer is borrowed and does not keep the
// mesh alive.
const Mesh* MeshOn(const Transform* object) {
  if (!object) return nullptr;
  const auto* filter = object->GetGameObject().GetComponent<MeshFilter>();
  return filter ? filter->SharedMesh().get() : nullptr;
}

class PlaneTemplateTest : public test::PlaneAssetsTest, public ::testing::WithParamInterface<PlaneCase> {
 protected:
  // Gives null when the template does not load. The plane is placed 3000 units along z and turned
  // half round, so its forward axis points down -z, back toward the origin.
  GameObject* Load(const PlaneCase& plane) {
    m_template = Resources::Load<Template>(std::string("Planes/") + plane.name);
    if (!m_template) return nullptr;
    return m_template->Instantiate(Vector3(0, 0, 3000), Quaternion::Euler(0, 180, 0));
  }
  // Kept beyond Load because the test body reads the template's JSON through RootNode.
  std::shared_ptr<Template> m_template;
};

TEST_P(PlaneTemplateTest, LoadsTheObjectTreeTheGameLooksUp) {
  const PlaneCase& plane = GetParam();
  // Has to exist before Load runs, since it gathers the warnings logged while the template loads;
  // the last loop reads them.
  test::LogCapture missing(LogType::Warning);
  GameObject* root = Load(plane);
  ASSERT_NE(root, nullptr) << plane.name;
  const Transform& t = root->GetTransform();
  EXPECT_EQ(root->Name(), plane.name);
  EXPECT_EQ(root->Layer(), Layers::NameToLayer("Enemy"));

  // The class component with the model's name; bombers and the static target shrink furthest.
  const JsonValue& component = m_template->RootNode()["components"][0];
  // Read from the template's JSON, not the live object, so these fields are checked even where the
  // component's type is not registered.
  EXPECT_EQ(component["type"].AsString(), plane.component);
  EXPECT_EQ(component["m_prefabName"].AsString(), plane.name);
  const bool far = std::string(plane.component) == "EnemyBomber" || std::string(plane.component) == "EnemyJu390";
  EXPECT_FLOAT_EQ(component["m_farScale"].AsFloat(), far ? 0.1f : 0.25f);
  if (TypeRegistry::Find(plane.component)) {
    EXPECT_TRUE(HasComponentOfType(*root, plane.component)) << plane.name;
  }

  // Physics: a rigid body and one trigger round the whole plane.
  const auto* body = root->GetComponent<Rigidbody>();
  ASSERT_NE(body, nullptr) << plane.name;
  EXPECT_GT(body->Mass(), 0.0f);
  const auto* trigger = root->GetComponent<BoxCollider>();
  ASSERT_NE(trigger, nullptr) << plane.name;
  EXPECT_TRUE(trigger->IsTrigger());

  // The model: the rocket's turns inside "Spin".
  const Transform* model = t.Find(std::string(plane.component) == "V2" ? "Spin/Body" : "Body");
  const Mesh* mesh = MeshOn(model);
  // A mesh that is not null also proves that model is not null, so model can be dereferenced
  // below.
  ASSERT_NE(mesh, nullptr) << plane.name << " has no model";
  EXPECT_GT(mesh->VertexCount(), 0);
  EXPECT_NE(model->GetGameObject().GetComponent<MeshRenderer>(), nullptr);

  // Engines: each with its trigger (the static target's parts take its hits instead) and the
  // three engine sounds.
  const auto engines = ChildrenNamed(t, "Engine", "EngineSound");
  // "EngineSound" is left out because it shares the prefix without being an engine; counting it
  // would put the V2 one over its expected number.
  EXPECT_EQ(static_cast<int>(engines.size()), plane.engines) << plane.name;
  for (const Transform* engine : engines) {
    const std::string& name = engine->GetGameObject().Name();
    if (TypeRegistry::Find("Engine")) {
      EXPECT_TRUE(HasComponentOfType(engine->GetGameObject(), "Engine")) << name;
    }
    const auto* sphere = engine->GetGameObject().GetComponent<SphereCollider>();
    if (std::string(plane.component) != "EnemyJu390") {
      ASSERT_NE(sphere, nullptr) << plane.name << "/" << name;
      EXPECT_TRUE(sphere->IsTrigger());
      EXPECT_EQ(engine->GetGameObject().Layer(), Layers::NameToLayer("Enemy"));
    }
    for (const char* sound : {"Sound", "SoundDamaged", "SoundFlyby"}) {
      const Transform* source = engine->Find(sound);
      ASSERT_NE(source, nullptr) << plane.name << "/" << name << "/" << sound;
      const auto* audio = source->GetGameObject().GetComponent<AudioSource>();
      ASSERT_NE(audio, nullptr) << plane.name << "/" << name << "/" << sound;
      EXPECT_TRUE(audio->Clip()) << plane.name << "/" << name << "/" << sound << " has no clip";
    }
  }

  // Propellers: a disc that spins, with its blades.
  const auto propellers = ChildrenNamed(t, "Propeller");
  EXPECT_EQ(static_cast<int>(propellers.size()), plane.propellers) << plane.name;
  for (const Transform* prop : propellers) {
    const auto* propellor = prop->GetGameObject().GetComponent<Propellor>();
    ASSERT_NE(propellor, nullptr) << prop->GetGameObject().Name();
    EXPECT_TRUE(propellor->m_blades) << prop->GetGameObject().Name() << " has no blades to show";
    EXPECT_NE(MeshOn(prop), nullptr);
    // A propeller without a "Blades" child fails here without a crash, as MeshOn turns the null
    // into null.
    EXPECT_NE(MeshOn(prop->Find("Blades")), nullptr);
    // The disc's shaft (its y) runs along the plane's nose.
    EXPECT_GT(Vector3::Dot(prop->Up(), t.Forward()), 0.99f) << prop->GetGameObject().Name();
  }

  // The aim-assist lead marker.
  ASSERT_NE(t.Find("AimAssist"), nullptr) << plane.name;
  ASSERT_NE(t.Find("AimAssist/Target"), nullptr) << plane.name;
  const Transform* marker = t.Find("AimAssist/Target/Poster/Marker");
  ASSERT_NE(marker, nullptr) << plane.name;
  EXPECT_NE(marker->GetGameObject().GetComponent<MeshRenderer>(), nullptr);

  // This sound hangs directly on the root, not under an engine, so the engine loop above does not
  // cover it.
  if (std::string(plane.component) == "V2") {
    EXPECT_NE(t.Find("EngineSound"), nullptr);
  }

  // Every mesh, material and sound the template names is there.
  for (const std::string& message : missing.Messages()) {
    // Only messages with this wording fail the test; other captured warnings are let through. The
    // text has to stay in step with what the resource loader logs.
    EXPECT_EQ(message.find("Resources: nothing at"), std::string::npos) << plane.name << ": " << message;
  }
}

// Runs the test once per entry of c_Planes, so a new plane is covered by adding its name,
// component and its engine and propeller counts there.
INSTANTIATE_TEST_SUITE_P(EveryModel, PlaneTemplateTest, ::testing::ValuesIn(test::c_Planes), test::CaseName);

}  // namespace
