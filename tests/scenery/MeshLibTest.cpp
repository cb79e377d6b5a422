// MeshLib: bounds of a hierarchy from its active renderers (the object's own position only when
// nothing draws), the box made from them, bounds moved into a transform, and layers set down
// a hierarchy.
#include <gtest/gtest.h>

#include "engine/core/GameObject.h"
#include "engine/core/Layers.h"
#include "engine/core/Transform.h"
#include "engine/physics/BoxCollider.h"
#include "engine/render/MeshFile.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/RenderSystem.h"
#include "scenery/MeshLib.h"
#include "support/HeadlessEngine.h"
#include "support/MathExpect.h"

namespace {

using namespace engine;

// Builds small object trees in a headless engine and compares MeshLib's results with bounds worked
// out by hand. Fixture setup installs the render system first, since the cubes need its mesh and
// renderer components. Transforms and enabled flags are set before MeshLib is called, and no frame
// is stepped, so the results must follow from the hierarchy as it stands at the call.
class MeshLibTest : public test::HeadlessEngineTest {
 protected:
  void SetUp() override { ASSERT_TRUE(RenderSystem::Install(GetEngine(), RenderOptions{})); }

  // A unit cube drawn at a local position under `parent`.
  static GameObject* Cube(const char* name, Transform* parent, const Vector3& localPosition) {
    GameObject* cube = GameObject::Create(name, parent);
    cube->GetTransform().SetLocalPosition(localPosition);
    cube->AddComponent<MeshFilter>()->SetSharedMesh(MeshFile::Builtin("Cube"));
    cube->AddComponent<MeshRenderer>();
    return cube;
  }
};

TEST_F(MeshLibTest, WithoutRenderersTheBoundsAreAPointAtTheObject) {
  GameObject* plane = GameObject::Create("Plane");
  plane->GetTransform().SetPosition(Vector3(4, 5, 6));
  // The child has no renderer, so its position must not count. Enclosing both points would put the
  // centre at x = 29 with a width of 50.
  GameObject::Create("Empty child", &plane->GetTransform())->GetTransform().SetLocalPosition(Vector3(50, 0, 0));

  const Bounds bounds = MeshLib::CalculateBounds(*plane);
  EXPECT_TRUE(test::Near(bounds.center, Vector3(4, 5, 6)));
  EXPECT_TRUE(test::Near(bounds.Size(), Vector3::Zero()));
}

TEST_F(MeshLibTest, BoundsEncloseEveryActiveRendererButNotTheObjectItself) {
  GameObject* plane = GameObject::Create("Plane");
  Cube("Left wing", &plane->GetTransform(), Vector3(10, 0, 0));
  GameObject* right = Cube("Right wing", &plane->GetTransform(), Vector3(14, 2, 0));
  // Doubling the scale gives this cube a half side of 1, so it spans x 13 to 15, y 1 to 3 and z -1
  // to 1. The left one spans x 9.5 to 10.5 and 0.5 either way in y and z.
  right->GetTransform().SetLocalScale(Vector3(2, 2, 2));
  // Neither a hidden part nor a switched-off renderer counts.
  Cube("Hidden", &plane->GetTransform(), Vector3(-40, 0, 0))->SetActive(false);
  // If these two counted, the hidden cube would pull the minimum x to -40.5 and this one the
  // maximum z to 60.5.
  Cube("Switched off", &plane->GetTransform(), Vector3(0, 0, 60))->GetComponent<MeshRenderer>()->SetEnabled(false);

  const Bounds bounds = MeshLib::CalculateBounds(*plane);
  // The plane itself sits at the origin, so a minimum x of 9.5 rather than 0 shows that its own
  // position is left out.
  EXPECT_TRUE(test::Near(bounds.Min(), Vector3(9.5f, -0.5f, -1)));
  EXPECT_TRUE(test::Near(bounds.Max(), Vector3(15, 3, 1)));

  BoxCollider* box = MeshLib::CreateBoxFromBounds(*plane);
  ASSERT_NE(box, nullptr);
  EXPECT_EQ(box->GetGameObject().Name(), "Plane_bounds");
  EXPECT_TRUE(test::Near(box->GetTransform().Position(), bounds.center));
  EXPECT_TRUE(test::Near(box->Size(), bounds.Size()));
  EXPECT_EQ(MeshLib::CreateBoxFromBounds(*plane, "Preview box")->GetGameObject().Name(), "Preview box");
}

TEST_F(MeshLibTest, WorldBoundsMoveByThePositionAndScaleByTheWorldScale) {
  GameObject* parent = GameObject::Create("Parent");
  parent->GetTransform().SetLocalScale(Vector3(2, 1, 1));
  GameObject* child = GameObject::Create("Child", &parent->GetTransform());
  child->GetTransform().SetLocalPosition(Vector3(1, 2, 3));
  child->GetTransform().SetLocalScale(Vector3(1, 3, 0.5f));

  // The child's world position is (2, 2, 3) and its world scale (2, 3, 0.5). The centre is only
  // shifted, x 2 + 1 = 3, where a scaled centre would give 4. The size (1, 2, 4) is scaled to (2,
  // 6, 2).
  const Bounds bounds = MeshLib::WorldBounds(Bounds(Vector3(1, 0, 0), Vector3(1, 2, 4)), child->GetTransform());
  EXPECT_TRUE(test::Near(bounds.center, Vector3(3, 2, 3)));
  EXPECT_TRUE(test::Near(bounds.Size(), Vector3(2, 6, 2)));
}

TEST_F(MeshLibTest, LayersGoDownTheWholeHierarchyByNumberOrName) {
  GameObject* root = GameObject::Create("Root");
  GameObject* child = GameObject::Create("Child", &root->GetTransform());
  GameObject* grandchild = GameObject::Create("Grandchild", &child->GetTransform());
  const auto expectAll = [&](int layer) {
    for (GameObject* o : {root, child, grandchild}) EXPECT_EQ(o->Layer(), layer) << o->Name();
  };

  MeshLib::SetLayerRecursively(root, 5);
  expectAll(5);
  MeshLib::SetLayerRecursively(root, "IslandBox");
  expectAll(Layers::NameToLayer("IslandBox"));
  {
    test::LogCapture log;
    // An unknown name is logged and must leave the layers from the previous call in place, which
    // the check after this block confirms.
    MeshLib::SetLayerRecursively(root, "No such layer");
    EXPECT_TRUE(log.Contains("No such layer"));
  }
  expectAll(Layers::NameToLayer("IslandBox"));
  MeshLib::SetLayerRecursively(nullptr, 3);  // a missing object is left alone
  MeshLib::SetLayerRecursively(nullptr, "Background");
}

}  // namespace
