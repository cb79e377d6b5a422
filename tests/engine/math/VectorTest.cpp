/*
 * Checks the vector types against hand-worked results, first at compile time through static_assert
 * and then in gtest cases that share no state. ExactlyEquals is used where a result must match
 * without tolerance, == and Near where rounding is allowed. Larger cases walk a local table of
 * inputs and expected outputs, while the SmoothDamp case simulates many frames and checks the
 * steps as well as the end.
 */
#include <gtest/gtest.h>

#include "engine/math/Vector2.h"
#include "engine/math/Vector3.h"
#include "engine/math/Vector4.h"
#include "support/MathExpect.h"

using namespace engine;

namespace {

using test::Near;

// The basic operations stay usable in constant expressions (tables of directions, defaults).
static_assert(Vector3::Cross(Vector3::Up(), Vector3::Forward()).ExactlyEquals(Vector3::Right()));
// Traced: (2, 4, 6) minus (1, 1, 1) is (1, 3, 5). Small whole numbers are exact in float, so no
// tolerance is needed.
static_assert((Vector3(1, 2, 3) * 2.0f - Vector3::One()).ExactlyEquals({1, 3, 5}));
static_assert(Vector3::Lerp(Vector3::Zero(), Vector3(2, 4, 6), 0.5f) == Vector3(1, 2, 3));
static_assert(Vector2::Perpendicular(Vector2::Right()).ExactlyEquals(Vector2::Up()));
// Clamp cuts 5 down to the upper bound 3; InverseLerp gives (3 - 2) / (4 - 2) = 0.5.
static_assert(Mathf::Clamp(5.0f, 0.0f, 3.0f) == 3.0f && Mathf::InverseLerp(2.0f, 4.0f, 3.0f) == 0.5f);

}  // namespace

// The three axis products are rotations of one another and put their 1 in x, y and z in turn, so a
// swapped sign in one component fails at least one of them.
TEST(Vector3, CrossFollowsTheLeftHandedAxes) {
  EXPECT_TRUE(Vector3::Cross(Vector3::Up(), Vector3::Forward()).ExactlyEquals(Vector3::Right()));
  EXPECT_TRUE(Vector3::Cross(Vector3::Forward(), Vector3::Right()).ExactlyEquals(Vector3::Up()));
  EXPECT_TRUE(Vector3::Cross(Vector3::Right(), Vector3::Up()).ExactlyEquals(Vector3::Forward()));
  // By component: 2*6 - 3*5 = -3, 3*4 - 1*6 = 6, 1*5 - 2*4 = -3.
  EXPECT_TRUE(Near(Vector3::Cross({1, 2, 3}, {4, 5, 6}), {-3, 6, -3}));
}

TEST(Vector3, EqualityToleratesRoundingButNotRealDifferences) {
  const Vector3 a(1.0f, 2.0f, 3.0f);
  // Two offsets of 4e-6 make a difference about 5.7e-6 long, which == must accept, while 2e-5 on
  // one axis must already count as different. Both offsets are well above the float spacing near 3
  // (about 2.4e-7), so they survive the addition.
  const Vector3 nearly = a + Vector3(4e-6f, 0.0f, 4e-6f);
  EXPECT_TRUE(a == nearly);
  EXPECT_FALSE(a != nearly);
  EXPECT_FALSE(a.ExactlyEquals(nearly));
  EXPECT_TRUE(a != a + Vector3(0.0f, 2e-5f, 0.0f));
  EXPECT_TRUE(Vector2(1.0f, 1.0f) == Vector2(1.0f, 1.0f + 5e-6f));
  EXPECT_TRUE(Vector2(1.0f, 1.0f) != Vector2(1.0f, 1.0001f));
}

TEST(Vector3, NormalizingZeroOrTinyGivesZero) {
  struct Case {
    Vector3 in;
    Vector3 out;
  };
  // The last two rows bracket the cut-off: a length of 1e-6 counts as zero, while 2e-5 must still
  // be scaled up to a full unit vector. In the first row the length is 5, hence 3/5 and 4/5.
  const Case cases[] = {
      {{3, 0, 4}, {0.6f, 0, 0.8f}}, {{0, -5, 0}, {0, -1, 0}},   {{0, 0, 0}, {0, 0, 0}},
      {{1e-6f, 0, 0}, {0, 0, 0}},   {{2e-5f, 0, 0}, {1, 0, 0}},
  };
  for (const Case& c : cases) {
    EXPECT_TRUE(Near(c.in.Normalized(), c.out)) << c.in.x << "," << c.in.y << "," << c.in.z;
    Vector3 v = c.in;
    v.Normalize();
    // The in-place and the copying form must agree to the last bit, so this comparison has no
    // tolerance.
    EXPECT_TRUE(v.ExactlyEquals(c.in.Normalized()));
  }
  EXPECT_TRUE(Vector2(0.0f, 0.0f).Normalized().ExactlyEquals(Vector2::Zero()));
  EXPECT_TRUE(Vector2(0.0f, -2.0f).Normalized() == Vector2::Down());
  EXPECT_TRUE(Vector4(0, 0, 0, 1e-7f).Normalized().ExactlyEquals(Vector4::Zero()));
}

TEST(Vector3, ConvertsToAndFromVector2AndVector4) {
  // Copy initialization compiles only while the conversion is implicit. Going up fills z with 0;
  // going down drops z.
  const Vector3 fromV2 = Vector2(1.0f, 2.0f);
  EXPECT_TRUE(fromV2.ExactlyEquals({1.0f, 2.0f, 0.0f}));
  const Vector2 fromV3 = Vector3(1.0f, 2.0f, 3.0f);
  EXPECT_TRUE(fromV3.ExactlyEquals({1.0f, 2.0f}));
  EXPECT_TRUE(Vector3(5.0f, 6.0f).ExactlyEquals({5.0f, 6.0f, 0.0f}));
  const Vector4 point(Vector3(1.0f, 2.0f, 3.0f), 1.0f);
  EXPECT_TRUE(point.ExactlyEquals({1.0f, 2.0f, 3.0f, 1.0f}));
  EXPECT_TRUE(static_cast<Vector3>(point).ExactlyEquals({1.0f, 2.0f, 3.0f}));
}

TEST(Vector3, IndexesComponents) {
  Vector3 v(1.0f, 2.0f, 3.0f);
  // Writing through the index and reading the named member proves that [] refers to the component
  // itself and not to a copy.
  v[2] = 9.0f;
  EXPECT_EQ(v[0], 1.0f);
  EXPECT_EQ(v[1], 2.0f);
  EXPECT_EQ(v.z, 9.0f);
  Vector4 h(1, 2, 3, 4);
  h[3] = 7.0f;
  EXPECT_EQ(h.w, 7.0f);
}

TEST(Vector3, AnglesInDegrees) {
  struct Case {
    Vector3 from, to;
    float angle;
  };
  // In the nearly parallel row the cosine is about 1 - 5e-7, only some eight float steps below 1,
  // so a float arccosine could miss the 1e-4 tolerance. The zero vector has no direction, and the
  // rule is an angle of 0 rather than NaN.
  const Case cases[] = {
      {Vector3::Right(), Vector3::Up(), 90.0f},    {Vector3::Right(), Vector3::Right() * 5.0f, 0.0f},
      {Vector3::Right(), Vector3::Left(), 180.0f}, {{1, 1, 0}, {1, 0, 0}, 45.0f},
      {{1, 0, 0}, {1, 1e-3f, 0}, 0.0572957f},  // nearly parallel stays accurate
      {Vector3::Zero(), Vector3::Up(), 0.0f},
  };
  for (const Case& c : cases) EXPECT_NEAR(Vector3::Angle(c.from, c.to), c.angle, 1e-4f) << c.angle;

  // Turning right about up is positive, as a left-handed yaw should be.
  EXPECT_NEAR(Vector3::SignedAngle(Vector3::Forward(), Vector3::Right(), Vector3::Up()), 90.0f, 1e-4f);
  EXPECT_NEAR(Vector3::SignedAngle(Vector3::Right(), Vector3::Forward(), Vector3::Up()), -90.0f, 1e-4f);
  EXPECT_NEAR(Vector2::Angle(Vector2::Right(), {-1, -1}), 135.0f, 1e-4f);
  // In the plane, counter-clockwise from right to up is positive; swapping the arguments flips the
  // sign.
  EXPECT_NEAR(Vector2::SignedAngle(Vector2::Right(), Vector2::Up()), 90.0f, 1e-4f);
  EXPECT_NEAR(Vector2::SignedAngle(Vector2::Up(), Vector2::Right()), -90.0f, 1e-4f);
}

TEST(Vector3, ProjectsAndReflects) {
  const Vector3 v(1.0f, 2.0f, 3.0f);
  // The length of the axis must cancel out: the dot product 8 over the squared length 16 is 0.5,
  // and 0.5 * 4 gives 2.
  EXPECT_TRUE(Near(Vector3::Project(v, Vector3::Up() * 4.0f), {0, 2, 0}));
  EXPECT_TRUE(Near(Vector3::Project(v, Vector3::Zero()), Vector3::Zero()));
  EXPECT_TRUE(Near(Vector3::ProjectOnPlane(v, Vector3::Up()), {1, 0, 3}));
  EXPECT_TRUE(Near(Vector3::Project(v, {1, 1, 0}), {1.5f, 1.5f, 0}));
  // Reflection is v - 2 * dot(v, n) * n; the dot product is -1, so y goes from -1 to 1 and x
  // stays.
  EXPECT_TRUE(Near(Vector3::Reflect({1, -1, 0}, Vector3::Up()), {1, 1, 0}));
  EXPECT_TRUE(Vector2::Reflect({1, -1}, Vector2::Up()) == Vector2(1, 1));
  EXPECT_TRUE(Vector2::Perpendicular(Vector2::Right()).ExactlyEquals(Vector2::Up()));
}

TEST(Vector3, ClampMagnitudeMoveTowardsAndLerp) {
  EXPECT_TRUE(Near(Vector3::ClampMagnitude({0, 0, 10}, 2.0f), {0, 0, 2}));
  EXPECT_TRUE(Near(Vector3::ClampMagnitude({0, 1, 0}, 2.0f), {0, 1, 0}));

  // The target is 5 away, so a step of 2.5 covers half of (3, 4, 0).
  EXPECT_TRUE(Near(Vector3::MoveTowards(Vector3::Zero(), {3, 4, 0}, 2.5f), {1.5f, 2, 0}));
  // Lands exactly on the target rather than passing it.
  EXPECT_TRUE(Vector3::MoveTowards({1, 1, 1}, {1, 1, 2}, 5.0f).ExactlyEquals({1, 1, 2}));
  EXPECT_TRUE(Near(Vector2::MoveTowards({0, 0}, {0, 10}, 3.0f), {0, 3}));

  // Lerp holds t within 0 to 1, so 1.5 ends at b and -1 at a; the unclamped form goes on to 1.5
  // times b.
  const Vector3 a(0, 0, 0), b(10, 20, 30);
  EXPECT_TRUE(Near(Vector3::Lerp(a, b, 0.5f), {5, 10, 15}));
  EXPECT_TRUE(Near(Vector3::Lerp(a, b, 1.5f), b));
  EXPECT_TRUE(Near(Vector3::LerpUnclamped(a, b, 1.5f), {15, 30, 45}));
  EXPECT_TRUE(Near(Vector3::Lerp(a, b, -1.0f), a));
  EXPECT_TRUE(Vector4::Lerp({0, 0, 0, 0}, {2, 2, 2, 2}, 0.5f) == Vector4(1, 1, 1, 1));
}

TEST(Vector3, ComponentWiseHelpers) {
  EXPECT_TRUE(Vector3::Scale({1, 2, 3}, {2, 3, -1}).ExactlyEquals({2, 6, -3}));
  // The winners come from both operands, so returning either whole vector would fail.
  EXPECT_TRUE(Vector3::Min({1, 5, -2}, {3, 0, -1}).ExactlyEquals({1, 0, -2}));
  EXPECT_TRUE(Vector3::Max({1, 5, -2}, {3, 0, -1}).ExactlyEquals({3, 5, -1}));
  EXPECT_TRUE((2.0f * Vector3(1, 2, 3)).ExactlyEquals(Vector3(1, 2, 3) * 2.0f));
  EXPECT_TRUE((Vector3(2, 4, 6) / 2.0f).ExactlyEquals({1, 2, 3}));
  EXPECT_TRUE((-Vector3(1, -2, 3)).ExactlyEquals({-1, 2, -3}));
  EXPECT_FLOAT_EQ(Vector4::Dot({1, 2, 3, 4}, {1, 1, 1, 1}), 10.0f);
}

TEST(Vector3, SmoothDampConvergesWithoutOvershoot) {
  struct Case {
    Vector3 start, target, startVelocity;
    float smoothTime, maxSpeed;
  };
  const Case cases[] = {
      {{0, 0, 0}, {10, -5, 3}, {0, 0, 0}, 0.3f, Mathf::c_Infinity},
      {{0, 0, 0}, {1, 0, 0}, {40, 0, 0}, 0.2f, Mathf::c_Infinity},  // launched at the target
      {{0, 0, 0}, {100, 0, 0}, {0, 0, 0}, 0.5f, 5.0f},              // capped speed
  };
  // 3000 steps of 0.02 make 60 seconds. The capped case needs at least 20 of them to cover 100
  // units at speed 5.
  for (const Case& c : cases) {
    Vector3 p = c.start, velocity = c.startVelocity;
    const Vector3 approach = c.target - c.start;
    for (int i = 0; i < 3000; ++i) {
      const Vector3 before = p;
      p = Vector3::SmoothDamp(p, c.target, velocity, c.smoothTime, c.maxSpeed, 0.02f);
      // The dot product turns positive once p lies beyond the target along the line of approach;
      // 1e-4 leaves room for rounding.
      ASSERT_LE(Vector3::Dot(p - c.target, approach), 1e-4f) << "overshot at step " << i;
      // With an infinite speed this bound is infinite too, so it only tests the capped case: 5 *
      // 0.02 = 0.1 per step, plus 0.1 percent for rounding.
      ASSERT_LE(Vector3::Distance(p, before), c.maxSpeed * 0.02f * 1.001f);
    }
    EXPECT_TRUE(Near(p, c.target, 1e-3f));
  }

  Vector2 q(0, 0), v2(0, 0);
  for (int i = 0; i < 500; ++i) q = Vector2::SmoothDamp(q, {3, 4}, v2, 0.3f, Mathf::c_Infinity, 0.02f);
  EXPECT_TRUE(q == Vector2(3, 4));
}
