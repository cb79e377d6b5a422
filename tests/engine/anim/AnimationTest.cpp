// Keyframe clips from a template, on a fake clock (frames of 0.25 s: longer ones are clipped): wrap modes, normalised
// time sampled while paused, smooth curves, whole turns, steps and alpha, cross-fades, and clips in files.
#include <gtest/gtest.h>

#include "engine/anim/Animation.h"
#include "engine/anim/AnimationModule.h"
#include "engine/anim/IAlphaTarget.h"
#include "engine/core/GameObject.h"
#include "engine/core/Reflection.h"
#include "engine/core/Resources.h"
#include "engine/core/Template.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "support/HeadlessEngine.h"
#include "support/MathExpect.h"

namespace {

using namespace engine;
using test::Near;

// Stands in for a UI image or a fading material.
class FadingSign final : public Component, public IAlphaTarget {
 public:
  float GetAlpha() const override { return alpha; }
  void SetAlpha(float value) override { alpha = value; }
  float alpha = 1.0f;
};

class AnimationTest : public test::HeadlessEngineTest {
 protected:
  void SetUp() override {
    InstallAnimation(GetEngine());
    TypeRegistry::Register<FadingSign>("FadingSign").Base<Component>();
    auto tmpl = Resources::Load<Template>("Templates/AnimTest/Hatch");
    ASSERT_TRUE(tmpl);
    m_hatch = tmpl->Instantiate();
    ASSERT_NE(m_hatch, nullptr);
    m_animation = m_hatch->GetComponent<Animation>();
    ASSERT_NE(m_animation, nullptr);
    m_lid = m_hatch->GetTransform().Find("Lid");
    m_light = m_hatch->GetTransform().Find("Lid/Light");
    m_fan = m_hatch->GetTransform().Find("Fan");
    m_sign = m_hatch->GetTransform().Find("Sign")->GetGameObject().GetComponent<FadingSign>();
  }
  float LidY() const { return m_lid->LocalPosition().y; }

  GameObject* m_hatch = nullptr;
  Animation* m_animation = nullptr;
  Transform* m_lid = nullptr;
  Transform* m_light = nullptr;
  Transform* m_fan = nullptr;
  FadingSign* m_sign = nullptr;
};

TEST_F(AnimationTest, DefaultClipPlaysOnceAndLeavesItsLastPose) {
  EXPECT_FALSE(m_animation->IsPlaying());  // playAutomatically is off
  EXPECT_FLOAT_EQ(m_animation->Length(), 2.0f);
  ASSERT_TRUE(m_animation->Play());
  Step(2, 0.25);
  EXPECT_NEAR(LidY(), 1.0f, 1e-4f);
  EXPECT_FALSE(m_light->GetGameObject().ActiveSelf());
  EXPECT_NEAR(m_sign->alpha, 0.75f, 1e-4f);
  Step(2, 0.25);
  EXPECT_TRUE(m_light->GetGameObject().ActiveSelf());  // steps on at its key
  Step(6, 0.25);
  EXPECT_NEAR(LidY(), 4.0f, 1e-4f);
  EXPECT_NEAR(m_sign->alpha, 0.0f, 1e-4f);
  EXPECT_FALSE(m_animation->IsPlaying());
  EXPECT_FLOAT_EQ(m_animation->DefaultState()->Time(), 0.0f);  // rewound for the next play
}

TEST_F(AnimationTest, WrapModesAtTheSameMomentsInTime) {
  // The lid clip played 2.5 s into its 2 s length, under each mode.
  struct Case {
    AnimationClip::e_WrapMode mode;
    float lidY;
    bool playing;
  };
  const Case cases[] = {
      {AnimationClip::e_WrapMode::Once, 4.0f, false},
      {AnimationClip::e_WrapMode::Loop, 1.0f, true},
      {AnimationClip::e_WrapMode::PingPong, 3.0f, true},
      {AnimationClip::e_WrapMode::ClampForever, 4.0f, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(static_cast<int>(c.mode));
    m_animation->Stop();
    m_animation->SetWrapMode(c.mode);
    m_animation->Play("Slide");
    Step(10, 0.25);
    EXPECT_NEAR(LidY(), c.lidY, 1e-4f);
    EXPECT_EQ(m_animation->IsPlaying("Slide"), c.playing);
  }
}

TEST_F(AnimationTest, NormalisedTimeSampledWhilePausedInRealTime) {
  Time::SetTimeScale(0.0f);
  m_animation->Play();
  Step(6, 0.25);
  EXPECT_NEAR(LidY(), 0.0f, 1e-4f);  // the game clock holds it
  m_animation->SetNormalizedTime(0.75f);
  m_animation->Sample();
  EXPECT_NEAR(LidY(), 3.0f, 1e-4f);
  EXPECT_NEAR(m_animation->DefaultState()->Time(), 1.5f, 1e-5f);
  m_animation->Stop();
  m_animation->SetNormalizedTime(0.25f);  // none playing: the default state
  m_animation->Sample();
  EXPECT_NEAR(LidY(), 1.0f, 1e-4f);

  m_animation->SetRealTime(true);
  m_animation->Play();
  Step(4, 0.25);
  EXPECT_NEAR(LidY(), 2.0f, 1e-4f);  // runs on real time with the game paused
}

TEST_F(AnimationTest, SmoothPingPongPassesThroughItsKeysAndTurnsBack) {
  // Keys 0 → 2 → 0 at t = 0, 1, 2, all with flat slopes: smoothstep from key to key.
  m_animation->Play("Bob");
  Step(1, 0.25);
  EXPECT_NEAR(LidY(), 2.0f * 0.15625f, 1e-4f);  // a straight line would be at 0.5
  Step(3, 0.25);
  EXPECT_NEAR(LidY(), 2.0f, 1e-4f);
  Step(4, 0.25);
  EXPECT_NEAR(LidY(), 0.0f, 1e-4f);
  Step(3, 0.25);  // 2.75 s reads as 1.25 on the way back
  EXPECT_NEAR(LidY(), 2.0f * (1.0f - 0.15625f), 1e-4f);
  EXPECT_TRUE(m_animation->IsPlaying("Bob"));
}

TEST_F(AnimationTest, EulerKeysTurnAllTheWayRound) {
  m_animation->Play("Spin");
  Step(1, 0.25);
  EXPECT_EQ(m_fan->LocalRotation(), Quaternion::Euler(0, 90, 0));
  Step(2, 0.25);
  // Per axis, not between the end rotations (0 and 360 are the same rotation).
  EXPECT_EQ(m_fan->LocalRotation(), Quaternion::Euler(0, 270, 0));
  Step(2, 0.25);
  EXPECT_EQ(m_fan->LocalRotation(), Quaternion::Euler(0, 90, 0));  // looped
}

TEST_F(AnimationTest, CrossFadeBlendsFromTheCurrentPose) {
  m_animation->Play("Slide");
  Step(8, 0.25);  // the lid is up at 4 and the clip has ended
  ASSERT_NEAR(LidY(), 4.0f, 1e-4f);
  m_animation->Play("Slide");
  AnimationState* slide = m_animation->GetState("Slide");
  slide->SetWrapMode(AnimationClip::e_WrapMode::ClampForever);
  slide->SetNormalizedTime(1.0f);
  slide->SetSpeed(0.0f);  // hold the lid up while it fades out
  m_animation->CrossFade("Bob", 1.0f);
  Step(2, 0.25);  // half way: Slide (4) at weight 0.5, Bob at t = 0.5 (1) at weight 0.5
  EXPECT_NEAR(LidY(), 0.5f * 4.0f + 0.5f * 1.0f, 1e-3f);
  Step(2, 0.25);
  EXPECT_FALSE(m_animation->IsPlaying("Slide"));  // faded out
  EXPECT_NEAR(LidY(), 2.0f, 1e-3f);               // Bob alone at t = 1
}

TEST_F(AnimationTest, ClipsFromTheirOwnFiles) {
  auto wobble = Resources::Load<AnimationClip>("Animations/Wobble");
  ASSERT_TRUE(wobble);
  EXPECT_EQ(wobble->name, "Wobble");
  EXPECT_EQ(wobble->wrapMode, AnimationClip::e_WrapMode::Loop);
  EXPECT_FLOAT_EQ(wobble->Length(), 1.0f);
  GameObject* jelly = GameObject::Create("Jelly");
  auto* animation = jelly->AddComponent<Animation>();
  animation->AddClip(*wobble);
  ASSERT_TRUE(animation->Play("Wobble"));
  Step(1, 0.25);
  EXPECT_TRUE(Near(jelly->GetTransform().LocalScale(), Vector3(1.5f, 1.5f, 1.5f), 1e-4f));

  test::LogCapture log(LogType::Error);
  EXPECT_FALSE(Resources::Load<AnimationClip>("Animations/Broken"));
  EXPECT_TRUE(log.Contains("Broken"));
  EXPECT_FALSE(animation->Play("Nothing"));
}

}  // namespace
