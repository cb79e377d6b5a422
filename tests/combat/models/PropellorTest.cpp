// The propeller: a flickering, turning disc while it spins; told "Destroy" (or unpowered) it
// winds down over its transition time, the disc fading out as the blades fade in and slow.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>

#include "PlaneModelTestSupport.h"
#include "combat/Propellor.h"
#include "engine/core/GameObject.h"
#include "engine/core/Template.h"
#include "engine/core/Transform.h"
#include "engine/math/Quaternion.h"
#include "engine/render/Material.h"
#include "engine/render/Renderer.h"

using namespace engine;

namespace {

// A disc with blades, as the plane templates carry it; blades run from 100 to 1000 degrees per
// second during a change of state.
constexpr const char* c_Propeller = R"({ "root": {
  "name": "Propeller",
  "components": [
    { "type": "MeshFilter", "mesh": "Builtin/Quad" },
    { "type": "MeshRenderer", "materials": ["Materials/Planes/PropDisc"] },
    { "type": "Propellor", "m_blades": "Blades", "m_minRotationRate": 100, "m_maxRotationRate": 1000 } ],
  "children": [ { "name": "Blades", "components": [
    { "type": "MeshFilter", "mesh": "Builtin/Quad" },
    { "type": "MeshRenderer", "materials": ["Materials/Planes/PropBlades"] } ] } ] } })";

constexpr const char* c_DiscOnly = R"({ "root": {
  "name": "Propeller",
  "components": [
    { "type": "MeshFilter", "mesh": "Builtin/Quad" },
    { "type": "MeshRenderer", "materials": ["Materials/Planes/PropDisc"] },
    { "type": "Propellor" } ] } })";

class PropellorTest : public test::PlaneAssetsTest {
 protected:
  Propellor* Make(const char* text) {
    m_template = Template::FromText("Test/Propeller", "Test/Propeller.json", text);
    GameObject* object = m_template ? m_template->Instantiate() : nullptr;
    return object ? object->GetComponent<Propellor>() : nullptr;
  }
  static float DiscAlpha(const Propellor& p) { return p.m_material->MainColor().a; }
  static float BladesAlpha(const Propellor& p) { return p.m_materialStopped->MainColor().a; }
  // Steps whole seconds at the fixed 50 frames a second.
  void Seconds(float seconds) { Step(static_cast<int>(std::lround(seconds * 50.0f))); }

  std::shared_ptr<Template> m_template;
};

TEST_F(PropellorTest, SpinningDiscFlickersAndTurnsWhileTheBladesStayHidden) {
  Propellor* prop = Make(c_Propeller);
  ASSERT_NE(prop, nullptr);
  Step();
  ASSERT_TRUE(prop->m_material && prop->m_materialStopped);
  EXPECT_FLOAT_EQ(BladesAlpha(*prop), 0.0f);
  const float first = DiscAlpha(*prop);
  Step();
  const float second = DiscAlpha(*prop);
  EXPECT_FLOAT_EQ(std::max(first, second), 1.0f);
  EXPECT_FLOAT_EQ(std::min(first, second), 0.5f);

  // 120 degrees a second about the disc's -y; the blades keep still.
  const Quaternion disc = prop->GetTransform().LocalRotation();
  const Quaternion blades = prop->m_blades->LocalRotation();
  Seconds(0.5f);
  const Quaternion turned = Quaternion::AngleAxis(60.0f, Vector3(0, -1, 0));
  EXPECT_GT(Quaternion::Dot(prop->GetTransform().LocalRotation(), disc * turned), 0.9999f);
  EXPECT_GT(std::fabs(Quaternion::Dot(prop->m_blades->LocalRotation(), blades)), 0.9999f);
}

TEST_F(PropellorTest, DestroyWindsItDownOverFiveSeconds) {
  Propellor* prop = Make(c_Propeller);
  ASSERT_NE(prop, nullptr);
  Step();
  prop->GetGameObject().SendMessage("Destroy");
  Seconds(2.5f);
  // Half way the smooth step is at one half: the blades half shown, turning at the middle rate.
  EXPECT_NEAR(prop->m_spinValue, 0.5f, 0.02f);
  EXPECT_NEAR(BladesAlpha(*prop), 0.5f, 0.02f);
  EXPECT_NEAR(prop->m_rotationRate, 550.0f, 20.0f);
  const Quaternion blades = prop->m_blades->LocalRotation();
  Step();
  EXPECT_LT(std::fabs(Quaternion::Dot(prop->m_blades->LocalRotation(), blades)), 0.99999f) << "the blades turn";

  Seconds(2.6f);
  EXPECT_FLOAT_EQ(prop->m_spinValue, 0.0f);
  EXPECT_FLOAT_EQ(BladesAlpha(*prop), 1.0f);
  EXPECT_FLOAT_EQ(prop->m_rotationRate, 100.0f);
  EXPECT_FLOAT_EQ(DiscAlpha(*prop), 0.0f) << "a stopped propeller leaves no ghost of its disc";
}

TEST_F(PropellorTest, PowerOffStopsItAndPowerOnSpinsItUpAgain) {
  Propellor* prop = Make(c_Propeller);
  ASSERT_NE(prop, nullptr);
  prop->m_powered = false;
  Seconds(5.2f);
  EXPECT_FLOAT_EQ(prop->m_spinValue, 0.0f);
  prop->m_powered = true;
  Seconds(1.0f);
  EXPECT_GT(prop->m_spinValue, 0.0f);
  EXPECT_LT(prop->m_spinValue, 0.2f);
  Seconds(4.2f);
  EXPECT_FLOAT_EQ(prop->m_spinValue, 1.0f);
  EXPECT_FLOAT_EQ(BladesAlpha(*prop), 0.0f);
  EXPECT_FLOAT_EQ(prop->m_rotationRate, 1000.0f);
}

TEST_F(PropellorTest, WithoutBladesItNeverChangesState) {
  Propellor* prop = Make(c_DiscOnly);
  ASSERT_NE(prop, nullptr);
  prop->GetGameObject().SendMessage("Destroy");
  Seconds(6.0f);
  EXPECT_FLOAT_EQ(prop->m_spinValue, 1.0f);
  EXPECT_GT(DiscAlpha(*prop), 0.0f);
}

TEST_F(PropellorTest, TakenFromThePoolItSpinsAtFullSpeedAgain) {
  Propellor* prop = Make(c_Propeller);
  ASSERT_NE(prop, nullptr);
  prop->Destroy();
  Seconds(5.2f);
  prop->OnSpawned();
  EXPECT_FLOAT_EQ(prop->m_spinValue, 1.0f);
  EXPECT_FLOAT_EQ(BladesAlpha(*prop), 0.0f);
  Step();
  EXPECT_GE(DiscAlpha(*prop), 0.5f);
}

}  // namespace
