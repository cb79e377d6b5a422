/*
 * Checks 4x4 matrices against results reached by another route: quaternion arithmetic, products of
 * simpler matrices, or points whose image is known. One table of position, rotation and scale
 * feeds the composition, inverse and decomposition tests, so a new row there is tried in all of
 * them. The projection tests also fix the convention that the camera looks down -z and depth maps
 * to -1 at the near plane and 1 at the far one. Two Near overloads do the comparing, one by
 * distance and one element by element.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "engine/math/Matrix4x4.h"

using namespace engine;

namespace {

// Measures straight-line distance, not each axis. A NaN distance fails the comparison and is
// reported as a failure.
testing::AssertionResult Near(const Vector3& got, const Vector3& expected, float tolerance = 1e-4f) {
  if (Vector3::Distance(got, expected) <= tolerance) return testing::AssertionSuccess();
  return testing::AssertionFailure() << "(" << got.x << ", " << got.y << ", " << got.z << ") is not (" << expected.x
                                     << ", " << expected.y << ", " << expected.z << ")";
}

// Stops at the first element that is too far off and names its row and column. A tolerance of 0
// demands equal elements.
testing::AssertionResult Near(const Matrix4x4& got, const Matrix4x4& expected, float tolerance = 1e-4f) {
  for (int row = 0; row < 4; ++row)
    for (int col = 0; col < 4; ++col)
      if (Mathf::Abs(got(row, col) - expected(row, col)) > tolerance)
        return testing::AssertionFailure()
               << "element (" << row << ", " << col << ") is " << got(row, col) << ", expected " << expected(row, col);
  return testing::AssertionSuccess();
}

struct TrsCase {
  Vector3 position;
  Quaternion rotation;
  Vector3 scale;
};

// The rows add difficulty in turn: no change, a plain rotation, uneven scale about an axis that is
// not unit length, a mirror, and a tiny scale. The last has determinant 0.01³ = 1e-6, so an
// inverse that takes small determinants for singular ones would fail on it.
const TrsCase c_Transforms[] = {
    {{0, 0, 0}, Quaternion::Identity(), {1, 1, 1}},
    {{1, 2, 3}, Quaternion::Euler(10, 20, 30), {1, 1, 1}},
    {{-50, 0.5f, 200}, Quaternion::AngleAxis(135, {1, -1, 2}), {2, 0.5f, 3}},
    {{4, -4, 4}, Quaternion::Euler(-80, 190, 5), {-1, 1, 1}},  // mirrored
    {{0, 10, 0}, Quaternion::Euler(90, 0, 0), {0.01f, 0.01f, 0.01f}},
};

}  // namespace

TEST(Matrix4x4, StorageIsColumnMajor) {
  const Matrix4x4 t = Matrix4x4::Translate({7, 8, 9});
  // Element (row, col) is stored at row + 4 * col, so the translation in column 3 occupies 12 to
  // 14.
  EXPECT_EQ(t.m[12], 7.0f);
  EXPECT_EQ(t.m[13], 8.0f);
  EXPECT_EQ(t.m[14], 9.0f);
  EXPECT_EQ(t(0, 3), 7.0f);
  EXPECT_EQ(t(3, 3), 1.0f);
  EXPECT_TRUE(t.GetColumn(3).ExactlyEquals({7, 8, 9, 1}));
  EXPECT_TRUE(t.GetRow(0).ExactlyEquals({1, 0, 0, 7}));
  EXPECT_TRUE(t.GetPosition().ExactlyEquals({7, 8, 9}));

  Matrix4x4 m = Matrix4x4::Identity();
  m.SetColumn(1, {1, 2, 3, 4});
  EXPECT_EQ(m(2, 1), 3.0f);
  m.SetRow(0, {5, 6, 7, 8});
  EXPECT_EQ(m(0, 3), 8.0f);
  EXPECT_EQ(m.Transpose()(3, 0), 8.0f);
  EXPECT_TRUE(m.Transpose().Transpose() == m);
  // A default-constructed matrix is all zeros, so code that wants no transform must ask for
  // Identity.
  EXPECT_TRUE(Matrix4x4::Zero() == Matrix4x4());
}

TEST(Matrix4x4, TrsTransformsPointsLikeScaleThenRotationThenTranslation) {
  const Vector3 points[] = {{0, 0, 0}, {1, 0, 0}, {0.3f, -2, 5}};
  for (const TrsCase& c : c_Transforms) {
    const Matrix4x4 m = Matrix4x4::TRS(c.position, c.rotation, c.scale);
    for (const Vector3& p : points) {
      // The expected point comes from the quaternion alone, without any matrix, so it is an
      // independent answer.
      const Vector3 expected = c.rotation * Vector3::Scale(c.scale, p) + c.position;
      EXPECT_TRUE(Near(m.MultiplyPoint3x4(p), expected));
      EXPECT_TRUE(Near(m.MultiplyPoint(p), expected));
      // Directions take rotation and scale but not the translation.
      EXPECT_TRUE(Near(m.MultiplyVector(p), c.rotation * Vector3::Scale(c.scale, p)));
    }
    // The rightmost factor acts on the point first, so scale stands last in the product.
    const Matrix4x4 composed =
        Matrix4x4::Translate(c.position) * Matrix4x4::Rotate(c.rotation) * Matrix4x4::Scale(c.scale);
    EXPECT_TRUE(Near(composed, m));
    EXPECT_TRUE(Near(m.GetPosition(), c.position));
  }
}

TEST(Matrix4x4, ProductAppliesTheRightHandSideFirst) {
  const Matrix4x4 a = Matrix4x4::TRS({1, 2, 3}, Quaternion::Euler(0, 90, 0), {2, 2, 2});
  const Matrix4x4 b = Matrix4x4::TRS({-5, 0, 1}, Quaternion::Euler(45, 0, 10), {1, 3, 1});
  const Vector3 p(0.5f, 1, -2);
  EXPECT_TRUE(Near((a * b).MultiplyPoint3x4(p), a.MultiplyPoint3x4(b.MultiplyPoint3x4(p))));
  EXPECT_TRUE(Near(a * Matrix4x4::Identity(), a, 0.0f));
  // With w = 1 the translation column takes part, which makes this agree with the point transform.
  const Vector4 h = a * Vector4(p, 1.0f);
  EXPECT_TRUE(Near(static_cast<Vector3>(h), a.MultiplyPoint3x4(p)));
}

TEST(Matrix4x4, InverseUndoesTrs) {
  for (const TrsCase& c : c_Transforms) {
    const Matrix4x4 m = Matrix4x4::TRS(c.position, c.rotation, c.scale);
    const Matrix4x4 inv = m.Inverse();
    EXPECT_TRUE(Near(m * inv, Matrix4x4::Identity()));
    EXPECT_TRUE(Near(inv * m, Matrix4x4::Identity()));
    const Vector3 p(3, -1, 0.25f);
    EXPECT_TRUE(Near(inv.MultiplyPoint3x4(m.MultiplyPoint3x4(p)), p));
    // A rotation has determinant 1 and translation adds nothing, leaving the product of the
    // scales; the mirrored row gives -1.
    EXPECT_NEAR(m.Determinant(), c.scale.x * c.scale.y * c.scale.z, 1e-4f);
  }
}

TEST(Matrix4x4, InverseOfAGeneralMatrixAndOfASingularOne) {
  // The bottom row of a projection is not (0, 0, 0, 1), so an inverse that assumes an affine
  // matrix fails here.
  const Matrix4x4 proj = Matrix4x4::Perspective(60, 16.0f / 9.0f, 0.3f, 1000.0f);
  EXPECT_TRUE(Near(proj * proj.Inverse(), Matrix4x4::Identity()));

  Matrix4x4 general;
  const float values[16] = {2, 0, 1, 3, -1, 4, 0, 2, 0, 1, 5, -2, 1, 1, 1, 1};
  // Filled in storage order, so the first four values form column 0.
  for (int i = 0; i < 16; ++i) general.m[i] = values[i];
  EXPECT_TRUE(Near(general * general.Inverse(), Matrix4x4::Identity()));
  EXPECT_NEAR(general.Determinant(), general.Transpose().Determinant(), 1e-3f);

  const Matrix4x4 flat = Matrix4x4::TRS({1, 2, 3}, Quaternion::Euler(30, 40, 50), {1, 0, 1});
  // Zero scale in y flattens space to a plane, which cannot be undone. Inverse then has to return
  // the zero matrix instead of dividing by zero.
  EXPECT_EQ(flat.Determinant(), 0.0f);
  EXPECT_TRUE(flat.Inverse() == Matrix4x4::Zero());
}

TEST(Matrix4x4, PerspectiveMapsTheFrustumToOpenGlClipSpace) {
  const float fov = 60.0f, aspect = 2.0f, n = 0.5f, f = 100.0f;
  const Matrix4x4 p = Matrix4x4::Perspective(fov, aspect, n, f);
  // Right-handed view space, camera looking down -z: near → z = -1, far → z = +1.
  EXPECT_NEAR(p.MultiplyPoint({0, 0, -n}).z, -1.0f, 1e-5f);
  EXPECT_NEAR(p.MultiplyPoint({0, 0, -f}).z, 1.0f, 1e-4f);
  // Half the view height at distance 10: tan(30°) * 10 is about 5.77. Doubled by the aspect it
  // gives the half width, so this corner must land on x = y = 1.
  const float halfHeight = std::tan(fov * 0.5f * Mathf::c_Deg2Rad) * 10.0f;
  const Vector3 corner = p.MultiplyPoint({halfHeight * aspect, halfHeight, -10.0f});  // top right edge
  EXPECT_NEAR(corner.x, 1.0f, 1e-5f);
  EXPECT_NEAR(corner.y, 1.0f, 1e-5f);
  EXPECT_EQ(p(3, 2), -1.0f);  // w = -z_view
}

TEST(Matrix4x4, OrthoMapsTheBoxToTheUnitCube) {
  // Near and far are positive distances, while the points lie at negative z. The centre is ((-4 +
  // 6) / 2, (-1 + 3) / 2, -(0.1 + 50) / 2) = (1, 1, -25.05).
  const Matrix4x4 o = Matrix4x4::Ortho(-4, 6, -1, 3, 0.1f, 50);
  EXPECT_TRUE(Near(o.MultiplyPoint({-4, -1, -0.1f}), {-1, -1, -1}));
  EXPECT_TRUE(Near(o.MultiplyPoint({6, 3, -50}), {1, 1, 1}));
  EXPECT_TRUE(Near(o.MultiplyPoint({1, 1, -25.05f}), {0, 0, 0}));
}

TEST(Matrix4x4, MultiplyPointLeavesPointsAtInfinityUndivided) {
  Matrix4x4 m = Matrix4x4::Identity();
  // The bottom row is now all zeros, so w is 0 for any point and dividing by it would give
  // infinities.
  m(3, 3) = 0.0f;
  const Vector3 r = m.MultiplyPoint({1, 2, 3});
  EXPECT_TRUE(std::isfinite(r.x));
  EXPECT_TRUE(Near(r, {1, 2, 3}));
}

TEST(Matrix4x4, LookAtPlacesAnObjectFacingItsTarget) {
  // The offset is (3, 0, -4), whose length is exactly 5.
  const Vector3 from(1, 2, 3), to(4, 2, -1);
  const Matrix4x4 m = Matrix4x4::LookAt(from, to);
  EXPECT_TRUE(Near(m.GetPosition(), from));
  EXPECT_TRUE(Near(m.MultiplyVector(Vector3::Forward()), (to - from).Normalized()));
  EXPECT_TRUE(Near(m.MultiplyPoint3x4({0, 0, 5}), to));  // the target is 5 units ahead
  EXPECT_GT(m.MultiplyVector(Vector3::Up()).y, 0.0f);
  // With no direction to face, the rotation has to fall back to identity.
  EXPECT_TRUE(Near(Matrix4x4::LookAt(from, from), Matrix4x4::Translate(from)));
}

TEST(Matrix4x4, DecomposesTrs) {
  for (const TrsCase& c : c_Transforms) {
    if (c.scale.x < 0.0f) continue;  // a mirror has no rotation-and-positive-scale reading
    const Matrix4x4 m = Matrix4x4::TRS(c.position, c.rotation, c.scale);
    EXPECT_TRUE(Near(m.LossyScale(), c.scale));
    // Compared by angle, because the recovered quaternion may have the opposite sign and still be
    // the same rotation.
    EXPECT_LT(Quaternion::Angle(m.Rotation(), c.rotation), 0.01f);
  }
}
