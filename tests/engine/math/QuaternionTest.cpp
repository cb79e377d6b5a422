/*
 * Checks rotations by what they do to vectors and by their angle from a reference, rather than by
 * raw components, because q and -q describe the same rotation. SameRotation and SameAngles carry
 * that idea: one measures the angle between two quaternions, the other compares Euler angles
 * modulo a full turn. The first tests fix the axis directions and the Euler order, and later ones
 * rely on both when they build their expected values. Degenerate input such as a zero axis, a zero
 * direction or gimbal lock is expected to give a usable rotation.
 */
#include <gtest/gtest.h>

#include "engine/math/Quaternion.h"
#include "support/MathExpect.h"

using namespace engine;

namespace {

using test::Near;

// Same rotation to within maxDegrees (q and -q count as the same).
testing::AssertionResult SameRotation(const Quaternion& got, const Quaternion& expected, float maxDegrees = 1e-3f) {
  // Angle ignores the overall sign of either quaternion and returns degrees; the failure message
  // includes it, to tell a near miss from a wrong rotation.
  const float angle = Quaternion::Angle(got, expected);
  if (angle <= maxDegrees) return testing::AssertionSuccess();
  return testing::AssertionFailure() << "(" << got.x << ", " << got.y << ", " << got.z << ", " << got.w << ") is "
                                     << angle << " degrees from (" << expected.x << ", " << expected.y << ", "
                                     << expected.z << ", " << expected.w << ")";
}

// Compares modulo a full turn, so 359.9995 matches 0 with a difference of 0.0005. A plain
// subtraction would fail whenever rounding lands on the other side of zero.
testing::AssertionResult SameAngles(const Vector3& got, const Vector3& expected, float tolerance = 1e-3f) {
  for (int i = 0; i < 3; ++i)
    if (Mathf::Abs(Mathf::DeltaAngle(got[i], expected[i])) > tolerance)
      return testing::AssertionFailure() << "(" << got.x << ", " << got.y << ", " << got.z << ") is not (" << expected.x
                                         << ", " << expected.y << ", " << expected.z << ")";
  return testing::AssertionSuccess();
}

// Right, up and forward are +x, +y and +z. A positive yaw turns forward to the right and a
// positive pitch turns it down; the expected values below depend on these signs.
const Vector3 c_Right = Vector3::Right(), c_Left = Vector3::Left(), c_Up = Vector3::Up(), c_Down = Vector3::Down(),
              c_Forward = Vector3::Forward(), c_Back = Vector3::Back();

}  // namespace

TEST(Quaternion, KnownRotationsOfTheAxes) {
  struct Case {
    const char* what;
    Quaternion rotation;
    Vector3 in, out;
  };
  const float s = 0.70710678f;
  // The mixed rows separate the Euler order from its alternatives. For Euler(90, 0, 90), roll
  // takes right to up, then pitch takes up to forward; pitching first would leave right alone and
  // end at up. A turn of 120 degrees about (1, 1, 1) cycles the axes, so right becomes up. A zero
  // axis names no rotation and must leave the vector unchanged.
  const Case cases[] = {
      {"yaw right", Quaternion::AngleAxis(90, c_Up), c_Forward, c_Right},
      {"yaw left", Quaternion::AngleAxis(-90, c_Up), c_Forward, c_Left},
      {"pitch down", Quaternion::AngleAxis(90, c_Right), c_Forward, c_Down},
      {"roll", Quaternion::AngleAxis(90, c_Forward), c_Right, c_Up},
      {"half turn", Quaternion::AngleAxis(180, c_Up), c_Right, c_Left},
      {"unnormalised axis", Quaternion::AngleAxis(90, {0, 7, 0}), c_Forward, c_Right},
      {"diagonal", Quaternion::AngleAxis(120, {1, 1, 1}), c_Right, c_Up},
      {"Euler yaw", Quaternion::Euler(0, 90, 0), c_Forward, c_Right},
      {"Euler pitch", Quaternion::Euler(90, 0, 0), c_Forward, c_Down},
      {"Euler 30 pitch", Quaternion::Euler(30, 0, 0), c_Forward, {0, -0.5f, 0.8660254f}},
      {"Euler roll", Quaternion::Euler(0, 0, 90), c_Right, c_Up},
      {"Euler roll of up", Quaternion::Euler(0, 0, 90), c_Up, c_Left},
      // z first, then x, then y:
      {"pitch then yaw", Quaternion::Euler(90, 90, 0), c_Right, c_Back},
      {"roll then yaw", Quaternion::Euler(0, 90, 90), c_Right, c_Up},
      {"roll then pitch", Quaternion::Euler(90, 0, 90), c_Right, c_Forward},
      {"yaw 45", Quaternion::Euler(0, 45, 0), c_Forward, {s, 0, s}},
      {"Vector3 overload", Quaternion::Euler(Vector3(0, 90, 0)), c_Forward, c_Right},
      {"identity", Quaternion::Identity(), {1, 2, 3}, {1, 2, 3}},
      {"default", Quaternion(), {1, 2, 3}, {1, 2, 3}},
      {"zero axis", Quaternion::AngleAxis(90, Vector3::Zero()), {1, 2, 3}, {1, 2, 3}},
  };
  for (const Case& c : cases) EXPECT_TRUE(Near(c.rotation * c.in, c.out)) << c.what;
}

TEST(Quaternion, EulerAppliesZThenXThenY) {
  // {400, -725, 1000} goes beyond a full turn on each axis and must act like {40, -5, 280}.
  const Vector3 cases[] = {{10, 20, 30}, {-45, 170, 5}, {89, -30, 60}, {400, -725, 1000}, {0, 0, -90}};
  for (const Vector3& e : cases) {
    // The rightmost factor acts first, so z stands last in the product.
    const Quaternion composed =
        Quaternion::AngleAxis(e.y, c_Up) * Quaternion::AngleAxis(e.x, c_Right) * Quaternion::AngleAxis(e.z, c_Forward);
    EXPECT_TRUE(SameRotation(Quaternion::Euler(e), composed)) << e.x << "," << e.y << "," << e.z;
  }
}

TEST(Quaternion, EulerAnglesReadBack) {
  struct Case {
    Vector3 in, out;
  };
  // Angles read back in a standard form: pitch between 270 and 90 through 0, yaw and roll from 0
  // up to 360. A pitch of 100 therefore returns as 80 with yaw and roll turned by 180. At the lock
  // roll is reported as 0: {90, 30, 20} gives yaw 30 - 20 = 10, and {-90, 30, 20} gives 30 + 20 =
  // 50.
  const Case cases[] = {
      {{-30, 0, 0}, {330, 0, 0}},    {{10, 20, 30}, {10, 20, 30}},
      {{180, 0, 0}, {0, 180, 180}},  {{0, -90, 0}, {0, 270, 0}},
      {{0, 0, -45}, {0, 0, 315}},    {{100, 0, 0}, {80, 180, 180}},  // pitch past vertical becomes a flip
      {{400, 0, 0}, {40, 0, 0}},     {{-80, 350, 720}, {280, 350, 0}},
      {{90, 0, 0}, {90, 0, 0}},      {{-90, 0, 0}, {270, 0, 0}},
      {{90, 30, 20}, {90, 10, 0}},    // gimbal lock: only y - z matters, all of it goes to y
      {{-90, 30, 20}, {270, 50, 0}},  // and here y + z
  };
  for (const Case& c : cases) {
    const Vector3 got = Quaternion::Euler(c.in).EulerAngles();
    EXPECT_TRUE(SameAngles(got, c.out)) << "Euler(" << c.in.x << ", " << c.in.y << ", " << c.in.z << ")";
  }
  // Built by multiplying, so float rounding leaves them a hair off the lock: still read as locked.
  const Quaternion pitchedUp = Quaternion::AngleAxis(30, c_Up) * Quaternion::AngleAxis(90, c_Right);
  EXPECT_TRUE(SameAngles(pitchedUp.EulerAngles(), {90, 30, 0}));
  const Quaternion pitchedDown = Quaternion::AngleAxis(-40, c_Up) * Quaternion::AngleAxis(-90, c_Right);
  // The yaw of -40 reads back as 320, and the pitch of -90 as 270.
  EXPECT_TRUE(SameAngles(pitchedDown.EulerAngles(), {270, 320, 0}));
  // Exactly representable cases read back exactly, so game code can compare them.
  EXPECT_TRUE(Quaternion::Euler(-30, 0, 0).EulerAngles() == Vector3(330, 0, 0));
  EXPECT_TRUE(Quaternion::Euler(180, 0, 0).EulerAngles() == Vector3(0, 180, 180));
  // Exact comparison, so no rounding residue may appear for the identity.
  EXPECT_TRUE(Quaternion::Identity().EulerAngles().ExactlyEquals(Vector3::Zero()));
}

TEST(Quaternion, EulerAnglesRoundTripEverywhereIncludingNearGimbalLock) {
  // The values crowd around ±90, where yaw and roll stop being independent and a formula that
  // divides by the cosine of the pitch loses its precision.
  const float pitches[] = {-180, -135, -90,    -89.999f, -89.9f, -60,    -1,  0,   0.001f,
                           30,   89,   89.99f, 89.9999f, 90,     90.01f, 120, 179, 270};
  for (float x : pitches)
    for (float y = -180.0f; y <= 360.0f; y += 45.0f)
      for (float z = -180.0f; z <= 360.0f; z += 67.5f) {
        const Quaternion q = Quaternion::Euler(x, y, z);
        const Vector3 e = q.EulerAngles();
        // 360 itself is not allowed; a tiny negative angle that rounds up to it has to become 0.
        for (int i = 0; i < 3; ++i) ASSERT_TRUE(e[i] >= 0.0f && e[i] < 360.0f) << x << "," << y << "," << z;
        ASSERT_TRUE(e.x <= 90.0f || e.x >= 270.0f) << e.x;
        // The rotations are compared, not the angles, since the reading may differ from the input:
        // a pitch of 120 comes back as 60 with yaw and roll shifted by 180.
        ASSERT_TRUE(SameRotation(Quaternion::Euler(e), q, 1e-3f)) << x << "," << y << "," << z;
      }
  Quaternion q;
  q.SetEulerAngles({10, 20, 30});
  EXPECT_TRUE(SameRotation(q, Quaternion::Euler(10, 20, 30)));
}

TEST(Quaternion, ProductComposesRotations) {
  const Quaternion a = Quaternion::Euler(10, 70, -20), b = Quaternion::AngleAxis(33, {1, -2, 0.5f});
  const Vector3 v(0.3f, -1.2f, 2.0f);
  // The product must act like applying b first and then a.
  EXPECT_TRUE(Near((a * b) * v, a * (b * v)));
  EXPECT_TRUE(
      SameRotation(Quaternion::AngleAxis(30, c_Up) * Quaternion::AngleAxis(50, c_Up), Quaternion::AngleAxis(80, c_Up)));
  EXPECT_TRUE(Near(Quaternion::Inverse(a) * (a * v), v));
  EXPECT_TRUE(SameRotation(a * Quaternion::Inverse(a), Quaternion::Identity()));
  // A zero quaternion has no inverse; the result has to be identity, not a division by its zero
  // length.
  EXPECT_TRUE(SameRotation(Quaternion::Inverse(Quaternion(0, 0, 0, 0)), Quaternion::Identity()));
}

TEST(Quaternion, EqualityTreatsNegatedAsSameRotation) {
  const Quaternion q = Quaternion::Euler(10, 20, 30);
  const Quaternion negated(-q.x, -q.y, -q.z, -q.w);
  EXPECT_TRUE(q == negated);
  EXPECT_FALSE(q.ExactlyEquals(negated));
  // == accepts a small difference in angle: 0.05 degrees still counts as equal, 1 degree does not.
  // ExactlyEquals is the one that compares components.
  EXPECT_TRUE(q == q * Quaternion::AngleAxis(0.05f, c_Up));
  EXPECT_TRUE(q != q * Quaternion::AngleAxis(1.0f, c_Up));
  EXPECT_NEAR(Quaternion::Angle(q, negated), 0.0f, 1e-3f);
}

TEST(Quaternion, AngleBetweenRotations) {
  const Quaternion id = Quaternion::Identity();
  const Quaternion yaw30 = Quaternion::AngleAxis(30, c_Up), yaw70 = Quaternion::AngleAxis(70, c_Up);
  EXPECT_NEAR(Quaternion::Angle(yaw30, yaw70), 40.0f, 1e-3f);
  // The short way round, and small angles stay accurate.
  EXPECT_NEAR(Quaternion::Angle(id, Quaternion::AngleAxis(190, c_Right)), 170.0f, 1e-3f);
  // The cosine of half this angle differs from 1 by about 4e-9, less than a float can show. Taking
  // the arc cosine of the dot product would return 0, so Angle needs a method that stays accurate
  // here.
  EXPECT_NEAR(Quaternion::Angle(id, Quaternion::AngleAxis(0.01f, c_Right)), 0.01f, 1e-4f);
}

TEST(Quaternion, ToAngleAxisInvertsAngleAxis) {
  float angle = 0.0f;
  Vector3 axis;
  Quaternion::AngleAxis(75, {1, 2, 3}).ToAngleAxis(angle, axis);
  EXPECT_NEAR(angle, 75.0f, 1e-3f);
  // The axis comes back at unit length, although (1, 2, 3) went in.
  EXPECT_TRUE(Near(axis, Vector3(1, 2, 3).Normalized()));

  // Identity has no axis of its own, so right is the agreed answer. Both outputs still hold the
  // previous result, which shows that they are written.
  Quaternion::Identity().ToAngleAxis(angle, axis);
  EXPECT_EQ(angle, 0.0f);
  EXPECT_TRUE(axis.ExactlyEquals(c_Right));
}

TEST(Quaternion, LookRotationPointsForwardAlongTheDirection) {
  // The list includes directions along up and down, where up gives no sideways direction and the
  // roll has to be chosen in another way.
  const Vector3 directions[] = {
      c_Forward,      c_Back,         c_Right, c_Left, {1, 2, 3},
      {-4, 0.5f, -1}, {0, -1, 1e-3f}, c_Up,    c_Down, {0, 9, 0},  // parallel to up
  };
  for (const Vector3& d : directions) {
    const Quaternion q = Quaternion::LookRotation(d);
    SCOPED_TRACE(testing::Message() << d.x << "," << d.y << "," << d.z);
    EXPECT_NEAR(Quaternion::Dot(q, q), 1.0f, 1e-5f);
    EXPECT_TRUE(Near(q * c_Forward, d.Normalized()));
    const Vector3 right = q * c_Right;
    // The cross product vanishes when d is parallel to up; "level" has no meaning then, so the
    // roll is checked only for the other directions.
    if (Vector3::Cross(c_Up, d).Magnitude() > 1e-3f) {
      EXPECT_NEAR(right.y, 0.0f, 1e-5f);  // no roll: right stays level
      EXPECT_GT((q * c_Up).y, 0.0f);      // and the top faces up
    }
  }
  EXPECT_TRUE(SameRotation(Quaternion::LookRotation(c_Right), Quaternion::AngleAxis(90, c_Up)));
  // Looking up is a negative pitch, because a positive one turns forward down.
  EXPECT_TRUE(SameRotation(Quaternion::LookRotation(c_Up), Quaternion::AngleAxis(-90, c_Right)));
  EXPECT_TRUE(Near(Quaternion::LookRotation(c_Forward, c_Right) * c_Up, c_Right));  // rolled by up
}

TEST(Quaternion, LookRotationOfZeroIsIdentity) {
  EXPECT_TRUE(Quaternion::LookRotation(Vector3::Zero()).ExactlyEquals(Quaternion::Identity()));
  // A vector this short is treated as having no direction, just like zero.
  EXPECT_TRUE(Quaternion::LookRotation({1e-7f, 0, 0}).ExactlyEquals(Quaternion::Identity()));
  // A zero up cannot choose a roll but still points forward.
  const Quaternion noUp = Quaternion::LookRotation({1, 0, 1}, Vector3::Zero());
  EXPECT_TRUE(Near(noUp * c_Forward, Vector3(1, 0, 1).Normalized()));
}

TEST(Quaternion, FromToRotationTurnsOneDirectionOntoTheOther) {
  struct Case {
    Vector3 from, to;
  };
  // Lengths vary on purpose, because only direction matters. For opposite vectors the cross
  // product is zero and gives no axis, so some perpendicular axis has to be picked.
  const Case cases[] = {
      {c_Forward, c_Right},
      {c_Up, {1, 1, 0}},
      {{1, 2, 3}, {-2, 0.5f, 4}},
      {c_Right, c_Right * 3.0f},
      // Opposite directions:
      {c_Forward, c_Back},
      {c_Up, c_Down},
      {c_Right, c_Left},
      {{1, 2, 3}, {-1, -2, -3}},
      {c_Down, c_Up * 0.5f},
  };
  for (const Case& c : cases) {
    const Quaternion q = Quaternion::FromToRotation(c.from, c.to);
    SCOPED_TRACE(testing::Message() << c.from.x << "," << c.from.y << "," << c.from.z << " -> " << c.to.x << ","
                                    << c.to.y << "," << c.to.z);
    EXPECT_NEAR(Quaternion::Dot(q, q), 1.0f, 1e-5f);
    EXPECT_TRUE(Near(q * c.from.Normalized(), c.to.Normalized()));
    // Demands the shortest turn. A rotation with an extra twist about the target would pass the
    // check above but have a larger angle than the one between the vectors.
    EXPECT_NEAR(Quaternion::Angle(Quaternion::Identity(), q), Vector3::Angle(c.from, c.to), 1e-3f);
  }
  // A level about-turn is a yaw: up stays up.
  EXPECT_TRUE(Near(Quaternion::FromToRotation(c_Forward, c_Back) * c_Up, c_Up));
  EXPECT_TRUE(Quaternion::FromToRotation(Vector3::Zero(), c_Up).ExactlyEquals(Quaternion::Identity()));
}

TEST(Quaternion, SlerpHitsEndpointsAndMovesAtConstantSpeed) {
  const Quaternion a = Quaternion::Euler(10, 20, 30);
  // The extra turn is on the right, in a's own frame, so each point of the path is a times a
  // smaller turn about the same axis; halfway is 60 degrees.
  const Quaternion b = a * Quaternion::AngleAxis(120, {1, 1, 0});
  EXPECT_TRUE(SameRotation(Quaternion::Slerp(a, b, 0.0f), a));
  EXPECT_TRUE(SameRotation(Quaternion::Slerp(a, b, 1.0f), b));
  EXPECT_TRUE(SameRotation(Quaternion::Slerp(a, b, 0.5f), a * Quaternion::AngleAxis(60, {1, 1, 0})));
  // Constant speed means the angle covered is proportional to t: at 0.25 it is 30 of the 120
  // degrees.
  for (float t : {0.1f, 0.25f, 0.8f})
    EXPECT_NEAR(Quaternion::Angle(a, Quaternion::Slerp(a, b, t)), 120.0f * t, 1e-3f) << t;

  EXPECT_TRUE(SameRotation(Quaternion::Slerp(a, b, 2.0f), b));  // clamped
  const Quaternion halfTurn = a * Quaternion::AngleAxis(180, {1, 1, 0});
  // 1.5 * 120 = 180 degrees, so the unclamped form carries on past b.
  EXPECT_TRUE(SameRotation(Quaternion::SlerpUnclamped(a, b, 1.5f), halfTurn));

  // q and -q are the same target: the path is the same short one either way.
  const Quaternion negB(-b.x, -b.y, -b.z, -b.w);
  EXPECT_TRUE(SameRotation(Quaternion::Slerp(a, negB, 0.5f), Quaternion::Slerp(a, b, 0.5f)));
  // At this distance the sine that slerp divides by is almost zero, so the result must come from a
  // path that avoids that division.
  const Quaternion nearly = a * Quaternion::AngleAxis(1e-4f, c_Up);
  EXPECT_TRUE(SameRotation(Quaternion::Slerp(a, nearly, 0.5f), a));
}

TEST(Quaternion, LerpIsNormalisedAndTakesTheShortWay) {
  const Quaternion a = Quaternion::Identity(), b = Quaternion::AngleAxis(90, c_Up);
  const Quaternion mid = Quaternion::Lerp(a, b, 0.5f);
  // Midway between these two the plain average has length cos(22.5°), about 0.92, so it must be
  // rescaled to remain a rotation.
  EXPECT_NEAR(Quaternion::Dot(mid, mid), 1.0f, 1e-5f);
  EXPECT_TRUE(SameRotation(mid, Quaternion::AngleAxis(45, c_Up)));  // symmetric, so exact at 0.5
  // The negated end has a negative dot product with a. Blending without flipping its sign would
  // take the long way round.
  EXPECT_TRUE(SameRotation(Quaternion::Lerp(a, Quaternion(-b.x, -b.y, -b.z, -b.w), 0.5f), mid));
  EXPECT_TRUE(SameRotation(Quaternion::Lerp(a, b, 3.0f), b));
  EXPECT_TRUE(SameRotation(Quaternion::Lerp(a, b, -1.0f), a));
}

TEST(Quaternion, RotateTowardsStepsWithoutPassing) {
  const Quaternion from = Quaternion::Identity(), to = Quaternion::AngleAxis(100, c_Right);
  // The third argument is the largest step in degrees: 30 of the 100 are covered.
  EXPECT_TRUE(SameRotation(Quaternion::RotateTowards(from, to, 30), Quaternion::AngleAxis(30, c_Right)));
  EXPECT_TRUE(SameRotation(Quaternion::RotateTowards(from, to, 500), to));
  // There is no angle left to cover, so the step must not be divided by it.
  EXPECT_TRUE(SameRotation(Quaternion::RotateTowards(to, to, 5), to));
}

TEST(Quaternion, NormalizedGuardsZero) {
  EXPECT_TRUE(Quaternion(0, 0, 0, 0).Normalized().ExactlyEquals(Quaternion::Identity()));
  // The length is 5, from 3² + 4² = 25, which gives 0.6 and 0.8.
  const Quaternion n = Quaternion(0, 0, 3, 4).Normalized();
  EXPECT_FLOAT_EQ(n.z, 0.6f);
  EXPECT_FLOAT_EQ(n.w, 0.8f);
}
