// IslandGroup: a cluster placed against the real physics overlap test (no two island boxes
// overlap, and the surface ray on "Background" passes through them), the growing cluster size,
// the lowering to the island height, the log line, and an empty group.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "IslandFixture.h"
#include "engine/core/GameObject.h"
#include "engine/core/Layers.h"
#include "engine/core/Transform.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Physics.h"
#include "scenery/Island.h"
#include "scenery/IslandGroup.h"
#include "support/HeadlessEngine.h"
#include "support/MathExpect.h"

namespace {

using namespace engine;

class IslandGroupTest : public test::IslandTest {
 protected:
  IslandGroup* Group(int count, float density, const Vector3& position = Vector3::Zero()) {
    GameObject* object = GameObject::Create("Group");
    object->GetTransform().SetPosition(position);
    auto* group = object->AddComponent<IslandGroup>();
    group->m_islandCount = count;
    group->m_density = density;
    group->m_seed = 42;
    return group;
  }
};

TEST_F(IslandGroupTest, IslandsFindRoomWithoutOverlapAndSinkWithTheGroup) {
  MakeData();
  test::LogCapture log(LogType::Log);
  IslandGroup* group = Group(9, 1.0f, Vector3(300, 0, 2500));
  Step(1);  // the group builds at its first frame

  EXPECT_EQ(group->GetGameObject().Name(), "IslandGroup_42");
  EXPECT_TRUE(test::Near(group->GetTransform().Position(), Vector3(300, -500, 2500)));
  ASSERT_GE(group->m_islands.size(), 7u);
  EXPECT_TRUE(log.Contains("Built " + std::to_string(group->m_islands.size()) + " of 9 islands in "));
  // Density 1 packs 100 m per island; tightly packed islands need more passes, and each failed
  // pass leaves the cluster 100 m larger.
  EXPECT_GT(group->m_size, 900.0f);
  EXPECT_FLOAT_EQ(std::fmod(group->m_size - 900.0f, 100.0f), 0.0f);

  // The placement asked the physics world; check the result on its own: no two island boxes
  // overlap in the horizontal plane (separating axes of two turned rectangles).
  struct Footprint {
    Vector3 center, right, forward;
    float halfX, halfZ;
  };
  std::vector<Footprint> footprints;
  for (const Ref<Island>& island : group->m_islands) {
    ASSERT_TRUE(island);
    EXPECT_TRUE(island->GetTransform().IsChildOf(group->GetTransform()));
    EXPECT_NEAR(island->Position().y, -500.0f, 1e-3f) << "built at y 0, lowered with the group";
    BoxCollider* box = island->m_box.Get();
    ASSERT_NE(box, nullptr);
    ASSERT_TRUE(box->GetGameObject().ActiveInHierarchy()) << "switched on again after its pass";
    const Collider::WorldShape shape = box->GetWorldShape();
    footprints.push_back({shape.center, shape.rotation * Vector3::Right(), shape.rotation * Vector3::Forward(),
                          shape.halfExtents.x, shape.halfExtents.z});
  }
  auto separated = [](const Footprint& a, const Footprint& b) {
    for (const Vector3& axis : {a.right, a.forward, b.right, b.forward}) {
      auto reach = [&axis](const Footprint& f) {
        return f.halfX * std::abs(Vector3::Dot(f.right, axis)) + f.halfZ * std::abs(Vector3::Dot(f.forward, axis));
      };
      const Vector3 d = b.center - a.center;
      if (std::abs(d.x * axis.x + d.z * axis.z) > reach(a) + reach(b)) return true;
    }
    return false;
  };
  for (std::size_t i = 0; i < footprints.size(); ++i) {
    for (std::size_t j = i + 1; j < footprints.size(); ++j) {
      EXPECT_TRUE(separated(footprints[i], footprints[j])) << "islands " << i << " and " << j;
    }
  }

  const LayerMask boxes = Layers::GetMask({"IslandBox"});
  for (const Footprint& f : footprints) {
    const Vector3 above = f.center + Vector3(0, 2000, 0);
    // The surface ray of the world looks at "Background" only and passes the island boxes.
    RaycastHit hit;
    EXPECT_FALSE(Physics::Raycast(above, Vector3::Down(), hit, 5000.0f, Layers::GetMask({"Background"})));
    EXPECT_TRUE(Physics::Raycast(above, Vector3::Down(), hit, 5000.0f, boxes));
  }
}

TEST_F(IslandGroupTest, EmptyGroupBuildsNothingAndSaysSo) {
  MakeData();
  test::LogCapture log(LogType::Log);
  IslandGroup* group = Group(0, 0.5f, Vector3(10, 0, 20));
  Step(1);
  EXPECT_TRUE(group->m_islands.empty());
  EXPECT_EQ(group->GetTransform().ChildCount(), 0);
  EXPECT_FLOAT_EQ(group->m_size, 0.0f);
  EXPECT_TRUE(test::Near(group->GetTransform().Position(), Vector3(10, -500, 20)));
  EXPECT_TRUE(log.Contains("Built 0 of 0 islands in "));
}

TEST_F(IslandGroupTest, RebuildReplacesTheIslandsAndSpreadFollowsTheDensity) {
  MakeData();
  IslandGroup* group = Group(3, 0.5f);
  Step(1);
  EXPECT_GE(group->m_size, 900.0f) << "lerp(500, 100, 0.5) per island";
  std::vector<Island*> before;
  for (const Ref<Island>& island : group->m_islands) before.push_back(island.Get());

  group->Build();
  Step(1);  // the old islands go at the end of the frame
  for (const Ref<Island>& island : group->m_islands) {
    ASSERT_TRUE(island);
    for (Island* old : before) EXPECT_NE(island.Get(), old);
  }
  EXPECT_EQ(group->GetTransform().ChildCount(), static_cast<int>(group->m_islands.size()));
  EXPECT_NEAR(group->GetTransform().Position().y, -500.0f, 1e-3f);
}

}  // namespace
