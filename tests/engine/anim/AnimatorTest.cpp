// The bool-driven animator: a door that cross-fades between its states as "Open" changes.
#include <gtest/gtest.h>

#include "engine/anim/AnimationModule.h"
#include "engine/anim/Animator.h"
#include "engine/core/GameObject.h"
#include "engine/core/Resources.h"
#include "engine/core/Template.h"
#include "engine/core/Transform.h"
#include "support/HeadlessEngine.h"

namespace {

using namespace engine;

// Instantiates the Door template for each test, drives its Animator through SetBool and Play, and
// reads the outcome from the Leaf's local x: 0 when closed, 10 when open. State changes are
// checked only after a Step, as the animator acts on them while frames run.
class AnimatorTest : public test::HeadlessEngineTest {
 protected:
  void SetUp() override {
    InstallAnimation(GetEngine());
    auto tmpl = Resources::Load<Template>("Templates/AnimTest/Door");
    ASSERT_TRUE(tmpl);
    GameObject* door = tmpl->Instantiate();
    m_animator = door->GetComponent<Animator>();
    m_leaf = door->GetTransform().Find("Leaf");
    ASSERT_TRUE(m_animator && m_leaf);
  }
  float LeafX() const { return m_leaf->LocalPosition().x; }

  Animator* m_animator = nullptr;
  Transform* m_leaf = nullptr;
};

TEST_F(AnimatorTest, BoolParameterCrossFadesBetweenStates) {
  Step(2, 0.1);
  EXPECT_EQ(m_animator->CurrentState(), "Closed");
  EXPECT_NEAR(LeafX(), 0.0f, 1e-4f);

  m_animator->SetBool("Open", true);
  EXPECT_TRUE(m_animator->GetBool("Open"));
  Step(1, 0.25);  // half of the 0.5 s fade
  // The state being faded to counts as current from the start of the fade, so only IsInTransition
  // tells whether the blend is still running.
  EXPECT_EQ(m_animator->CurrentState(), "Open");
  EXPECT_TRUE(m_animator->IsInTransition());
  // Half of Closed at 0 plus half of Open at 10.
  EXPECT_NEAR(LeafX(), 5.0f, 1e-3f);
  Step(1, 0.25);
  EXPECT_FALSE(m_animator->IsInTransition());
  EXPECT_NEAR(LeafX(), 10.0f, 1e-3f);
  Step(5, 0.25);  // "Swing" plays once and holds its last pose
  EXPECT_NEAR(LeafX(), 10.0f, 1e-3f);
  EXPECT_EQ(m_animator->CurrentState(), "Open");

  m_animator->SetBool("Open", false);
  Step(2, 0.25);
  EXPECT_EQ(m_animator->CurrentState(), "Closed");
  EXPECT_NEAR(LeafX(), 0.0f, 1e-3f);
}

TEST_F(AnimatorTest, PlayJumpsAndUnknownNamesAreHarmless) {
  test::LogCapture log;
  // An unknown parameter is logged and not created, so it still reads false afterwards.
  m_animator->SetBool("Ajar", true);
  EXPECT_FALSE(m_animator->GetBool("Ajar"));
  m_animator->Play("Nowhere");
  EXPECT_TRUE(log.Contains("Ajar"));
  EXPECT_TRUE(log.Contains("Nowhere"));
  // The bool has to agree with the state jumped to: left false, it would start the fade back to
  // Closed, as the end of this test shows.
  m_animator->SetBool("Open", true);
  m_animator->Play("Open");
  Step(1, 0.02);
  EXPECT_FALSE(m_animator->IsInTransition());
  EXPECT_NEAR(LeafX(), 10.0f, 1e-3f);  // no fade
  m_animator->SetBool("Open", false);
  Step(1, 0.02);
  EXPECT_EQ(m_animator->CurrentState(), "Closed");
  EXPECT_TRUE(m_animator->IsInTransition());
}

}  // namespace
