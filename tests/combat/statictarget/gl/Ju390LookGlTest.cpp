// The Ju390 in place as the gunner sees it (0, 320, 1500 ahead), drawn with real OpenGL (SDL's
// offscreen driver): whole, and with its inner starboard nacelle shot away, the burnt stub
// burning and smoking and two pieces of cowling falling off. The pictures go to /tmp/ju390/ for
// a person to look at; the test checks that the destroyed nacelle's place changed and burns.
//
//   ninja -C build/ju390 combat_statictarget_gl_tests &&
//     ASAN_OPTIONS=detect_leaks=0 build/ju390/tests/combat/combat_statictarget_gl_tests
#include <gtest/gtest.h>

#include <string>

#include "combat/DeathEffect.h"
#include "combat/EnemyJu390.h"
#include "combat/PlaneLookGl.h"
#include "combat/TargetComponent.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Resources.h"
#include "engine/core/Template.h"
#include "engine/core/Transform.h"
#include "engine/render/Camera.h"
#include "support/OffscreenGl.h"

using namespace engine;

namespace {

constexpr int c_Width = 1280;
constexpr int c_Height = 720;

class Ju390LookGlTest : public test::PlaneLookGlTest {
 protected:
  Ju390LookGlTest() : PlaneLookGlTest(c_Width, c_Height) {}

  // The gunner's view: from the origin toward the target's place, a little narrower than the
  // game's so the aircraft fills the picture.
  Camera* View(float fieldOfView) {
    Camera* camera = SkyCameraAndSun(fieldOfView);
    camera->GetTransform().LookAt(Vector3(0, 320, 1500));
    return camera;
  }
};

TEST_F(Ju390LookGlTest, InPlaceWithOneNacelleShotAway) {
  Camera* camera = View(9.0f);
  auto tmpl = Resources::Load<Template>("Planes/Ju390");
  ASSERT_TRUE(tmpl);
  GameObject* plane = tmpl->Instantiate(Vector3(0, 320, 1500), Quaternion::Euler(0, 180, 0));
  ASSERT_NE(plane, nullptr);
  if (Transform* aim = plane->GetTransform().Find("AimAssist")) aim->GetGameObject().SetActive(false);
  Step(5);
  const test::Picture whole = Shoot("/tmp/ju390/whole.png");

  Transform* nacelle = plane->GetTransform().Find("Nacelle_R1");
  ASSERT_NE(nacelle, nullptr);
  auto* part = nacelle->GetGameObject().GetComponent<TargetComponent>();
  ASSERT_NE(part, nullptr);
  part->ApplyDamage(1000);
  Step(50);  // a second: the fire and smoke build, the cowling falls away
  const test::Picture wrecked = Shoot("/tmp/ju390/nacelle-destroyed.png");
  Step(250);
  Shoot("/tmp/ju390/nacelle-destroyed-6s.png");

  // Around the destroyed nacelle the picture changed, and fire colours show there.
  const Vector3 at = camera->WorldToScreenPoint(nacelle->Position());
  int changed = 0, fiery = 0;
  for (int y = static_cast<int>(at.y) - 30; y < static_cast<int>(at.y) + 30; ++y) {
    for (int x = static_cast<int>(at.x) - 30; x < static_cast<int>(at.x) + 30; ++x) {
      if (x < 0 || y < 0 || x >= c_Width || y >= c_Height) continue;
      const Color32 a = whole.At(x, y), b = wrecked.At(x, y);
      if (std::abs(a.r - b.r) + std::abs(a.g - b.g) + std::abs(a.b - b.b) > 30) ++changed;
      if (b.r > 200 && b.r > b.b + 60) ++fiery;
    }
  }
  EXPECT_GT(changed, 100) << "the nacelle's place looks as it did";
  EXPECT_GT(fiery, 10) << "no fire where the nacelle was";
}

}  // namespace
