#include <gtest/gtest.h>

#include <functional>
#include <utility>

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
    // A new system plays on awake, so it is stopped and emptied before its settings change. The
    // test has to call Play itself, after any further settings.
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
  // 26 steps now make 0.52 s, just past the lifetime of 0.5 s.
  Step(2);
  EXPECT_EQ(ps->ParticleCount(), 0);
  // The emission cycle (1 s) is not over yet, so it is still alive until it is.
  EXPECT_TRUE(ps->IsAlive());
  // 51 steps make 1.02 s: the cycle is over, looping is off and no particle is left, so nothing
  // keeps the system alive.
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
  // 0.2 s: the parent's own particles and cycle, 0.1 s each, are over, while the smoke has most of
  // its 2 s left.
  Step(10);
  EXPECT_FALSE(parent->IsAlive(false));
  EXPECT_TRUE(parent->IsAlive()) << "its smoke still lives";
  // With true the stop reaches the smoke too and clears its particles, so the parent is dead at
  // once, without another step.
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
  // The 2 s that follow would add 20 particles to the 10 or so there are; the cap holds the count
  // at exactly 12.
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
    // The particle is born in this step, while the emitter is still at the origin. Moving the
    // emitter first would start both kinds at x = 100 and show no difference.
    Step();
    ps->GetTransform().SetPosition(Vector3(100, 0, 0));
    Step(49);  // 50 steps of 0.02 s since the burst: fallen g·dt²·(1 + 2 + ... + 50)
    const Bounds b = ps->WorldBounds();
    const float x = space == ParticleSystem::e_SimulationSpace::World ? 0.0f : 100.0f;
    EXPECT_NEAR(b.center.x, x, 1e-3f);
    // Velocity gains g·dt before it moves the particle, so step n falls n·g·dt² and the sum is
    // 5.003. The continuous ½·g·t² would give 4.905, which is outside the tolerance.
    EXPECT_NEAR(b.center.y, -9.81f * 0.02f * 0.02f * 1275.0f, 1e-2f);
    Object::DestroyImmediate(&ps->GetGameObject());
  }
}

// --- Which systems the frame steps -----------------------------------------------------------------

// The step reads its own copies of drag, gravity and the like; a change through Main() must
// still reach particles that are already flying (here a dart fired straight ahead).
TEST_F(ParticleSystemTest, ChangesThroughMainReachParticlesAlreadyFlying) {
  ParticleSystem* ps = Burst("Dart", 1, 100.0f);
  ps->Main().simulationSpace = ParticleSystem::e_SimulationSpace::World;
  ps->Main().startSpeed = Vector2(10.0f, 10.0f);
  ps->Shape().shape = ParticleSystem::e_Shape::Cone;
  ps->Shape().angle = 0.0f;
  ps->Shape().radius = 0.0f;
  ps->Play();
  Step();
  auto advance = [&] {
    const Vector3 before = ps->WorldBounds().center;
    Step();
    return ps->WorldBounds().center - before;
  };
  const Vector3 free = advance();
  EXPECT_NEAR(free.z, 0.2f, 1e-3f) << "10 units a second at 50 steps a second";
  ps->Main().drag = 1e6f;
  EXPECT_LT(advance().z, 1e-3f) << "the new drag stops it";
  ps->Main().drag = 0.0f;
  ps->Main().gravityModifier = 10.0f;
  advance();
  EXPECT_LT(advance().y, -0.01f) << "the new gravity pulls it down";
}

TEST_F(ParticleSystemTest, ASystemIsSteppedOnlyWhilePlayingOrWithParticles) {
  ParticleSystem* ps = Burst("Sparks", 5, 0.1f);
  ps->Main().duration = 0.1f;
  const std::size_t others = ParticleSystem::SteppedCount();
  EXPECT_FALSE(ps->IsStepped()) << "stopped and cleared";
  ps->Play();
  EXPECT_TRUE(ps->IsStepped());
  EXPECT_EQ(ParticleSystem::SteppedCount(), others + 1);
  Step(6);  // 0.12 s: the cycle is over and the sparks are gone
  EXPECT_FALSE(ps->IsAlive());
  EXPECT_FALSE(ps->IsStepped());
  EXPECT_EQ(ParticleSystem::SteppedCount(), others);

  // Done, its bounds are still the emitter's point, wherever it moves.
  ps->GetTransform().SetPosition(Vector3(50, 0, 0));
  Step();
  EXPECT_NEAR(ps->WorldBounds().center.x, 50.0f, 1e-4f);
  EXPECT_TRUE(test::Near(ps->WorldBounds().extents, Vector3::Zero(), 1e-6f));

  // Particles emitted by hand on a stopped system live out their lives, then it is done again.
  ps->Emit(3);
  EXPECT_TRUE(ps->IsStepped());
  Step(4);
  EXPECT_EQ(ps->ParticleCount(), 3);
  Step(2);
  EXPECT_EQ(ps->ParticleCount(), 0);
  EXPECT_FALSE(ps->IsStepped());
}

TEST_F(ParticleSystemTest, PausedDisabledAndDestroyedSystemsAreNotStepped) {
  ParticleSystem* ps = Burst("Smoke", 4, 1.0f);
  ps->Play();
  Step();
  ASSERT_EQ(ps->ParticleCount(), 4);

  ps->Pause();
  EXPECT_FALSE(ps->IsStepped());
  Step(60);  // longer than the particles live
  EXPECT_EQ(ps->ParticleCount(), 4) << "time stands still while paused";
  ps->Play();
  EXPECT_TRUE(ps->IsStepped());

  ps->SetEnabled(false);
  EXPECT_FALSE(ps->IsStepped());
  Step(60);
  EXPECT_EQ(ps->ParticleCount(), 4);
  ps->GetGameObject().SetActive(false);
  ps->SetEnabled(true);
  EXPECT_FALSE(ps->IsStepped()) << "enabled on an inactive object";
  ps->GetGameObject().SetActive(true);  // plays on awake (here: its cycle goes on)
  EXPECT_TRUE(ps->IsStepped());
  const float cycle = ps->TimeInCycle();
  Step();
  EXPECT_NEAR(ps->TimeInCycle(), cycle + 0.02f, 1e-5f);

  const std::size_t withIt = ParticleSystem::SteppedCount();
  Object::Destroy(&ps->GetGameObject());
  Step(3);  // the list must not keep (or step) the destroyed system
  EXPECT_EQ(ParticleSystem::SteppedCount(), withIt - 1);
}

TEST_F(ParticleSystemTest, SystemsThatFinishInTheSameFrameDoNotHoldUpTheOthers) {
  // Short and long cycles in turn: each short one that finishes hands its place on the list to
  // another system, which must still be stepped in that frame.
  std::vector<ParticleSystem*> longOnes;
  for (int i = 0; i < 12; ++i) {
    ParticleSystem* ps = Burst("Cycle", 0, 1.0f);
    ps->Main().duration = i % 2 == 0 ? 0.1f : 1.0f;
    ps->Play();
    if (i % 2 == 1) longOnes.push_back(ps);
  }
  Step(10);  // 0.2 s
  EXPECT_EQ(ParticleSystem::SteppedCount(), longOnes.size());
  for (ParticleSystem* ps : longOnes) EXPECT_NEAR(ps->TimeInCycle(), 0.2f, 1e-4f);
}

TEST_F(ParticleSystemTest, AnAliveTicketAnswersAsTheSystemDoesAndFalseOnceItIsGone) {
  ParticleSystem* ps = Burst("Sparks", 3, 0.1f);
  ps->Main().duration = 0.2f;
  const ParticleSystem::AliveTicket ticket = ps->WatchAlive();
  // Each step changes what IsAlive(false) says at some point; the ticket must say the same.
  const std::pair<const char*, std::function<void()>> steps[] = {
      {"stopped", [] {}},
      {"play", [&] { ps->Play(); }},
      {"a frame", [&] { Step(); }},
      {"pause", [&] { ps->Pause(); }},
      {"clear while paused", [&] { ps->Clear(); }},
      {"play on", [&] { ps->Play(); }},
      {"to the cycle's end", [&] { Step(10); }},
      {"particles gone", [&] { Step(6); }},
      {"emit by hand", [&] { ps->Emit(2); }},
      {"stop and clear", [&] { ps->Stop(true, ParticleSystem::e_StopBehavior::StopEmittingAndClear); }},
      {"disabled while playing", [&] { ps->Play(); ps->SetEnabled(false); }},
      {"enabled again", [&] { ps->SetEnabled(true); }},
  };
  for (const auto& [what, step] : steps) {
    step();
    EXPECT_EQ(ParticleSystem::IsAlive(ticket), ps->IsAlive(false)) << what;
  }
  ASSERT_TRUE(ParticleSystem::IsAlive(ticket));

  Object::Destroy(&ps->GetGameObject());
  Step();
  EXPECT_FALSE(ParticleSystem::IsAlive(ticket)) << "its system has gone";
  ParticleSystem* next = Burst("Next", 3, 1.0f);
  next->Play();
  const ParticleSystem::AliveTicket nextTicket = next->WatchAlive();
  EXPECT_TRUE(ParticleSystem::IsAlive(nextTicket));
  EXPECT_FALSE(ParticleSystem::IsAlive(ticket)) << "a reused slot does not bring the old ticket back";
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
  // Size 2 times 0.5 is 1, so the corners lie 0.5 from the centre. One step more or less changes
  // that by 0.02, which the tolerance allows.
  EXPECT_TRUE(test::Near(quad.Vertices()[0], Vector3(-0.5f, -0.5f, 0), 0.03f));
  EXPECT_TRUE(test::Near(quad.Vertices()[2], Vector3(0.5f, 0.5f, 0), 0.03f));
  // Wound clockwise as the camera sees it: the face normal points back at the camera.
  Mesh copy = quad;
  copy.RecalculateNormals();
  EXPECT_TRUE(test::Near(copy.Normals()[0], Vector3::Back(), 1e-4f));
  EXPECT_EQ(items[0].material, &ParticleSystem::DefaultMaterial());
}

// The quad of a one-particle system as the camera at (0, 0, -10) sees it, after `frames`.
class ParticleQuadTest : public ParticleSystemTest {
 protected:
  // Playing a system that already plays goes on from where it is, so a second call adds its frames
  // to those of the first. Measure the returned mesh before calling again: the next call empties
  // m_items and asks the system for its draws anew.
  const Mesh& QuadAfter(ParticleSystem* ps, int frames) {
    ps->Play();
    Step(frames);
    RenderView view;
    view.view = m_camera->WorldToCameraMatrix();
    view.position = m_camera->GetTransform().Position();
    m_items.clear();
    EXPECT_GT(ps->ParticleCount(), 0);
    ps->AppendDraws(view, m_items);
    EXPECT_EQ(m_items.size(), 1u);
    return *m_items.at(0).mesh;
  }
  static ParticleSystem* Still(const char* name) {
    ParticleSystem* ps = Burst(name, 1, 1.0f);
    ps->Main().startSpeed = Vector2(0, 0);
    ps->Main().startSize = Vector2(2, 2);
    ps->Shape().shape = ParticleSystem::e_Shape::Point;
    return ps;
  }
  Camera* m_camera = MakeCamera(Vector3(0, 0, -10));
  std::vector<DrawItem> m_items;
};

TEST_F(ParticleQuadTest, KeyedCurvesReplaceTheTwoPointBlends) {
  ParticleSystem* ps = Still("Flash");
  // Swells to 3 times its size at a fifth of its life, then shrinks to nothing.
  ps->Main().sizeOverLifetimeKeys = {{0.0f, 0.5f}, {0.2f, 3.0f}, {1.0f, 0.0f}};
  ps->Main().colorOverLifetimeKeys = {{0.0f, Color(1, 1, 1, 1)}, {0.5f, Color(1, 0.5f, 0, 1)}, {1.0f, Color(0, 0, 0, 0)}};
  const Mesh& atPeak = QuadAfter(ps, 10);  // life 0.2
  EXPECT_NEAR(atPeak.Vertices()[2].x - atPeak.Vertices()[0].x, 6.0f, 0.1f);
  const Mesh& later = QuadAfter(ps, 15);  // life 0.5: half way down from 3 to 0
  // Life 0.5 is 0.3 into the 0.8 between the last two keys, so 0.375 of the way: 3 - 1.125 =
  // 1.875, and times the start size of 2 that is 3.75.
  EXPECT_NEAR(later.Vertices()[2].x - later.Vertices()[0].x, 2.0f * (3.0f - 3.0f * 0.375f), 0.1f);
  const Color32 orange = later.Colors32()[0];
  EXPECT_NEAR(orange.r, 255, 2);
  EXPECT_NEAR(orange.g, 128, 3);
  EXPECT_NEAR(orange.b, 0, 2);
}

TEST_F(ParticleQuadTest, StretchedParticlesLieAlongTheirMotionAsSeen) {
  ParticleSystem* ps = Still("Spark");
  ps->Main().startSize = Vector2(1, 1);
  ps->Main().startSpeed = Vector2(10, 10);
  ps->Main().renderMode = ParticleSystem::e_RenderMode::Stretched;
  ps->Main().lengthScale = 2.0f;
  ps->Main().velocityScale = 0.5f;
  ps->Main().simulationSpace = ParticleSystem::e_SimulationSpace::World;
  // With no angle and no radius the cone shrinks to a ray along the emitter's +z, so the direction
  // of flight is exact.
  ps->Shape().shape = ParticleSystem::e_Shape::Cone;
  ps->Shape().angle = 0.0f;
  ps->Shape().radius = 0.0f;
  // The emitter's +z turned to world +x: the spark flies to the right across the view.
  ps->GetTransform().SetEulerAngles(Vector3(0, 90, 0));
  const Mesh& quad = QuadAfter(ps, 2);
  const Vector3* v = quad.Vertices().data();
  const Vector3 length = v[1] - v[0];  // bottom left to top left: the long side
  const Vector3 width = v[3] - v[0];
  // Size times lengthScale plus speed times velocityScale: 2 + 5 = 7.
  EXPECT_NEAR(length.Magnitude(), 1.0f * 2.0f + 10.0f * 0.5f, 0.05f);
  EXPECT_NEAR(std::fabs(length.x), length.Magnitude(), 0.05f) << "along x, the motion";
  EXPECT_NEAR(width.Magnitude(), 1.0f, 0.05f);
  Mesh copy = quad;
  copy.RecalculateNormals();
  EXPECT_TRUE(test::Near(copy.Normals()[0], Vector3::Back(), 1e-3f)) << "still wound towards the camera";

  // Flying straight at the camera it has no seen motion, and stays a square.
  ps->GetTransform().SetEulerAngles(Vector3(0, 180, 0));
  // Clears the first spark, so the next Play starts a new burst and the draw holds one quad,
  // flying in the new direction.
  ps->Stop(true, ParticleSystem::e_StopBehavior::StopEmittingAndClear);
  const Mesh& head_on = QuadAfter(ps, 2);
  EXPECT_NEAR((head_on.Vertices()[1] - head_on.Vertices()[0]).Magnitude(), 1.0f, 0.05f);
}

}  // namespace
