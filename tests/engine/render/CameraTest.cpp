/*
 * Checks how a camera maps points between world, viewport and screen, which camera counts as the
 * main one, and what its view volume keeps. The expected pixels rest on the fixture's starting
 * state, a 1280 × 720 screen and a 60° vertical field, with the pixel origin at the bottom left.
 * Screen and viewport points carry the distance along the camera's forward in z, so a conversion
 * to the screen can be undone without further data.
 */
#include <gtest/gtest.h>

#include <vector>

#include "RenderTestSupport.h"
#include "engine/math/Bounds.h"
#include "support/MathExpect.h"

using namespace engine;

namespace {

class CameraTest : public test::RenderTest {};

TEST_F(CameraTest, PointsInFrontRightAndAboveLandWhereTheConventionsSay) {
  Camera* camera = MakeCamera(Vector3(0, 0, 0));
  struct Case {
    const char* what;
    Vector3 world;
    Vector3 expectedScreen;  // x, y in pixels; z: distance in front
  };
  // 60 degrees vertical field: at 10 units the half-height is 10·tan 30° = 5.7735.
  const float halfHeight = 10.0f * std::tan(30.0f * Mathf::c_Deg2Rad);
  // The half-height spans 360 pixels at depth 10, and the same 5.7735 units sideways span 360 too
  // (640 + 360 = 1000), since the scale is equal on both axes. A point behind the camera on its
  // axis still lands on the centre, so only the sign of z tells it from one in front.
  const Case cases[] = {
      {"+z straight ahead is the centre", {0, 0, 10}, {640, 360, 10}},
      {"+x is right", {halfHeight, 0, 10}, {640 + 360, 360, 10}},
      {"+y is up", {0, halfHeight, 10}, {640, 720, 10}},
      {"-y is down", {0, -halfHeight, 10}, {640, 0, 10}},
      {"behind the camera has a negative depth", {0, 0, -5}, {640, 360, -5}},
  };
  for (const Case& c : cases) {
    EXPECT_TRUE(test::Near(camera->WorldToScreenPoint(c.world), c.expectedScreen, 1e-2f)) << c.what;
  }
}

TEST_F(CameraTest, TurnedCameraSeesAlongItsOwnForward) {
  // Turned 90° about y the camera looks along world +x, with world -z on its right.
  Camera* camera = MakeCamera(Vector3(1, 2, 3), Vector3(0, 90, 0));
  EXPECT_TRUE(test::Near(camera->WorldToScreenPoint(Vector3(11, 2, 3)), Vector3(640, 360, 10), 1e-2f));
  // One unit towards -z must land right of the centre; the next check does the same for up.
  EXPECT_GT(camera->WorldToScreenPoint(Vector3(11, 2, 2)).x, 640.0f);
  EXPECT_GT(camera->WorldToScreenPoint(Vector3(11, 3, 3)).y, 360.0f);
}

TEST_F(CameraTest, ScreenToWorldAndBackAreInverses) {
  struct Case {
    const char* what;
    bool orthographic;
    Rect viewport;
    Vector3 eulerDegrees;
  };
  const Case cases[] = {
      {"perspective, whole screen", false, Rect(0, 0, 1, 1), {10, 20, 0}},
      {"perspective, right half", false, Rect(0.5f, 0, 0.5f, 1), {0, -45, 5}},
      {"orthographic", true, Rect(0, 0, 1, 1), {30, 0, 0}},
  };
  // Depths run from 0.5 to 2000. With the right-half viewport, x = 0 and x = 100 lie outside it,
  // so the conversions must extend past the viewport instead of clamping to it.
  const Vector3 screenPoints[] = {{0, 0, 1}, {640, 360, 50}, {1279, 719, 0.5f}, {100, 600, 2000}};
  for (const Case& c : cases) {
    Camera* camera = MakeCamera(Vector3(5, -3, 8), c.eulerDegrees, c.what);
    camera->SetOrthographic(c.orthographic);
    camera->SetRect(c.viewport);
    for (const Vector3& screen : screenPoints) {
      const Vector3 world = camera->ScreenToWorldPoint(screen);
      // Float error grows with distance, so the tolerance does too: 0.003 at depth 0.5 and about 4
      // at depth 2000.
      EXPECT_TRUE(test::Near(camera->WorldToScreenPoint(world), screen, 2e-3f * (1 + screen.z))) << c.what;
      // The depth is the distance in front, along the camera's forward.
      EXPECT_NEAR(Vector3::Dot(world - camera->GetTransform().Position(), camera->GetTransform().Forward()), screen.z,
                  1e-3f * (1 + screen.z))
          << c.what;
    }
  }
}

TEST_F(CameraTest, MatricesAgreeWithThePointConversions) {
  Camera* camera = MakeCamera(Vector3(2, 1, -4), Vector3(15, 30, 0));
  const Vector3 world(3, 4, 20);
  // Normalised device coordinates run from -1 to 1 and viewport ones from 0 to 1, hence (n + 1) /
  // 2 below: -1 gives 0 and 0 gives 0.5. Depth is left out of that comparison because a
  // perspective projection does not keep it linear.
  const Vector3 ndc = camera->ViewProjectionMatrix().MultiplyPoint(world);
  const Vector3 viewport = camera->WorldToViewportPoint(world);
  EXPECT_NEAR((ndc.x + 1) / 2, viewport.x, 1e-4f);
  EXPECT_NEAR((ndc.y + 1) / 2, viewport.y, 1e-4f);
  // OpenGL's eye space looks down -z: a point in front has a negative eye z.
  EXPECT_NEAR(camera->WorldToCameraMatrix().MultiplyPoint3x4(world).z, -viewport.z, 1e-3f);
}

TEST_F(CameraTest, RaysStartOnTheNearPlaneAndPassThroughTheScreenPoint) {
  Camera* camera = MakeCamera(Vector3(0, 10, 0), Vector3(20, 0, 0));
  const Ray centre = camera->ScreenPointToRay(Vector3(640, 360, 0));
  EXPECT_TRUE(test::Near(centre.direction, camera->GetTransform().Forward(), 1e-4f));
  const Vector3 corner(10, 700, 0);
  // The point is given with z = 0, yet the ray has to start at the near plane's depth.
  const Ray ray = camera->ScreenPointToRay(corner);
  EXPECT_TRUE(
      test::Near(ray.origin, camera->ScreenToWorldPoint(Vector3(corner.x, corner.y, camera->NearClipPlane())), 1e-4f));
  const Vector3 far = camera->ScreenToWorldPoint(Vector3(corner.x, corner.y, 100));
  // The dot product is a distance along the ray only because the direction has unit length. Off
  // the centre it is longer than the depth gained, as the ray slants away from the camera's
  // forward.
  const float along = Vector3::Dot(far - ray.origin, ray.direction);
  EXPECT_TRUE(test::Near(ray.GetPoint(along), far, 1e-2f));
}

TEST_F(CameraTest, ViewportAndPixelRectFollowTheScreen) {
  Camera* camera = MakeCamera(Vector3::Zero());
  // The rectangle is in fractions of the screen: 0.5 · 1280 = 640 wide and 0.5 · 720 = 360 high,
  // starting at (320, 360). Its middle is therefore (640, 540).
  camera->SetRect(Rect(0.25f, 0.5f, 0.5f, 0.5f));
  EXPECT_EQ(camera->PixelWidth(), 640);
  EXPECT_EQ(camera->PixelHeight(), 360);
  EXPECT_FLOAT_EQ(camera->Aspect(), 640.0f / 360.0f);
  EXPECT_TRUE(test::Near(camera->ViewportToScreenPoint(Vector3(0.5f, 0.5f, 3)), Vector3(640, 540, 3)));
  // Nothing is called on the camera after the resize, so it has to take the new size by itself:
  // the middle moves to 200 + 200 = 400 and 300 + 150 = 450.
  Screen::SetSize(800, 600);
  EXPECT_EQ(camera->PixelWidth(), 400);
  EXPECT_TRUE(test::Near(camera->WorldToScreenPoint(Vector3(0, 0, 5)), Vector3(400, 450, 5), 1e-2f));
}

TEST_F(CameraTest, MainIsTheFirstEnabledTaggedCameraAndCamerasSortByDepth) {
  Camera* first = MakeCamera(Vector3::Zero(), {}, "First");
  Camera* second = MakeCamera(Vector3::Zero(), {}, "Second");
  Camera* untagged = MakeCamera(Vector3::Zero(), {}, "Overlay");
  untagged->GetGameObject().SetTag("Untagged");
  // The first camera gets the highest depth and is still the main one, so depth plays no part in
  // that choice.
  first->SetDepth(5);
  untagged->SetDepth(-1);
  EXPECT_EQ(Camera::Main(), first);
  first->SetEnabled(false);
  EXPECT_EQ(Camera::Main(), second);
  // An inactive object rules a camera out just as a disabled component does. The overlay is still
  // enabled but lacks the tag, so no main camera remains.
  second->GetGameObject().SetActive(false);
  EXPECT_EQ(Camera::Main(), nullptr);

  first->SetEnabled(true);
  second->GetGameObject().SetActive(true);
  std::vector<Camera*> all;
  Camera::AllCameras(all);
  // The three depths differ, with the second camera's default between -1 and 5, so the order in
  // which the cameras were switched back on cannot affect the result.
  EXPECT_EQ(all, (std::vector<Camera*>{untagged, second, first}));
  // Only while drawing is there a current camera.
  EXPECT_EQ(Camera::Current(), nullptr);
}

TEST_F(CameraTest, FrustumTestKeepsWhatIsInViewOnly) {
  Camera* camera = MakeCamera(Vector3::Zero());
  camera->SetFarClipPlane(100);
  struct Case {
    const char* what;
    Bounds box;
    bool visible;
  };
  // At depth 10 the view reaches 5.7735 · 1280 / 720 = 10.26 units to each side, which leaves x =
  // 50 well outside.
  const Case cases[] = {
      {"ahead", Bounds({0, 0, 10}, {1, 1, 1}), true},
      {"behind", Bounds({0, 0, -10}, {1, 1, 1}), false},
      {"beyond the far plane", Bounds({0, 0, 150}, {1, 1, 1}), false},
      {"far to the side", Bounds({50, 0, 10}, {1, 1, 1}), false},
      {"straddling the edge", Bounds({6, 0, 10}, {2, 2, 2}), true},
  };
  for (const Case& c : cases) EXPECT_EQ(camera->IsVisible(c.box), c.visible) << c.what;
}

}  // namespace
