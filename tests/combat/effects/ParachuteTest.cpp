// Parachute, from the shipped effect: the opening (not hittable for 0.125 s), the braking drop,
// descent and drift, the swing, the return at 9900 units, three hits (or one of damage 3) to
// fail through the real physics, the fall and righting of a failed chute with its flapping
// streamer, no score, and a chute without flapping frames.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "FxTestSupport.h"
#include "combat/Bullet.h"
#include "combat/Parachute.h"
#include "combat/Player.h"
#include "combat/Scorecard.h"
#include "engine/anim/AnimationModule.h"
#include "engine/core/Random.h"
#include "engine/render/MeshFilter.h"
#include "foundation/GameSettings.h"

namespace {

using namespace engine;
using S = Parachute::e_State;

class ParachuteTest : public fxtest::FxTest {
 protected:
  ParachuteTest() : FxTest(fxtest::GameAssets()) { InstallAnimation(GetEngine()); }  // the rounds' tracer
  void SetUp() override {
    GameSettings::Instance();
    Player::Speed = 500.0f;
    auto tmpl = Resources::Load<Template>("Templates/Combat/FXManager");
    ASSERT_NE(tmpl, nullptr);
    tmpl->Instantiate();
    Step();
  }
  Parachute* Chute(const Vector3& at) {
    Parachute::Create(at);
    std::vector<Parachute*> chutes;
    GameObject::FindObjectsOfType<Parachute>(chutes, false);
    for (Parachute* chute : chutes) {
      if (Vector3::Distance(chute->GetTransform().Position(), at) < 1e-3f) return chute;
    }
    return nullptr;
  }
  // A round of the player's guns, standing in the canopy until the next frame has run.
  void Shoot(Parachute* chute, int damage = 1) {
    auto tmpl = Resources::Load<Template>("Templates/Combat/Bullet");
    ASSERT_NE(tmpl, nullptr);
    GameObject* round =
        tmpl->Instantiate(chute->GetTransform().TransformPoint(Vector3(0, 40, 0)), Quaternion::Identity());
    ASSERT_NE(round, nullptr);
    round->GetComponent<Bullet>()->m_damage = damage;
    Step();
    Object::Destroy(round);
    Step();
  }
  static float Swing(const Parachute* chute) {
    const Vector3 up = chute->GetTransform().Up();
    return std::atan2(-up.x, up.y) * Mathf::c_Rad2Deg;
  }
};

TEST_F(ParachuteTest, ItBrakesFromFiveHundredToFiftyThenDescendsAtFiftyAndDriftsBackAtTwoFifty) {
  Parachute* chute = Chute(Vector3(0, 2000, 3000));
  ASSERT_NE(chute, nullptr);
  EXPECT_EQ(chute->State(), S::Closed);
  chute->qStart = chute->qEnd = Quaternion::Identity();  // no swing: its own frame is the world's
  Step(75);                                              // the braking's 1.5 s
  const Vector3 braked = chute->GetTransform().Position();
  EXPECT_NEAR(2000.0f - braked.y, (500.0f + 50.0f) / 2.0f * 1.5f + 50.0f * 1.5f, 8.0f);
  EXPECT_NEAR(braked.z - 3000.0f, 250.0f * 1.5f, 1.0f);
  Step(5);
  const Vector3 steady = chute->GetTransform().Position();
  Step(50);
  const Vector3 later = chute->GetTransform().Position();
  EXPECT_NEAR(steady.y - later.y, 50.0f, 0.1f);
  EXPECT_NEAR(later.z - steady.z, 250.0f, 0.1f);
  EXPECT_EQ(chute->State(), S::Open);
  EXPECT_NEAR(chute->GetTransform().LocalScale().x, 1.0f - later.Magnitude() / 10000.0f, 1e-3f);
}

TEST_F(ParachuteTest, TheSwingSpansTwiceItsAngleAboutUpright) {
  Random::InitState(77);
  for (int i = 0; i < 5; ++i) {
    Parachute* chute = Chute(Vector3(100.0f * i, 500, 2000));
    ASSERT_NE(chute, nullptr);
    float lowest = 180.0f;
    float highest = -180.0f;
    for (int frame = 0; frame < 300; ++frame) {
      Step();
      lowest = std::min(lowest, Swing(chute));
      highest = std::max(highest, Swing(chute));
    }
    EXPECT_NEAR(highest, -lowest, 1.5f);
    EXPECT_GE(highest, 19.0f);
    EXPECT_LE(highest, 49.5f);
    FXManager::Despawn(&chute->GetTransform());
  }
}

TEST_F(ParachuteTest, ItGoesBackToThePoolAtNineThousandNineHundredUnits) {
  Parachute* chute = Chute(Vector3(0, 0, 9000));
  ASSERT_NE(chute, nullptr);
  Transform* transform = &chute->GetTransform();
  float last = 0.0f;
  int frames = 0;
  while (IsOut(transform) && frames < 1000) {
    last = transform->Position().Magnitude();
    Step();
    ++frames;
  }
  EXPECT_FALSE(IsOut(transform));
  EXPECT_GT(last, 9880.0f);
  EXPECT_LE(last, 9900.0f);
  EXPECT_NEAR(frames * 0.02f, 3.6f, 0.2f);
}

TEST_F(ParachuteTest, ThreeHitsFailItNoneCountWhileItOpensAndItScoresNothing) {
  const int score = Scorecard::LevelScore();
  Parachute* chute = Chute(Vector3(200, 300, 2500));
  ASSERT_NE(chute, nullptr);
  // The first shot lands within its 0.125 s of opening: not yet hittable.
  auto tmpl = Resources::Load<Template>("Templates/Combat/Bullet");
  GameObject* early =
      tmpl->Instantiate(chute->GetTransform().TransformPoint(Vector3(0, 40, 0)), Quaternion::Identity());
  Step(3);
  EXPECT_EQ(chute->m_health, 3);
  EXPECT_EQ(chute->State(), S::Closed);
  Object::Destroy(early);
  Step(5);
  ASSERT_EQ(chute->State(), S::Open);

  Shoot(chute);
  EXPECT_EQ(chute->m_health, 2);
  EXPECT_EQ(chute->State(), S::Open) << "one hit keeps it floating";
  Shoot(chute);
  EXPECT_EQ(chute->State(), S::Open);
  Shoot(chute);
  EXPECT_EQ(chute->State(), S::Failed);
  Shoot(chute);
  EXPECT_EQ(chute->m_health, 0) << "the collider is off once failed";
  EXPECT_EQ(Scorecard::LevelScore(), score);

  Parachute* second = Chute(Vector3(-200, 300, 2500));
  ASSERT_NE(second, nullptr);
  Step(8);
  Shoot(second, 3);
  EXPECT_EQ(second->State(), S::Failed) << "damage 3 fails it at once";
}

TEST_F(ParachuteTest, AFailedChuteFallsAtTwoFiftyRightsItselfAndFlapsItsStreamer) {
  Parachute* chute = Chute(Vector3(0, 3000, 2000));
  ASSERT_NE(chute, nullptr);
  Step(100);  // past the braking
  chute->qStart = chute->qEnd = Quaternion::AngleAxis(40.0f, Vector3::Forward());
  Step();
  ASSERT_NEAR(Swing(chute), 40.0f, 0.1f);
  chute->Fail();
  const float y = chute->GetTransform().Position().y;
  Step(10);
  EXPECT_NEAR(Swing(chute), 40.0f - 30.0f * 0.2f, 0.2f) << "30 degrees a second back to upright";
  EXPECT_FALSE(chute->m_openObj->ActiveSelf());
  ASSERT_TRUE(chute->m_failedObj->ActiveSelf());
  // Falling along its tilted own axis: 250 a second, slightly less of it straight down.
  EXPECT_GT(y - chute->GetTransform().Position().y, 250.0f * 0.2f * std::cos(40.0f * Mathf::c_Deg2Rad));
  auto* filter = chute->m_failedObj->GetComponent<MeshFilter>();
  std::vector<const Mesh*> frames;
  for (int frame = 0; frame < 40; ++frame) {
    Step();
    if (frames.empty() || frames.back() != filter->SharedMesh().get()) frames.push_back(filter->SharedMesh().get());
  }
  EXPECT_GE(frames.size(), 7u) << "a new frame every 0.1 s";
  EXPECT_EQ(frames[0], frames[chute->m_failedMeshes.size()]) << "wrapping to the first after the last";
  Step(100);
  EXPECT_NEAR(Swing(chute), 0.0f, 0.1f);
}

// The flapping stepped through the frames modulo their count: none was a division by zero.
TEST_F(ParachuteTest, AChuteWithoutFlappingFramesFailsWithoutThem) {
  Parachute* chute = Chute(Vector3(0, 1000, 2000));
  ASSERT_NE(chute, nullptr);
  chute->m_failedMeshes.clear();
  Step(10);
  chute->Fail();
  Step(30);
  EXPECT_EQ(chute->State(), S::Failed);
  EXPECT_TRUE(chute->m_failedObj->ActiveSelf());
}

}  // namespace
