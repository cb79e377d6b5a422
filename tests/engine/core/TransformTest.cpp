/*
 * Builds small object trees in a headless engine and checks how poses, parent links, sibling order
 * and activity act on one another. A test changes one transform and then reads the effect on its
 * relatives through world and local queries, so the cached world poses are exercised along with
 * the arithmetic. The later tests follow the same parent links into component searches and scene
 * unloading, where the position in the tree decides what is found and what survives.
 */
#include <gtest/gtest.h>

#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Transform.h"
#include "support/HeadlessEngine.h"
#include "support/MathExpect.h"

using namespace engine;

namespace {

// Rotations go through float trigonometry and miss whole numbers slightly, hence the tolerance. A
// mismatch is not fatal, so the checks after it still run.
void ExpectNear(const Vector3& got, const Vector3& expected) { EXPECT_TRUE(test::Near(got, expected, 1e-4f)); }

class TransformTest : public test::HeadlessEngineTest {};

TEST_F(TransformTest, ChildWorldPoseFollowsParentRotationAndScale) {
  Transform& parent = GameObject::Create("P")->GetTransform();
  Transform& child = GameObject::Create("C", &parent)->GetTransform();
  parent.SetPosition({10, 0, 0});
  parent.SetRotation(Quaternion::Euler(0, 90, 0));
  parent.SetLocalScale({2, 2, 2});
  child.SetLocalPosition({0, 0, 1});
  // Yaw 90 turns +z into +x; the parent's scale doubles the offset.
  ExpectNear(child.Position(), {12, 0, 0});
  ExpectNear(child.Forward(), {1, 0, 0});
  // A transform's own position is the origin of its local space, whatever its rotation and scale.
  ExpectNear(child.InverseTransformPoint(child.Position()), {0, 0, 0});
  // A point takes scale, rotation and position: (0,0,1) grows to (0,0,2), turns to (2,0,0) and
  // lands on (12,0,0). A direction takes only the rotation, a vector the rotation and the scale.
  ExpectNear(parent.TransformPoint({0, 0, 1}), {12, 0, 0});
  ExpectNear(parent.TransformDirection({0, 0, 1}), {1, 0, 0});
  ExpectNear(parent.TransformVector({0, 0, 1}), {2, 0, 0});

  // Moving the parent later moves the cached child too.
  parent.SetPosition({0, 5, 0});
  ExpectNear(child.Position(), {2, 5, 0});
}

TEST_F(TransformTest, ReparentingKeepsTheWorldPoseOrTheLocalOne) {
  Transform& a = GameObject::Create("A")->GetTransform();
  Transform& b = GameObject::Create("B")->GetTransform();
  a.SetPosition({5, 0, 0});
  a.SetRotation(Quaternion::Euler(0, 45, 0));
  b.SetPosition({1, 2, 3});

  b.SetParent(&a, true);
  // Keeping the world pose means new local values, worked out against a's offset and its yaw of
  // 45.
  ExpectNear(b.Position(), {1, 2, 3});
  b.SetParent(nullptr, false);
  // Without keeping the world pose the local values stay and the world one moves.
  Vector3 local = b.LocalPosition();
  b.SetParent(&a, false);
  // b now sits at the same local values under a, so its world position is whatever a makes of
  // them.
  ExpectNear(b.LocalPosition(), local);
  ExpectNear(b.Position(), a.TransformPoint(local));
}

TEST_F(TransformTest, CannotParentUnderOwnDescendant) {
  Transform& a = GameObject::Create("A")->GetTransform();
  Transform& b = GameObject::Create("B", &a)->GetTransform();
  test::LogCapture log;
  // b is already under a, so this would close a loop. The call is refused with a log message and
  // both links stay as they were.
  a.SetParent(&b);
  EXPECT_EQ(a.Parent(), nullptr);
  EXPECT_EQ(b.Parent(), &a);
  EXPECT_FALSE(log.Messages().empty());
}

TEST_F(TransformTest, SiblingOrderAndFindByPath) {
  Transform& panel = GameObject::Create("Panel_Info")->GetTransform();
  GameObject* title = GameObject::Create("text_Title", &panel);
  GameObject::Create("text_Body", &panel);
  GameObject* deep = GameObject::Create("Icon", &title->GetTransform());
  EXPECT_EQ(panel.Find("text_Title"), &title->GetTransform());
  EXPECT_EQ(panel.Find("text_Title/Icon"), &deep->GetTransform());
  EXPECT_EQ(panel.Find("text_Title/Missing"), nullptr);

  title->GetTransform().SetAsLastSibling();
  EXPECT_EQ(panel.GetChild(0)->GetGameObject().Name(), "text_Body");
  EXPECT_EQ(title->GetTransform().GetSiblingIndex(), 1);
  title->GetTransform().SetSiblingIndex(0);
  EXPECT_EQ(panel.GetChild(0), &title->GetTransform());

  // Inactive children are still found by path, but not by GameObject::Find.
  title->SetActive(false);
  EXPECT_EQ(panel.Find("text_Title/Icon"), &deep->GetTransform());
  // Icon's own flag is still on; it is the inactive title above it that hides it.
  EXPECT_EQ(GameObject::Find("Icon"), nullptr);
  EXPECT_EQ(GameObject::FindIncludingInactive("Icon"), deep);
}

TEST_F(TransformTest, TranslateRotateAndLookAt) {
  Transform& t = GameObject::Create("T")->GetTransform();
  t.SetRotation(Quaternion::Euler(0, 90, 0));
  t.Translate({0, 0, 1});  // along its own forward (+x now)
  ExpectNear(t.Position(), {1, 0, 0});
  // World space ignores the yaw, so this adds plain +z to (1,0,0).
  t.Translate({0, 0, 1}, Space::World);
  ExpectNear(t.Position(), {1, 0, 1});
  // Yaw 90 plus 90 is 180, which faces -z.
  t.Rotate({0, 90, 0});
  ExpectNear(t.Forward(), {0, 0, -1});
  // The target is straight above (1,0,1), so the view direction is parallel to world up and up
  // alone cannot settle the roll. The forward must still come out as +y.
  t.LookAt(Vector3{1, 10, 1});
  ExpectNear(t.Forward(), {0, 1, 0});
  // A yaw of 90 sends +z to +x and +x to -z, so (1,0,1) goes to (1,0,-1).
  t.RotateAround({0, 0, 0}, {0, 1, 0}, 90);
  ExpectNear(t.Position(), {1, 0, -1});
}

TEST_F(TransformTest, GetComponentsInChildrenAndParentRespectActivity) {
  struct Marker : Component {};
  GameObject* root = GameObject::Create("Root");
  GameObject* a = GameObject::Create("A", &root->GetTransform());
  GameObject* b = GameObject::Create("B", &a->GetTransform());
  b->AddComponent<Marker>();
  root->AddComponent<Marker>();
  std::vector<Marker*> found;
  root->GetComponentsInChildren(found);
  EXPECT_EQ(found.size(), 2u);
  // b's own flag stays on, but its inactive parent takes it out of the default search.
  a->SetActive(false);
  found.clear();
  root->GetComponentsInChildren(found);
  EXPECT_EQ(found.size(), 1u);
  found.clear();
  root->GetComponentsInChildren(found, true);
  EXPECT_EQ(found.size(), 2u);
  // The search begins at b itself, before any parent. It needs the flag because b is inactive
  // through A.
  EXPECT_EQ(b->GetComponentInParent<Marker>(true), b->GetComponent<Marker>());
  EXPECT_EQ(GameObject::FindObjectOfType<Marker>(), root->GetComponent<Marker>());
}

TEST_F(TransformTest, DontDestroyOnLoadMovesTheRootAcrossSceneUnloads) {
  auto& scenes = SceneManager::Current();
  Scene* level = scenes.CreateScene("Level");
  scenes.SetActiveScene(level);
  GameObject* keeper = GameObject::Create("Keeper");
  GameObject* child = GameObject::Create("Child", &keeper->GetTransform());
  GameObject* other = GameObject::Create("Other");
  // These references turn false once their object is destroyed, so they can be tested after the
  // unload, when a raw pointer could dangle.
  Ref<GameObject> keeperRef(keeper), childRef(child), otherRef(other);
  scenes.DontDestroyOnLoad(*keeper);
  EXPECT_EQ(child->GetScene(), &scenes.DontDestroyOnLoadScene());
  // Other was created while Level was the active scene and never moved out, so it goes with the
  // scene.
  scenes.UnloadSceneNow(*level);
  EXPECT_TRUE(keeperRef);
  EXPECT_TRUE(childRef);
  EXPECT_FALSE(otherRef);
}

}  // namespace
