// The small animators placed on scene objects: the bob of UpDownAnimation (a fixed step a frame,
// turning at its top), KeepLevel holding only the flagged world angle, and the wobbles and spins
// of the cycle animators, and the steady spinners and drifters (in game time, per frame or in real
// time through a pause), and a poster turned towards the camera on chosen axes.
#include <gtest/gtest.h>

#include <cmath>

#include "FxTestSupport.h"
#include "engine/core/Random.h"
#include "engine/math/Quaternion.h"
#include "scenery/CycleAnimation.h"
#include "scenery/CycleAnimation2.h"
#include "scenery/KeepLevel.h"
#include "scenery/PosterToCamera.h"
#include "scenery/Rotate.h"
#include "scenery/RotateThis.h"
#include "scenery/RotationScaler.h"
#include "scenery/UpDownAnimation.h"
#include "scenery/XFormer.h"

namespace {

using namespace engine;

// Adds nothing to the shared fixture: each test builds its own objects in code and loads no
// template. The expected numbers below count a Step given no time as 0.02 s a frame, so Step(25)
// is half a second.
class SmallAnimatorsTest : public fxtest::FxTest {};

TEST_F(SmallAnimatorsTest, UpDownMovesOnePointEightUnitsASecondAtSixtyFramesAndTurnsAfterTwentyFive) {
  GameObject* buoy = GameObject::Create("Buoy");
  buoy->GetTransform().SetPosition(Vector3(0, 10, 0));
  auto* bob = buoy->AddComponent<UpDownAnimation>();
  int turnedAfter = 0;
  // Stops at the first frame that leaves bUp false; the bound of 60 keeps a bob that never turns
  // from looping forever, and turnedAfter then stays 0 and fails the check below.
  for (int frame = 1; frame <= 60 && turnedAfter == 0; ++frame) {
    Step(1, 1.0 / 60.0);
    if (!bob->bUp) turnedAfter = frame;
  }
  EXPECT_EQ(turnedAfter, 26) << "0.75 units at 0.03 a frame is passed on the 26th";
  // The turning frame still takes its full step up, so the buoy overshoots its top of 10.75 and
  // stands at 10.78.
  EXPECT_NEAR(buoy->GetTransform().Position().y, 10.0f + 26 * 0.03f, 1e-4f);
  Step(20, 1.0 / 60.0);
  EXPECT_NEAR(buoy->GetTransform().Position().y, 10.0f + 26 * 0.03f - 20 * 0.03f, 1e-4f) << "on its way down";
  // After 20 steps down it is at 10.18, six steps above its start. Ten more frames therefore take
  // it past the bottom turn and leave a few spare, so the exact turning frame doesn't matter.
  Step(10, 1.0 / 60.0);
  EXPECT_TRUE(bob->bUp) << "and up again from where it started";
  // The top stays at the starting height plus 0.75; the overshoot at the turn is not added to it.
  EXPECT_NEAR(bob->posEnd.y, 10.75f, 1e-5f);
}

TEST_F(SmallAnimatorsTest, KeepLevelWithOnlyTheHeadingFlaggedLeavesPitchAndRollAlone) {
  GameObject* mast = GameObject::Create("Mast");
  // No flag is set here, so the test also pins the default: heading held at 0, the other two
  // angles free.
  mast->AddComponent<KeepLevel>();
  mast->GetTransform().SetRotation(Quaternion::Euler(12, 70, -8));
  Step();
  const Vector3 angles = mast->GetTransform().Rotation().EulerAngles();
  EXPECT_NEAR(angles.x, 12.0f, 1e-3f);
  EXPECT_NEAR(angles.y, 0.0f, 1e-3f);
  // Euler angles are read back in the range 0 to 360, so a roll of -8 comes out as 352.
  EXPECT_NEAR(angles.z, 360.0f - 8.0f, 1e-3f);
}

TEST_F(SmallAnimatorsTest, ACycleWobbleSwaysAboutItsBaseAndKeepsItsLastOffsetWhenStopped) {
  GameObject* buoy = GameObject::Create("Buoy");
  buoy->GetTransform().SetPosition(Vector3(5, 0, 100));
  auto* wobble = buoy->AddComponent<CycleAnimation>();
  wobble->m_moveSpeed = Vector3(0, 0, 1);
  wobble->m_moveAmount = Vector3(0, 0, 4);
  for (int frame = 0; frame < 400; ++frame) {
    Step();
    ASSERT_GE(wobble->m_moveCycle.z, 0.0f);
    ASSERT_LT(wobble->m_moveCycle.z, CycleAnimation::c_TwoPi);
    // The expected place is worked out from the cycle the component reports, so the check holds
    // whatever phase it starts in. It also shows that the offset is taken from the fixed base of
    // 100 and does not add up from frame to frame.
    ASSERT_NEAR(buoy->GetTransform().Position().z, 100.0f + 4.0f * std::sin(wobble->m_moveCycle.z), 1e-3f);
    ASSERT_NEAR(buoy->GetTransform().Position().x, 5.0f, 1e-4f);
  }
  const Vector3 last = buoy->GetTransform().Position();
  wobble->SetEnabled(false);
  Step(10);
  EXPECT_NEAR(Vector3::Distance(buoy->GetTransform().Position(), last), 0.0f, 1e-5f);
}

TEST_F(SmallAnimatorsTest, AnIncrementalSpinTurnsNinetyDegreesASecondFromARandomStartAndNoneAtMultiplierZero) {
  Random::InitState(9);
  GameObject* beacon = GameObject::Create("Beacon");
  beacon->GetTransform().SetLocalEulerAngles(Vector3(20, 0, 30));
  auto* spin = beacon->AddComponent<CycleAnimation2>();
  spin->m_rotSpeed = Vector3(0, 90, 0);
  Step();
  // Read only after the first frame, because that frame replaces the authored angles with the
  // random start; the 20 and 30 set above are gone by then.
  const float start = beacon->GetTransform().LocalEulerAngles().y;
  EXPECT_NEAR(beacon->GetTransform().LocalEulerAngles().x, 0.0f, 1e-3f);
  EXPECT_NEAR(beacon->GetTransform().LocalEulerAngles().z, 0.0f, 1e-3f);
  Step(25);  // 0.5 s
  float turned = beacon->GetTransform().LocalEulerAngles().y - start;
  // The heading may pass 360 on the way: from 340 it ends at 25, a difference of -315, which
  // becomes 45 again.
  if (turned < 0.0f) turned += 360.0f;
  EXPECT_NEAR(turned, 45.0f, 0.05f);

  spin->m_speedMultiplier = 0.0f;
  const Quaternion held = beacon->GetTransform().LocalRotation();
  Step(25);
  EXPECT_LT(Quaternion::Angle(beacon->GetTransform().LocalRotation(), held), 1e-4f);
}

TEST_F(SmallAnimatorsTest, SpinnersAndDriftersKeepTheirOwnClocks) {
  GameObject* dish = GameObject::Create("Dish");
  dish->GetTransform().SetRotation(Quaternion::Euler(10, 20, 0));
  dish->AddComponent<Rotate>();
  GameObject* fan = GameObject::Create("Fan");
  fan->AddComponent<RotateThis>();
  GameObject* gauge = GameObject::Create("Gauge");
  auto* needle = GameObject::Create("Needle")->AddComponent<RotationScaler>();
  needle->m_inputRotation.Reset(&gauge->GetTransform());
  needle->m_scaleFactor = 2.0f;
  gauge->GetTransform().SetLocalEulerAngles(Vector3(0, 0, 15));
  auto* cloud = GameObject::Create("Cloud")->AddComponent<XFormer>();
  cloud->m_ignoreTimeScale = true;
  cloud->m_moveSpeed = Vector3(10, 0, 0);
  Step();
  Step(25);  // 0.5 s
  // Both Steps count: 26 frames of 0.02 s at 100 degrees a second make 52.
  EXPECT_NEAR(dish->GetTransform().Rotation().EulerAngles().y, 20.0f + 52.0f, 0.05f) << "100 a second, from its start";
  EXPECT_NEAR(dish->GetTransform().Rotation().EulerAngles().x, 10.0f, 0.05f);
  // The gauge's 15 degrees times the scale factor of 2.
  EXPECT_NEAR(needle->GetTransform().LocalEulerAngles().z, 30.0f, 1e-3f);

  // From here only what ignores game time may move. In ten frames the fan turns 10 x 5 = 50
  // degrees, and the cloud, at 10 units a second over 0.2 s of real time, moves 2 units.
  Time::SetTimeScale(0.0f);  // paused
  const Quaternion fanBefore = fan->GetTransform().LocalRotation();
  const float cloudBefore = cloud->GetTransform().Position().x;
  const float dishBefore = dish->GetTransform().Rotation().EulerAngles().y;
  Step(10);
  EXPECT_NEAR(Quaternion::Angle(fan->GetTransform().LocalRotation(), fanBefore), 50.0f, 0.05f) << "5 a frame";
  EXPECT_NEAR(cloud->GetTransform().Position().x - cloudBefore, 2.0f, 1e-3f) << "real time";
  EXPECT_NEAR(dish->GetTransform().Rotation().EulerAngles().y, dishBefore, 1e-3f) << "game time stands still";
}

TEST_F(SmallAnimatorsTest, APosterFacesTheCameraOnItsFlaggedAxesOnly) {
  GameObject* eye = GameObject::Create("Eye");
  eye->GetTransform().SetPosition(Vector3(0, 50, 0));
  // The card-to-camera offset is (-300, -30, -400), and a flag that is off zeroes its component
  // before normalising. Without y the card stays upright, facing (-0.6, 0, -0.8); with y alone it
  // looks straight down.
  const struct {
    bool x, y, z;
    Vector3 facing;
  } cases[] = {{true, true, true, Vector3(-300, 50 - 80, -400).Normalized()},
               {true, false, true, Vector3(-300, 0, -400).Normalized()},
               {false, true, false, Vector3(0, -1, 0)}};
  for (const auto& c : cases) {
    // A new card for each case, so no turn left from the previous flags can carry over.
    GameObject* card = GameObject::Create("Card");
    card->GetTransform().SetPosition(Vector3(300, 80, 400));
    auto* poster = card->AddComponent<PosterToCamera>();
    poster->m_target.Reset(eye);
    poster->m_xAxis = c.x;
    poster->m_yAxis = c.y;
    poster->m_zAxis = c.z;
    Step();
    EXPECT_NEAR(Vector3::Distance(card->GetTransform().Forward(), c.facing), 0.0f, 1e-3f) << c.x << c.y << c.z;
    Object::Destroy(card);
  }
}

}  // namespace
