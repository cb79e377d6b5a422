// Tweens on a fake clock: easing along the way, scaled against real time under a time scale of
// 0, delays, killing by target, targets that are destroyed, and callbacks that chain.
#include <gtest/gtest.h>

#include "engine/anim/Tween.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "support/HeadlessEngine.h"
#include "support/MathExpect.h"

namespace {

using namespace engine;
using test::Near;

// Starts tweens on real transforms, advances the engine in steps of 0.25 s and checks where the
// values stand after so many steps. A one-second tween with no delay and a time scale of 1 is n/4
// of the way through after n steps. Settings are chained onto the call that starts a tween, before
// a Step runs it. Callbacks capture locals by reference, so a tween has to be over before those
// locals go out of scope.
class TweenTest : public test::HeadlessEngineTest {
 protected:
  Transform& Make(const Vector3& at = Vector3::Zero()) {
    GameObject* object = GameObject::Create("Tweened");
    object->GetTransform().SetPosition(at);
    return object->GetTransform();
  }
};

TEST_F(TweenTest, MoveFollowsItsEaseAndEndsExactlyOnTheTarget) {
  struct Case {
    Ease ease;
    float quarter, half;  // progress along the way at 1/4 and 1/2 of the time
  };
  // Linear gives p, InQuad p * p and OutCubic 1 - (1 - p)^3: at a quarter of the time 0.25, 0.0625
  // and 1 - 0.421875 = 0.578125.
  const Case cases[] = {
      {Ease::Linear, 0.25f, 0.5f}, {Ease::InQuad, 0.0625f, 0.25f}, {Ease::OutCubic, 0.578125f, 0.875f}};
  for (const Case& c : cases) {
    SCOPED_TRACE(static_cast<int>(c.ease));
    Transform& t = Make();
    int completions = 0;
    Tween::MoveTo(t, Vector3(0, 0, 8), 1.0f).SetEase(c.ease).OnComplete([&] { ++completions; });
    Step(1, 0.25);  // the tween's first frame
    EXPECT_TRUE(Near(t.Position(), Vector3(0, 0, 8 * c.quarter), 1e-4f));
    Step(1, 0.25);
    EXPECT_TRUE(Near(t.Position(), Vector3(0, 0, 8 * c.half), 1e-4f));
    // Runs to 1.25 s, one frame past the end, so an overshoot or a second completion would show.
    Step(3, 0.25);
    EXPECT_TRUE(Near(t.Position(), Vector3(0, 0, 8)));
    EXPECT_EQ(completions, 1);
    EXPECT_FALSE(Tween::IsTweening(t));
  }
}

TEST_F(TweenTest, TimeScaleZeroHoldsScaledTweensWhileRealTimeOnesRun) {
  Transform& scaled = Make();
  Transform& real = Make();
  Tween::ScaleTo(scaled, Vector3(3, 3, 3), 1.0f);
  Tween::ScaleTo(real, Vector3(3, 3, 3), 1.0f).SetUpdate(true);
  Time::SetTimeScale(0.0f);
  Step(2, 0.25);
  EXPECT_TRUE(Near(scaled.LocalScale(), Vector3::One()));
  EXPECT_TRUE(Near(real.LocalScale(), Vector3(2, 2, 2), 1e-4f));
  Step(2, 0.25);
  EXPECT_TRUE(Near(real.LocalScale(), Vector3(3, 3, 3)));
  // The scaled tween goes on from its start: half a second later it stands at 2, where counting
  // the held second would have put it at 3.
  Time::SetTimeScale(1.0f);
  Step(2, 0.25);
  EXPECT_TRUE(Near(scaled.LocalScale(), Vector3(2, 2, 2), 1e-4f));
}

TEST_F(TweenTest, DelayWaitsAndTheStartIsTakenWhenTheTweenStarts) {
  Transform& t = Make();
  Tween::MoveTo(t, Vector3(10, 0, 0), 1.0f).SetDelay(0.5f);
  Step(1, 0.25);
  EXPECT_TRUE(Near(t.Position(), Vector3::Zero()));
  t.SetPosition(Vector3(6, 0, 0));  // moved by something else during the delay
  Step(1, 0.25);                    // the delay ends exactly here
  EXPECT_TRUE(Near(t.Position(), Vector3(6, 0, 0)));
  // The start is the 6 found after the delay, so half way is 6 + 4 * 0.5 = 8; a start stored at
  // creation would give 5.
  Step(2, 0.25);
  EXPECT_TRUE(Near(t.Position(), Vector3(8, 0, 0), 1e-4f));
}

TEST_F(TweenTest, KillByTargetStopsOrCompletes) {
  Transform& t = Make();
  int completions = 0;
  Tween::MoveTo(t, Vector3(4, 0, 0), 1.0f).OnComplete([&] { ++completions; });
  Tween::RotateTo(t, Quaternion::Euler(0, 90, 0), 1.0f);
  Step(1, 0.25);
  EXPECT_EQ(Tween::Kill(t.GetGameObject()), 2);  // the object's tweens are its transform's
  // Enough time for a live move to finish: x staying at 1, a quarter of 4, shows that the kill
  // left it in place.
  Step(4, 0.25);
  EXPECT_TRUE(Near(t.Position(), Vector3(1, 0, 0), 1e-4f));
  EXPECT_EQ(completions, 0);

  Tween::MoveTo(t, Vector3(4, 0, 0), 1.0f).OnComplete([&] { ++completions; });
  // With true the move jumps to its end and fires its callback inside Kill, with no Step needed.
  EXPECT_EQ(Tween::Kill(t, true), 1);
  EXPECT_TRUE(Near(t.Position(), Vector3(4, 0, 0)));
  EXPECT_EQ(completions, 1);
  EXPECT_EQ(Tween::ActiveCount(), 0);
}

TEST_F(TweenTest, DestroyedTargetEndsItsTweensWithoutCallback) {
  Transform& t = Make();
  int completions = 0;
  Tween handle = Tween::ScaleTo(t, Vector3::Zero(), 1.0f).OnComplete([&] { ++completions; });
  Step(1, 0.25);
  Object::Destroy(&t.GetGameObject());
  Step(5, 0.25);
  EXPECT_FALSE(handle.IsActive());
  EXPECT_EQ(completions, 0);
  handle.SetEase(Ease::OutBack).Kill();  // a stale handle is harmless
}

TEST_F(TweenTest, LocalAndWorldTargetsUnderATurnedParent) {
  Transform& parent = Make(Vector3(100, 0, 0));
  parent.SetRotation(Quaternion::Euler(0, 90, 0));
  GameObject* child = GameObject::Create("Child", &parent);
  Transform& t = child->GetTransform();
  Tween::MoveLocalTo(t, Vector3(0, 0, 5), 0.5f);
  Tween::RotateLocalTo(t, Quaternion::Euler(0, 0, 45), 0.5f);
  Step(3, 0.25);
  EXPECT_TRUE(Near(t.Position(), Vector3(105, 0, 0), 1e-4f));  // local +z is world +x here
  EXPECT_EQ(t.LocalRotation(), Quaternion::Euler(0, 0, 45));
  // World targets have to be converted through the parent: the world origin is (0, 0, -100) in its
  // turned space.
  Tween::MoveTo(t, Vector3(0, 0, 0), 0.5f);
  Tween::RotateTo(t, Quaternion::Identity(), 0.5f);
  Step(3, 0.25);
  EXPECT_TRUE(Near(t.Position(), Vector3::Zero(), 1e-4f));
  EXPECT_EQ(t.Rotation(), Quaternion::Identity());
}

TEST_F(TweenTest, ValueTweensAndCallbacksThatChain) {
  Transform& t = Make();
  std::vector<float> seen;
  Tween::Value(t, 10.0f, 20.0f, 0.5f, [&](float v) { seen.push_back(v); }).OnComplete([&] {
    Tween::MoveTo(t, Vector3(1, 0, 0), 0.5f);  // started from inside the runner's pass
  });
  // The second frame ends the value tween at 20 and runs the callback, so the target is already
  // tweening again when asked below.
  Step(2, 0.25);
  ASSERT_EQ(seen.size(), 2u);
  EXPECT_FLOAT_EQ(seen[0], 15.0f);
  EXPECT_FLOAT_EQ(seen[1], 20.0f);
  EXPECT_TRUE(Tween::IsTweening(t));
  Step(2, 0.25);
  EXPECT_TRUE(Near(t.Position(), Vector3(1, 0, 0)));
}

}  // namespace
