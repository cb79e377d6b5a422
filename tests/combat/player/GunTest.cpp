// Gun: the fire interval against heat, overheating after 6 s of fire and firing again only once
// cooled to 0, the trigger by input mode (Space for one frame in mouse mode, held in touch mode)
// and never outside a game, the aim limits, the barrel glow and the brass after a burst.
#include <gtest/gtest.h>

#include <string>

#include "PlayerFixture.h"
#include "combat/Gun.h"
#include "combat/Scorecard.h"
#include "engine/core/Transform.h"
#include "engine/input/Input.h"
#include "engine/math/Mathf.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "support/MathExpect.h"

namespace {

using namespace engine;

// Runs a gun in a stepped world and checks its heat, trigger, aim, glow and brass from its own
// fields and from the rounds and sounds it leaves behind. The firing tests choose an input mode,
// press an input or set the trigger through Gun::Firing, step, and then compare. The trigger, the
// settings and the round count are static rather than part of one gun, so a test has to put them
// in a known state before it steps. Mouse mode takes the trigger from the button again on each
// frame, so tests that rely on a trigger set directly use touch mode.
class GunTest : public test::PlayerWorldTest {
 protected:
  void SetUp() override {
    m_gun = MakeGuns();
    ASSERT_NE(m_gun, nullptr);
    Step();  // the gun binds its parts at its first frame
    // The tests compare exact totals, so the count has to start from zero after the warm-up frame.
    Scorecard::LevelRoundsFired(0);
  }
  static void SetInputMode(e_inputMode mode) { GameSettings::Instance()->m_inputMode = mode; }

  Gun* m_gun = nullptr;
};

// The expected interval is 0.1 s divided by the rate multiplier, plus a term that grows from 0 at
// half heat to 0.15 s at full heat. Heat 0.75 gives 0.1 + 0.075 = 0.175; full heat at double rate
// gives 0.05 + 0.15 = 0.2.
TEST_F(GunTest, TheFireIntervalSlowsFromHalfHeatToFullHeat) {
  const struct {
    float heat, rateMult, interval;
  } cases[] = {
      {0.0f, 1.0f, 0.1f},  {0.5f, 1.0f, 0.1f},  {0.75f, 1.0f, 0.175f},
      {1.0f, 1.0f, 0.25f}, {0.0f, 2.0f, 0.05f},  // rapid fire halves the first term only
      {1.0f, 2.0f, 0.2f},
  };
  for (const auto& c : cases) {
    GameSettings::fireRateMult = c.rateMult;
    m_gun->m_heat = c.heat;
    EXPECT_NEAR(m_gun->FireInterval(), c.interval, 1e-6f) << "heat " << c.heat << " rate x" << c.rateMult;
  }
}

// Heat rises by a sixth a second, so the two checks at 5.9 s and 6.02 s bracket the moment it
// reaches 1. The button stays down throughout, which shows that overheating overrides the input
// and that no new press is needed afterwards.
TEST_F(GunTest, HeldFireOverheatsAfterSixSecondsAndFiresAgainOnlyOnceCooledToZero) {
  SetInputMode(e_inputMode::Mouse);
  m_input->PressMouseButton(0);
  StepSeconds(5.9);
  EXPECT_TRUE(Gun::Firing());
  EXPECT_FALSE(m_gun->m_overheated);
  StepSeconds(0.12);
  EXPECT_TRUE(m_gun->m_overheated);
  EXPECT_FALSE(Gun::Firing()) << "the trigger is still held";
  const int fired = Scorecard::LevelRoundsFired();
  // 3 s of firing at 10 a second, then slowing to 4 a second at full heat.
  EXPECT_GE(fired, 44);
  // The first 3 s give about 30 rounds. Over the next 3 s the interval is 0.1 + 0.05 t, which adds
  // 20 × ln 2.5, about 18, so some 48 are expected and the bounds leave room for whole frames.
  EXPECT_LE(fired, 52);

  // Cooling takes a third of the heat a second, 3 s from full: at 2.9 s a little is left, and 0.4
  // s later it has reached 0 with time for a shot.
  StepSeconds(2.9);
  EXPECT_TRUE(m_gun->m_overheated);
  EXPECT_EQ(Scorecard::LevelRoundsFired(), fired) << "no shot while overheated";
  EXPECT_GT(m_gun->m_heat, 0.0f);
  StepSeconds(0.4);
  EXPECT_FALSE(m_gun->m_overheated);
  EXPECT_GT(Scorecard::LevelRoundsFired(), fired) << "cooled to 0, the held trigger fires again";
}

TEST_F(GunTest, WaterCoolingHeatsSlowerAndCoolsFaster) {
  // A multiplier of 4 divides the heating rate and multiplies the cooling rate: 6 s of fire gives
  // 6 / (6 × 4) = 0.25 instead of a full barrel.
  GameSettings::gunHeatRateMult = 4.0f;
  SetInputMode(e_inputMode::Mouse);
  m_input->PressMouseButton(0);
  StepSeconds(6.0);
  EXPECT_NEAR(m_gun->m_heat, 0.25f, 0.01f);
  m_input->ReleaseMouseButton(0);
  StepSeconds(0.1);  // cools at 4 / 3 a second
  EXPECT_NEAR(m_gun->m_heat, 0.25f - 0.1f * 4.0f / 3.0f, 0.01f);
}

TEST_F(GunTest, NoShotIsFiredWhileNoGameIsInProgressWhateverTheInput) {
  // Every trigger at once, for two seconds: the mouse button held, the overlay's fire button
  // down, and Space tapped again and again (each press would set the trigger for its frame).
  const e_GameState outside[] = {e_GameState::Loading, e_GameState::MainMenu, e_GameState::BetweenWaves,
                                 e_GameState::GameOver};
  for (e_inputMode mode : {e_inputMode::Mouse, e_inputMode::Touch, e_inputMode::Gyro}) {
    for (e_GameState state : outside) {
      SCOPED_TRACE("mode " + std::to_string(static_cast<int>(mode)) + ", state " + GameState::StateName(state));
      SetInputMode(mode);
      m_gameState->m_gameState = state;
      m_input->PressMouseButton(0);
      for (int frame = 0; frame < 100; ++frame) {
        // Set again before each step, because a gun that clears the trigger once would otherwise
        // pass the remaining frames without being tested.
        Gun::Firing(true);
        if (frame % 2 == 0) {
          m_input->PressKey(KeyCode::Space);
        } else {
          m_input->ReleaseKey(KeyCode::Space);
        }
        Step();
        ASSERT_FALSE(Gun::Firing()) << "frame " << frame;
      }
      m_input->ReleaseMouseButton(0);
      m_input->ReleaseKey(KeyCode::Space);
      // Lets the releases take effect before the next mode and state, so that its presses count as
      // new ones.
      Step();
      EXPECT_EQ(Scorecard::LevelRoundsFired(), 0);
    }
  }
  // Back in a game, the same Space press fires.
  SetInputMode(e_inputMode::Touch);
  m_gameState->m_gameState = e_GameState::InCombat;
  // Cleared first, so that only the Space press can account for the shots below. They also show
  // that the zero counts above came from the game state and not from a gun unable to fire.
  Gun::Firing(false);
  m_input->PressKey(KeyCode::Space);
  StepSeconds(0.5);
  EXPECT_TRUE(Gun::Firing());
  EXPECT_GT(Scorecard::LevelRoundsFired(), 0);
}

TEST_F(GunTest, SpaceFiresForOneFrameInMouseModeAndHoldsTheTriggerInTouchMode) {
  SetInputMode(e_inputMode::Mouse);
  m_input->PressKey(KeyCode::Space);
  Step();
  EXPECT_TRUE(Gun::Firing());
  // Space is still down here, but only the frame of the press counts in this mode, and the mouse
  // button is up.
  Step();
  EXPECT_FALSE(Gun::Firing()) << "the mouse button's state is taken again";
  m_input->ReleaseKey(KeyCode::Space);
  Step();

  SetInputMode(e_inputMode::Touch);
  m_input->PressKey(KeyCode::Space);
  Step();
  EXPECT_TRUE(Gun::Firing());
  Step(10);
  EXPECT_TRUE(Gun::Firing());
  m_input->ReleaseKey(KeyCode::Space);
  Step();
  EXPECT_FALSE(Gun::Firing());
}

TEST_F(GunTest, TheBarrelsFireInTurnFromTheirOwnMuzzles) {
  SetInputMode(e_inputMode::Touch);
  Gun::Firing(true);
  // Stops at the first shot, with a limit of 10 frames so that a gun that never fires fails the
  // test instead of hanging it.
  for (int frame = 0; frame < 10 && Scorecard::LevelRoundsFired() == 0; ++frame) Step();
  EXPECT_EQ(Scorecard::LevelRoundsFired(), 1);
  EXPECT_EQ(m_gun->m_currentBarrel, 1);
  EXPECT_EQ(Projectiles()->SpawnedCount(), 1u);
  // One interval of a cool gun, enough for exactly one more round. The barrel index names the next
  // barrel to fire, so it goes 0, 1, 0.
  StepSeconds(0.1);
  EXPECT_EQ(Scorecard::LevelRoundsFired(), 2);
  EXPECT_EQ(m_gun->m_currentBarrel, 0);
  EXPECT_EQ(SoundsPlayed("GunFire"), 2);
}

// Angles are taken as signed turns from 0, held within the range on either side and answered
// within 0 to 360. 300 is -60, which a range of 36 holds at -36, or 324; 735 is two full turns and
// 15. Exactly 180 comes back unchanged.
TEST_F(GunTest, ClampAngleKeepsAnAngleWithinItsRangeOnTheCircle) {
  const struct {
    float angle, range, clamped;
  } cases[] = {
      {50, 30, 30},   {300, 36, 324}, {10, 30, 10}, {-20, 30, 340}, {170, 30, 30},
      {200, 36, 324}, {735, 30, 15},  {0, 30, 0},   {330, 30, 330}, {180, 30, 180},
  };
  for (const auto& c : cases) {
    EXPECT_FLOAT_EQ(Gun::ClampAngle(c.angle, c.range), c.clamped) << c.angle << " by " << c.range;
  }
}

TEST_F(GunTest, TheGunsFollowTheGimbalWithinTheirLimits) {
  Transform* gimbal = &GameObject::Create("Gimbal")->GetTransform();
  m_gun->m_gimbal.Reset(gimbal);
  // Both angles lie beyond the limits: pitch 50 is held at 30, and yaw 300, or -60, is held at
  // -36, which reads as 324.
  gimbal->SetEulerAngles(Vector3(50, 300, 0));
  Step();
  for (const auto& gun : m_gun->m_guns) {
    ASSERT_TRUE(gun);
    const Vector3 euler = gun->LocalEulerAngles();
    EXPECT_NEAR(euler.x, 30.0f, 0.05f);
    EXPECT_NEAR(euler.y, 324.0f, 0.05f);
    // Compared as a difference on the circle, since a roll just below 0 may read as nearly 360.
    EXPECT_NEAR(Mathf::DeltaAngle(euler.z, 0.0f), 0.0f, 0.05f);
  }
}

TEST_F(GunTest, TheBarrelsGlowWithHeat) {
  Material* barrel = m_gun->m_barrelMaterial.Get();
  ASSERT_NE(barrel, nullptr);
  ASSERT_NE(MakeOverlay(), nullptr);
  GameObject* heatBar = GameObject::FindIncludingInactive("HeatBar");
  ASSERT_NE(heatBar, nullptr);
  auto* heatRect = heatBar->GetComponent<RectTransform>();
  ASSERT_NE(heatRect, nullptr);
  // Has to be read before the step, which resizes the bar to the heat.
  const float fullWidth = heatRect->SizeDelta().x;
  m_gun->m_heat = 0.5f + 1.0f / 150.0f;  // one frame of cooling takes it to one half
  StandIns::Clear();
  Step();
  const Color glow = barrel->GetColor("_GlowColor");
  const Color full = m_gun->m_barrelGlowColor;
  EXPECT_NEAR(glow.r, full.r * 0.5f, 1e-3f);
  EXPECT_NEAR(glow.g, full.g * 0.5f, 1e-3f);
  EXPECT_NEAR(glow.a, full.a * 0.5f, 1e-3f);
  // The overlay's heat bar shows the same heat.
  EXPECT_NEAR(heatRect->SizeDelta().x, fullWidth * 0.5f, 1e-2f);
  const Color barColor = heatBar->GetComponent<Image>()->GetColor();
  const Color halfHeat = HUD::HeatBarColor(0.5f, false);
  EXPECT_NEAR(barColor.r, halfHeat.r, 1e-2f);
  EXPECT_NEAR(barColor.g, halfHeat.g, 1e-2f);
  EXPECT_NEAR(barColor.b, halfHeat.b, 1e-2f);
}

TEST_F(GunTest, BrassBouncesAfterABurstAtMostFiveTimesAndNeverWhileFiringAgain) {
  SetInputMode(e_inputMode::Touch);
  const struct {
    int shots, brass;
    bool fireAgain;
  } bursts[] = {{3, 3, false}, {40, 5, false}, {10, 0, true}};
  for (const auto& burst : bursts) {
    SCOPED_TRACE(burst.shots);
    // Starting cold keeps the longest burst below overheating: 40 rounds take about 4.3 s of the 6
    // available. An overheated gun would stop shooting, and the loop below ends only when the
    // shots are reached.
    m_gun->m_heat = 0.0f;
    m_gun->m_shotsLastFired = 0;
    Gun::Firing(true);
    while (m_gun->m_shotsLastFired < burst.shots) Step();
    Gun::Firing(false);
    Gun::StopFiring();
    // Fires again before any frame passes, so the brass of the burst just ended has had no chance
    // to sound.
    if (burst.fireAgain) Gun::Firing(true);
    // Drops the sounds of the burst itself, leaving only what plays in the 3 s after it to be
    // counted.
    m_sounds->clear();
    StepSeconds(3.0);
    Gun::Firing(false);
    EXPECT_EQ(SoundsPlayed("BrassShellBounce01"), burst.brass);
    // A burst left to finish clears its shot count once the brass has fallen; the one that resumed
    // firing goes on counting, so it is left out.
    if (!burst.fireAgain) {
      EXPECT_EQ(m_gun->m_shotsLastFired, 0);
    }
  }
}

}  // namespace
