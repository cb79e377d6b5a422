// The small animators placed on scene objects: the bob of UpDownAnimation (a fixed step a frame,
// turning at its top) and KeepLevel holding only the flagged world angle.
#include <gtest/gtest.h>

#include "FxTestSupport.h"
#include "engine/math/Quaternion.h"
#include "scenery/KeepLevel.h"
#include "scenery/UpDownAnimation.h"

namespace {

using namespace engine;

class SmallAnimatorsTest : public fxtest::FxTest {};

TEST_F(SmallAnimatorsTest, UpDownMovesOnePointEightUnitsASecondAtSixtyFramesAndTurnsAfterTwentyFive) {
  GameObject* buoy = GameObject::Create("Buoy");
  buoy->GetTransform().SetPosition(Vector3(0, 10, 0));
  auto* bob = buoy->AddComponent<UpDownAnimation>();
  int turnedAfter = 0;
  for (int frame = 1; frame <= 60 && turnedAfter == 0; ++frame) {
    Step(1, 1.0 / 60.0);
    if (!bob->bUp) turnedAfter = frame;
  }
  EXPECT_EQ(turnedAfter, 26) << "0.75 units at 0.03 a frame is passed on the 26th";
  EXPECT_NEAR(buoy->GetTransform().Position().y, 10.0f + 26 * 0.03f, 1e-4f);
  Step(20, 1.0 / 60.0);
  EXPECT_NEAR(buoy->GetTransform().Position().y, 10.0f + 26 * 0.03f - 20 * 0.03f, 1e-4f) << "on its way down";
  Step(10, 1.0 / 60.0);
  EXPECT_TRUE(bob->bUp) << "and up again from where it started";
  EXPECT_NEAR(bob->posEnd.y, 10.75f, 1e-5f);
}

TEST_F(SmallAnimatorsTest, KeepLevelWithOnlyTheHeadingFlaggedLeavesPitchAndRollAlone) {
  GameObject* mast = GameObject::Create("Mast");
  mast->AddComponent<KeepLevel>();
  mast->GetTransform().SetRotation(Quaternion::Euler(12, 70, -8));
  Step();
  const Vector3 angles = mast->GetTransform().Rotation().EulerAngles();
  EXPECT_NEAR(angles.x, 12.0f, 1e-3f);
  EXPECT_NEAR(angles.y, 0.0f, 1e-3f);
  EXPECT_NEAR(angles.z, 360.0f - 8.0f, 1e-3f);
}

}  // namespace
