// ExplosionFX: an effect goes back to "Pool_FX" once its particles and its sound are done, or
// when its lifetime override runs out first; a new take starts the override again.
#include <gtest/gtest.h>

#include "FxTestSupport.h"
#include "combat/ExplosionFX.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Transform.h"
#include "engine/render/ParticleSystem.h"

namespace {

using namespace engine;
using fxtest::FxTest;
using FxType = FXManager::FxType;

class ExplosionFXTest : public FxTest {
 protected:
  // Frames of 0.02 s until the effect is back in the pool (or `limit` frames).
  int FramesUntilBack(Transform* effect, int limit = 1000) {
    int frames = 0;
    while (IsOut(effect) && frames < limit) {
      Step();
      ++frames;
    }
    return frames;
  }
};

TEST_F(ExplosionFXTest, ReturnsWhenItsParticlesHaveDied) {
  MakeFullManager("Burst");
  Transform* hit = FXManager::AddFXAtPosition(FxType::BulletHit, Vector3(0, 0, 800));
  ASSERT_TRUE(IsOut(hit));
  const int frames = FramesUntilBack(hit);
  EXPECT_GE(frames, 49) << "one-second particles";
  EXPECT_LE(frames, 52);
  EXPECT_EQ(Pool()->SpawnedCount(), 0u);
}

TEST_F(ExplosionFXTest, AnOverrideCutsLongParticlesShortOnEveryTake) {
  MakeFullManager("Long");
  Transform* smoke = FXManager::AddFXAtPosition(FxType::BigExplosion, Vector3(0, 0, 3000));
  auto* fx = smoke->GetGameObject().GetComponent<ExplosionFX>();
  ASSERT_NE(fx, nullptr);
  int frames = FramesUntilBack(smoke);
  EXPECT_GE(frames, 99) << "about 2 s, not the particles' 10 s";
  EXPECT_LE(frames, 102);
  EXPECT_TRUE(fx->m_killEarly);

  Transform* again = FXManager::AddFXAtPosition(FxType::BigExplosion, Vector3(0, 0, 3000));
  ASSERT_EQ(again, smoke);
  EXPECT_FLOAT_EQ(fx->m_lifeTimer, 2.0f) << "the timer is full again";
  frames = FramesUntilBack(again);
  EXPECT_GE(frames, 99);
  EXPECT_LE(frames, 102);
}

TEST_F(ExplosionFXTest, WaitsForItsSoundAfterTheParticles) {
  MakeFullManager("Loud");
  Transform* boom = FXManager::AddFXAtPosition(FxType::FlakBurst, Vector3(0, 0, 2000));
  auto* audio = boom->GetGameObject().GetComponent<AudioSource>();
  ASSERT_NE(audio, nullptr);
  ASSERT_TRUE(audio->IsPlaying());
  Step(50);  // 1 s: the half-second particles are gone, the 2 s sound plays on
  EXPECT_TRUE(IsOut(boom));
  const int frames = FramesUntilBack(boom);
  EXPECT_GE(frames, 48);
  EXPECT_LE(frames, 53);

  // A second take plays its sound again and waits for it again.
  Transform* again = FXManager::AddFXAtPosition(FxType::FlakBurst, Vector3(0, 0, 2000));
  ASSERT_EQ(again, boom);
  EXPECT_TRUE(audio->IsPlaying());
  Step(50);
  EXPECT_TRUE(IsOut(again));
}

// A big effect has more systems than the few tickets kept inside the component: whichever of
// them lives longest (here the last) holds it out, and only all of them done lets it go.
TEST_F(ExplosionFXTest, AnEffectWithManySystemsWaitsForEachOfThem) {
  for (int longest : {0, 3, 4, 6}) {
    GameObject* root = GameObject::Create("Many");
    auto* fx = root->AddComponent<ExplosionFX>();
    constexpr int c_Systems = 7;
    for (int i = 0; i < c_Systems; ++i) {
      GameObject* child = GameObject::Create("Part", &root->GetTransform());
      auto* ps = child->AddComponent<ParticleSystem>();
      ps->Main().looping = false;
      ps->Main().duration = 0.1f;
      const float life = i == longest ? 1.0f : 0.2f;
      ps->Main().startLifetime = Vector2(life, life);
      ps->Emission().rateOverTime = 0.0f;
      ps->Emission().bursts = {{0.0f, 2}};
    }
    Step();
    ASSERT_FALSE(fx->Finished()) << longest;
    Step(20);  // 0.42 s: only the long-lived one is left
    EXPECT_FALSE(fx->Finished()) << "system " << longest << " still has particles";
    Step(35);  // 1.12 s
    EXPECT_TRUE(fx->Finished()) << longest;
    Object::DestroyImmediate(root);
  }
}

TEST_F(ExplosionFXTest, HeldByAPausedGame) {
  MakeFullManager("Burst");
  Transform* hit = FXManager::AddFXAtPosition(FxType::BulletHit, Vector3(0, 0, 800));
  Time::SetTimeScale(0.0f);
  Step(200);
  EXPECT_TRUE(IsOut(hit));
  Time::SetTimeScale(1.0f);
  EXPECT_LE(FramesUntilBack(hit), 52);
}

}  // namespace
