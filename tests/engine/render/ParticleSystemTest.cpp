#include <gtest/gtest.h>

#include "RenderTestSupport.h"
#include "engine/render/ParticleSystem.h"
#include "support/MathExpect.h"

using namespace engine;

namespace {

class ParticleSystemTest : public test::RenderTest {
 protected:
  // A one-shot burst: `count` particles at once, living `lifetime` seconds.
  static ParticleSystem* Burst(const char* name, int count, float lifetime, Transform* parent = nullptr) {
    GameObject* object = GameObject::Create(name, parent);
    auto* ps = object->AddComponent<ParticleSystem>();
    ps->Stop(false, ParticleSystem::e_StopBehavior::StopEmittingAndClear);
    auto& main = ps->Main();
    main.duration = 1.0f;
    main.looping = false;
    main.startLifetime = Vector2(lifetime, lifetime);
    ps->Emission().rateOverTime = 0.0f;
    ps->Emission().bursts = {{0.0f, count}};
    return ps;
  }
};

TEST_F(ParticleSystemTest, ABurstLivesItsLifetimeAndThenTheSystemIsDead) {
  ParticleSystem* ps = Burst("Sparks", 30, 0.5f);
  ps->Play();
  Step();
  EXPECT_EQ(ps->ParticleCount(), 30);
  EXPECT_TRUE(ps->IsAlive());
  Step(23);  // 0.48 s
  EXPECT_EQ(ps->ParticleCount(), 30);
  Step(2);
  EXPECT_EQ(ps->ParticleCount(), 0);
  // The emission cycle (1 s) is not over yet, so it is still alive until it is.
  EXPECT_TRUE(ps->IsAlive());
  Step(25);
  EXPECT_FALSE(ps->IsAlive());
  EXPECT_FALSE(ps->IsPlaying());
}

TEST_F(ParticleSystemTest, IsAliveCountsChildrenAndStopReachesThem) {
  ParticleSystem* parent = Burst("Explosion", 5, 0.1f);
  ParticleSystem* smoke = Burst("Smoke", 5, 2.0f, &parent->GetTransform());
  parent->Main().duration = 0.1f;
  smoke->Main().duration = 0.1f;
  parent->Play();
  EXPECT_TRUE(smoke->IsPlaying()) << "Play reaches the children";
  Step(10);
  EXPECT_FALSE(parent->IsAlive(false));
  EXPECT_TRUE(parent->IsAlive()) << "its smoke still lives";
  parent->Stop(true, ParticleSystem::e_StopBehavior::StopEmittingAndClear);
  EXPECT_FALSE(parent->IsAlive());
}

TEST_F(ParticleSystemTest, RateEmissionFollowsTimeAndTheEmissionSwitch) {
  GameObject* object = GameObject::Create("Exhaust");
  auto* ps = object->AddComponent<ParticleSystem>();
  ps->Main().startLifetime = Vector2(100, 100);
  ps->Emission().rateOverTime = 10.0f;
  ASSERT_TRUE(ps->IsPlaying()) << "plays on awake";
  Step(50);  // 1 s
  EXPECT_NEAR(ps->ParticleCount(), 10, 1);
  ps->Emission().enabled = false;
  Step(50);
  EXPECT_NEAR(ps->ParticleCount(), 10, 1);
  ps->Main().maxParticles = 12;
  ps->Emission().enabled = true;
  Step(100);
  EXPECT_EQ(ps->ParticleCount(), 12);
}

TEST_F(ParticleSystemTest, WorldParticlesStayBehindAMovingEmitterAndFallUnderGravity) {
  for (auto space : {ParticleSystem::e_SimulationSpace::World, ParticleSystem::e_SimulationSpace::Local}) {
    ParticleSystem* ps = Burst("Trail", 1, 10.0f);
    ps->Main().simulationSpace = space;
    ps->Main().startSpeed = Vector2(0, 0);
    ps->Main().gravityModifier = 1.0f;
    ps->Shape().shape = ParticleSystem::e_Shape::Point;
    ps->Play();
    Step();
    ps->GetTransform().SetPosition(Vector3(100, 0, 0));
    Step(49);  // 50 steps of 0.02 s since the burst: fallen g·dt²·(1 + 2 + ... + 50)
    const Bounds b = ps->WorldBounds();
    const float x = space == ParticleSystem::e_SimulationSpace::World ? 0.0f : 100.0f;
    EXPECT_NEAR(b.center.x, x, 1e-3f);
    EXPECT_NEAR(b.center.y, -9.81f * 0.02f * 0.02f * 1275.0f, 1e-2f);
    Object::DestroyImmediate(&ps->GetGameObject());
  }
}

TEST_F(ParticleSystemTest, BillboardsFaceTheCameraAndShrinkOverLife) {
  Camera* camera = MakeCamera(Vector3(0, 0, -10));
  ParticleSystem* ps = Burst("Puff", 1, 1.0f);
  ps->Main().startSpeed = Vector2(0, 0);
  ps->Main().startSize = Vector2(2, 2);
  ps->Main().sizeOverLifetime = Vector2(1, 0);
  ps->Shape().shape = ParticleSystem::e_Shape::Point;
  ps->Play();
  Step(25);  // half its life: half its size
  RenderView view;
  view.view = camera->WorldToCameraMatrix();
  view.position = camera->GetTransform().Position();
  std::vector<DrawItem> items;
  ps->AppendDraws(view, items);
  ASSERT_EQ(items.size(), 1u);
  const Mesh& quad = *items[0].mesh;
  ASSERT_EQ(quad.VertexCount(), 4);
  EXPECT_TRUE(test::Near(quad.Vertices()[0], Vector3(-0.5f, -0.5f, 0), 0.03f));
  EXPECT_TRUE(test::Near(quad.Vertices()[2], Vector3(0.5f, 0.5f, 0), 0.03f));
  // Wound clockwise as the camera sees it: the face normal points back at the camera.
  Mesh copy = quad;
  copy.RecalculateNormals();
  EXPECT_TRUE(test::Near(copy.Normals()[0], Vector3::Back(), 1e-4f));
  EXPECT_EQ(items[0].material, &ParticleSystem::DefaultMaterial());
}

}  // namespace
