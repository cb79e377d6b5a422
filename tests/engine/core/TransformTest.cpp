/*
 * Checks transforms in a headless engine: poses under a parent, reparenting, child order, lookup
 * by path, component searches and what survives a scene unload. Each test builds its own small
 * hierarchy and reads the results back directly; a frame is stepped only where a destroyed child
 * has to be gone. The longest test plays a repeatable random sequence on a parent and on a plain
 * vector side by side, and compares the two.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Transform.h"
#include "support/HeadlessEngine.h"
#include "support/MathExpect.h"

using namespace engine;

namespace {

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
  ExpectNear(child.InverseTransformPoint(child.Position()), {0, 0, 0});
  // The same (0, 0, 1) goes through the parent in three ways: a point takes scale, rotation and
  // position, a direction only the rotation, and a vector rotation and scale.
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

  // Keeping the world pose means new local values: b's offset from a is (-4, 2, 3), which a's 45
  // degree yaw turns into a local position of about (-4.95, 2, -0.71).
  b.SetParent(&a, true);
  ExpectNear(b.Position(), {1, 2, 3});
  // Leaving the parent this way keeps those local values, so b now stands at them in the world and
  // no longer at (1, 2, 3).
  b.SetParent(nullptr, false);
  // Without keeping the world pose the local values stay and the world one moves.
  Vector3 local = b.LocalPosition();
  b.SetParent(&a, false);
  ExpectNear(b.LocalPosition(), local);
  ExpectNear(b.Position(), a.TransformPoint(local));
}

TEST_F(TransformTest, CannotParentUnderOwnDescendant) {
  Transform& a = GameObject::Create("A")->GetTransform();
  Transform& b = GameObject::Create("B", &a)->GetTransform();
  test::LogCapture log;
  // This would close a loop. The call is refused with a message, and both parent links stay as
  // they were.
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

  // The order was title, body; moving the title to the end shifts the body down to index 0.
  title->GetTransform().SetAsLastSibling();
  EXPECT_EQ(panel.GetChild(0)->GetGameObject().Name(), "text_Body");
  EXPECT_EQ(title->GetTransform().GetSiblingIndex(), 1);
  title->GetTransform().SetSiblingIndex(0);
  EXPECT_EQ(panel.GetChild(0), &title->GetTransform());

  // Inactive children are still found by path, but not by GameObject::Find.
  title->SetActive(false);
  EXPECT_EQ(panel.Find("text_Title/Icon"), &deep->GetTransform());
  EXPECT_EQ(GameObject::Find("Icon"), nullptr);
  EXPECT_EQ(GameObject::FindIncludingInactive("Icon"), deep);
}

// Children coming and going under a parent whose child order matters (it is kept exactly, as a
// list that only grows at the end and loses from anywhere would keep it) and under one whose
// order does not (the same children, in constant time); every child knows its place in both.
TEST_F(TransformTest, LeavingChildrenKeepTheOthersOrderWhereItMattersAndEveryIndexStaysTrue) {
  for (const bool ordered : {true, false}) {
    SCOPED_TRACE(ordered ? "order matters" : "order does not matter");
    Transform& parent = GameObject::Create("Parent")->GetTransform();
    parent.SetChildOrderMatters(ordered);
    Transform& elsewhere = GameObject::Create("Elsewhere")->GetTransform();
    std::vector<Transform*> model;  // the expected children, in order where order matters
    // The fixed seed gives the same sequence on every run, so the step number in a failure can be
    // reproduced.
    std::mt19937 random(7);
    int made = 0;
    for (int step = 0; step < 400; ++step) {
      // Two values in five add a child; 2 moves one away, 3 destroys one and 4 reorders.
      const unsigned action = random() % 5;
      // An empty list forces an addition, since the branch below takes a remainder by the list's
      // size.
      if (model.empty() || action <= 1) {
        model.push_back(&GameObject::Create("Child" + std::to_string(made++), &parent)->GetTransform());
      } else {
        const std::size_t at = random() % model.size();
        Transform* child = model[at];
        if (action == 2) {  // away to another parent
          child->SetParent(&elsewhere);
        } else if (action == 3) {  // destroyed at the end of the frame
          Object::Destroy(&child->GetGameObject());
          // Destroy only marks the object; the frame has to end before the child leaves its
          // parent.
          Step();
        } else {  // moved within the parent
          const int to = static_cast<int>(random() % model.size());
          child->SetSiblingIndex(to);
          // The target is the index the child has after the move, so it is taken out first and
          // then inserted. In A B C D, moving B to 2 leaves A C D and then gives A C B D. Since
          // the index is below the old size, it is at most the end of the shortened list.
          model.erase(model.begin() + static_cast<std::ptrdiff_t>(at));
          model.insert(model.begin() + to, child);
          continue;
        }
        if (ordered) {
          model.erase(model.begin() + static_cast<std::ptrdiff_t>(at));
        } else {
          // Removing B from A B C D gives A D C: one child changes place instead of all the later
          // ones shifting.
          model[at] = model.back();  // the last child takes the gap
          model.pop_back();
        }
      }
      if (ordered || action == 4) {
        ASSERT_EQ(parent.Children(), model) << "step " << step;
      } else {
        std::vector<Transform*> got = parent.Children(), want = model;
        // Without a promised order only the set of children can be compared, so copies of both
        // lists are sorted by address.
        std::sort(got.begin(), got.end());
        std::sort(want.begin(), want.end());
        ASSERT_EQ(got, want) << "step " << step;
        // Take over the parent's real order, so the next step picks from the list as it is.
        model = parent.Children();
      }
      for (int i = 0; i < parent.ChildCount(); ++i) {
        ASSERT_EQ(parent.GetChild(i)->GetSiblingIndex(), i) << "step " << step;
        ASSERT_EQ(parent.GetChild(i)->Parent(), &parent);
      }
    }
    // Makes sure the run ended with a list long enough to mean something; the number depends on
    // the seed.
    EXPECT_GT(parent.ChildCount(), 10);
    for (int i = 0; i < elsewhere.ChildCount(); ++i) EXPECT_EQ(elsewhere.GetChild(i)->GetSiblingIndex(), i);
  }
}

TEST_F(TransformTest, TranslateRotateAndLookAt) {
  Transform& t = GameObject::Create("T")->GetTransform();
  t.SetRotation(Quaternion::Euler(0, 90, 0));
  t.Translate({0, 0, 1});  // along its own forward (+x now)
  ExpectNear(t.Position(), {1, 0, 0});
  // In world space the object's own yaw plays no part, so this moves along the world's +z.
  t.Translate({0, 0, 1}, Space::World);
  ExpectNear(t.Position(), {1, 0, 1});
  t.Rotate({0, 90, 0});
  ExpectNear(t.Forward(), {0, 0, -1});
  // The target is straight above (1, 0, 1), so the view direction runs along the vertical axis;
  // only the forward vector is checked.
  t.LookAt(Vector3{1, 10, 1});
  ExpectNear(t.Forward(), {0, 1, 0});
  // A quarter turn about the world's vertical axis takes (x, z) to (z, -x), so (1, 0, 1) goes to
  // (1, 0, -1).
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
  // Switching off A also hides the marker on B below it, though B itself was not touched.
  a->SetActive(false);
  found.clear();
  root->GetComponentsInChildren(found);
  EXPECT_EQ(found.size(), 1u);
  found.clear();
  root->GetComponentsInChildren(found, true);
  EXPECT_EQ(found.size(), 2u);
  // The search upwards begins at the object itself, so B's own marker comes before the root's.
  EXPECT_EQ(b->GetComponentInParent<Marker>(true), b->GetComponent<Marker>());
  EXPECT_EQ(GameObject::FindObjectOfType<Marker>(), root->GetComponent<Marker>());
}

TEST_F(TransformTest, DontDestroyOnLoadMovesTheRootAcrossSceneUnloads) {
  auto& scenes = SceneManager::Current();
  Scene* level = scenes.CreateScene("Level");
  // Create puts new objects in the active scene, so the switch has to come before the three below.
  scenes.SetActiveScene(level);
  GameObject* keeper = GameObject::Create("Keeper");
  GameObject* child = GameObject::Create("Child", &keeper->GetTransform());
  GameObject* other = GameObject::Create("Other");
  // Raw pointers cannot tell whether their object still exists after the unload; these references
  // can.
  Ref<GameObject> keeperRef(keeper), childRef(child), otherRef(other);
  scenes.DontDestroyOnLoad(*keeper);
  // Only the root was passed, but its child changes scene with it.
  EXPECT_EQ(child->GetScene(), &scenes.DontDestroyOnLoadScene());
  scenes.UnloadSceneNow(*level);
  EXPECT_TRUE(keeperRef);
  EXPECT_TRUE(childRef);
  EXPECT_FALSE(otherRef);
}

}  // namespace
