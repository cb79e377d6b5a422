// The small aircraft parts: the camera shake on "CameraShake" (its length, the angles it leaves,
// a second shake, pause, god mode, no object, two shields lost in one frame), a flying bomb's
// pulse-jet flame (flicker, Stop, firing again when the bomb is reused), the anti-aircraft gun's
// bursts, the bobbing and the flicker of scales and lights.
#include <gtest/gtest.h>

#include <cmath>

#include "FxTestSupport.h"
#include "combat/AAGun.h"
#include "combat/CameraShake.h"
#include "combat/Flicker.h"
#include "combat/PitchAndRoll.h"
#include "combat/PulseJet.h"
#include "engine/core/Random.h"
#include "engine/render/Light.h"
#include "engine/render/ParticleSystem.h"
#include "foundation/GameSettings.h"
#include "foundation/GameState.h"
#include "support/MathExpect.h"

namespace {

using namespace engine;

class CameraShakeTest : public fxtest::FxTest {
 protected:
  void SetUp() override {
    GameSettings::Instance();
    GameState::Instance();
    m_target = GameObject::Create(CameraShake::TargetObjName);
    m_target->GetTransform().SetLocalEulerAngles(c_Start);
    Step();
  }
  void TearDown() override { GameSettings::GodMode(false); }
  int Shakes() const {
    std::vector<CameraShake*> shakes;
    m_target->GetComponents(shakes);
    int live = 0;
    for (CameraShake* shake : shakes) live += shake->IsDestroyRequested() ? 0 : 1;
    return live;
  }
  float Off() const { return Quaternion::Angle(m_target->GetTransform().LocalRotation(), Quaternion::Euler(c_Start)); }

  const Vector3 c_Start{10, 20, 0};
  GameObject* m_target = nullptr;
};

TEST_F(CameraShakeTest, AShakeOfTwoLastsTwoSecondsAndLeavesTheAnglesAsTheyWere) {
  CameraShake::ShakeCamera();
  ASSERT_EQ(Shakes(), 1);
  float widest = 0.0f;
  for (int frame = 0; frame < 99; ++frame) {
    Step();
    widest = std::max(widest, Off());
  }
  EXPECT_GT(widest, 1.0f);
  EXPECT_EQ(Shakes(), 1) << "still shaking at 1.98 s";
  Step(2);
  EXPECT_EQ(Shakes(), 0);
  EXPECT_LT(Off(), 1e-3f);
}

TEST_F(CameraShakeTest, ASecondShakeStartsFromTheFirstOnesStartAngles) {
  CameraShake::ShakeCamera();
  Step(10);
  ASSERT_GT(Off(), 0.1f);
  CameraShake::ShakeCamera(1.0f);
  EXPECT_EQ(Shakes(), 1);
  Step(52);
  EXPECT_EQ(Shakes(), 0) << "the new intensity of 1 lasts 1 s";
  EXPECT_LT(Off(), 1e-3f);
}

// Two shields lost in one frame: the first shake, stopped by the second, went on turning the
// camera until the frame ended, and the second took its start from those turned angles.
TEST_F(CameraShakeTest, TwoShakesInOneFrameLeaveOneThatEndsAtTheStart) {
  CameraShake::ShakeCamera();
  Step(7);
  CameraShake::ShakeCamera();
  CameraShake::ShakeCamera();
  EXPECT_EQ(Shakes(), 1);
  Step(110);
  EXPECT_EQ(Shakes(), 0);
  EXPECT_LT(Off(), 1e-3f);
}

TEST_F(CameraShakeTest, NoShakeWhilePausedInGodModeOrWithoutTheObject) {
  CameraShake::ShakeCamera();
  GameState::Instance()->m_paused = true;
  const Quaternion held = m_target->GetTransform().LocalRotation();
  Step(200);
  EXPECT_EQ(Shakes(), 1) << "the pause holds it";
  EXPECT_LT(Quaternion::Angle(m_target->GetTransform().LocalRotation(), held), 1e-4f);
  GameState::Instance()->m_paused = false;
  Step(110);
  EXPECT_EQ(Shakes(), 0);

  GameSettings::GodMode(true);
  CameraShake::ShakeCamera();
  EXPECT_EQ(Shakes(), 0);
  GameSettings::GodMode(false);

  Object::Destroy(m_target);
  Step();
  CameraShake::ShakeCamera();  // nothing to shake, and no complaint
  EXPECT_EQ(GameObject::Find(CameraShake::TargetObjName), nullptr);
}

// --- The pulse jet ------------------------------------------------------------------------------

class PulseJetTest : public fxtest::FxTest {
 protected:
  PulseJet* MakeJet(bool flicker) {
    GameObject* engineObject = GameObject::Create("PulseJet");
    m_jet = GameObject::Create("FlameJet");
    m_front = GameObject::Create("FlamePuffFront");
    m_side = GameObject::Create("FlamePuffSide");
    for (GameObject* part : {m_jet, m_front, m_side}) part->GetTransform().SetParent(&engineObject->GetTransform());
    m_front->GetTransform().SetLocalScale(Vector3(1.6f, 1.6f, 0.35f));
    m_front->GetTransform().SetLocalEulerAngles(Vector3(10, 0, 0));
    auto* jet = engineObject->AddComponent<PulseJet>();
    jet->m_flameJet.Reset(m_jet);
    jet->m_flamePuffFront.Reset(m_front);
    jet->m_flamePuffSide.Reset(m_side);
    jet->m_flicker = flicker;
    return jet;
  }
  GameObject* m_jet = nullptr;
  GameObject* m_front = nullptr;
  GameObject* m_side = nullptr;
};

TEST_F(PulseJetTest, TheFlameFlickersAndPulsesWithinAFifthOfItsSize) {
  MakeJet(true);
  Step();
  for (int frame = 0; frame < 40; ++frame) {
    Step();
    EXPECT_NE(m_jet->ActiveSelf(), m_front->ActiveSelf()) << "jet and puffs on alternate frames";
    EXPECT_EQ(m_front->ActiveSelf(), m_side->ActiveSelf());
    const float f = m_front->GetTransform().LocalScale().x / 1.6f;
    EXPECT_GE(f, 0.8f - 1e-4f);
    EXPECT_LE(f, 1.2f + 1e-4f);
    EXPECT_NEAR(m_front->GetTransform().LocalScale().z, 0.35f * f, 1e-4f);
    EXPECT_NEAR(m_front->GetTransform().LocalEulerAngles().x, 10.0f, 1e-2f);
  }
}

// A bomb without the flicker that was stopped and then reused kept its flame hidden for good.
TEST_F(PulseJetTest, StopPutsTheFlameOutAndAReusedBombFiresAgainWithOrWithoutFlicker) {
  for (const bool flicker : {true, false}) {
    SCOPED_TRACE(flicker);
    PulseJet* jet = MakeJet(flicker);
    Step(3);
    jet->Stop();
    Step(3);
    EXPECT_FALSE(m_jet->ActiveSelf());
    EXPECT_FALSE(m_front->ActiveSelf());
    EXPECT_FALSE(m_side->ActiveSelf());
    jet->OnSpawned();  // as the pool does when the bomb is taken again
    Step(2);
    EXPECT_TRUE(jet->m_firing);
    EXPECT_TRUE(m_jet->ActiveSelf() || m_front->ActiveSelf());
    if (!flicker) {
      EXPECT_TRUE(m_jet->ActiveSelf());
      EXPECT_TRUE(m_front->ActiveSelf());
    }
  }
}

// --- Anti-aircraft fire, bobbing and flicker ------------------------------------------------------

class SmallPartsTest : public fxtest::FxTest {};

TEST_F(SmallPartsTest, AnAAGunFiresBurstsAndADisabledOneFinishesItsBurstAndPause) {
  GameObject* gun = GameObject::Create("Flak88");
  auto* barrel = GameObject::Create("Barrel");
  barrel->GetTransform().SetParent(&gun->GetTransform());
  auto* particles = barrel->AddComponent<ParticleSystem>();
  auto* aa = gun->AddComponent<AAGun>();
  Step();
  ASSERT_EQ(aa->m_emissions.size(), 1u);
  EXPECT_TRUE(particles->Emission().enabled) << "firing from the first frame";
  // Over 20 s it switches on and off, never on for more than 1.5 s nor off for more than 0.75 s.
  int longestOn = 0;
  int longestOff = 0;
  int run = 0;
  bool last = true;
  int switches = 0;
  for (int frame = 0; frame < 1000; ++frame) {
    Step();
    const bool on = particles->Emission().enabled;
    run = on == last ? run + 1 : 1;
    switches += on == last ? 0 : 1;
    last = on;
    (on ? longestOn : longestOff) = std::max(on ? longestOn : longestOff, run);
  }
  EXPECT_GT(switches, 20);
  EXPECT_LE(longestOn, 76);
  EXPECT_LE(longestOff, 38);

  aa->SetEnabled(false);
  Step(150);  // at most a burst and a pause
  const bool settled = particles->Emission().enabled;
  EXPECT_FALSE(settled);
  Step(150);
  EXPECT_FALSE(particles->Emission().enabled) << "no new burst once disabled";
}

TEST_F(SmallPartsTest, BobbingSwingsEachAxisByItsAmountAndLeavesOtherTurnsAlone) {
  GameObject* model = GameObject::Create("Model");
  auto* bob = model->AddComponent<PitchAndRoll>();
  bob->m_pitchSpeed = 2.0f;
  bob->m_pitchAmount = 6.0f;
  Step();
  float widest = 0.0f;
  for (int frame = 0; frame < 400; ++frame) {
    Step();
    const Vector3 forward = model->GetTransform().Forward();
    widest = std::max(widest, std::abs(std::asin(forward.y)) * Mathf::c_Rad2Deg);
    EXPECT_NEAR(forward.x, 0.0f, 1e-4f) << "pitch only";
  }
  EXPECT_NEAR(widest, 6.0f, 0.1f);

  bob->Init(0.5f);
  EXPECT_NEAR(bob->m_pitchSpeed, 0.825f, 1e-5f);
  EXPECT_NEAR(bob->m_rollAmount, 1.3f, 1e-5f);
}

// A frequency of 0 (a period shorter than a frame) restarted the easing at nothing every frame:
// the glow stayed at scale 0.
TEST_F(SmallPartsTest, AFlickerEasesScalesAndLightsWithinItsRangeAndAFrequencyOfZeroWorks) {
  for (const float frequency : {0.1f, 0.0f}) {
    SCOPED_TRACE(frequency);
    GameObject* glow = GameObject::Create("Glow");
    glow->GetTransform().SetLocalScale(Vector3(2, 2, 2));
    auto* lamp = GameObject::Create("Lamp")->AddComponent<Light>();
    lamp->SetIntensity(3.0f);
    auto* flicker = GameObject::Create("Flicker")->AddComponent<Flicker>();
    flicker->m_flickerScale.emplace_back(&glow->GetTransform());
    flicker->m_flickerLight.emplace_back(lamp);
    flicker->m_frequency = frequency;
    Step();
    float lowest = 10.0f;
    float highest = 0.0f;
    for (int frame = 0; frame < 200; ++frame) {
      Step();
      const float share = glow->GetTransform().LocalScale().x / 2.0f;
      ASSERT_TRUE(std::isfinite(share));
      EXPECT_NEAR(lamp->Intensity(), 3.0f * share, 1e-4f);
      if (frame > 20) {
        lowest = std::min(lowest, share);
        highest = std::max(highest, share);
      }
    }
    EXPECT_GE(lowest, 0.5f - 1e-4f);
    EXPECT_LE(highest, 2.0f + 1e-4f);
    EXPECT_GT(highest - lowest, 0.3f) << "it flickers";
  }
}

}  // namespace
