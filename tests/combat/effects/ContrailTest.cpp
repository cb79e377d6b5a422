// Contrail: the eased opacity, a wing's trail from the shipped Contrail effect (width, opacity and
// fade handed on), and a plane taken from its pool again and again keeping one trail.
#include <gtest/gtest.h>

#include "FxTestSupport.h"
#include "combat/SmokeGenerator.h"
#include "scenery/Contrail.h"

namespace {

using namespace engine;

class ContrailTest : public fxtest::FxTest {
 protected:
  ContrailTest() : FxTest(fxtest::GameAssets()) {}
  void SetUp() override {
    auto tmpl = Resources::Load<Template>("Templates/Combat/FXManager");
    ASSERT_NE(tmpl, nullptr);
    tmpl->Instantiate();
    Step();
    m_wing = Resources::Load<Template>("Templates/FXTest/Wing");
    ASSERT_NE(m_wing, nullptr);
  }
  Transform* SpawnWing() {
    return FXManager::AddFXAtPosition(m_wing, Vector3(300, 200, 4000), Vector3::Zero(), nullptr);
  }
  std::shared_ptr<Template> m_wing;
};

TEST_F(ContrailTest, OpacityEasesAtThreeASecondAndSettlesOnTheTarget) {
  // No trail attached (not from a pool): only the opacity moves.
  auto* contrail = GameObject::Create("Contrail_L")->AddComponent<Contrail>();
  for (int frame = 1; frame <= 12; ++frame) {
    Step(1, 1.0 / 30.0);
    contrail->SetOpacity(1.0f);
    if (frame < 10) {
      EXPECT_LT(contrail->m_opacity, 1.0f) << frame;
    } else {
      EXPECT_EQ(contrail->m_opacity, 1.0f) << frame;
    }
  }
  EXPECT_FALSE(contrail->m_contrail);
  Step(1, 1.0 / 30.0);
  contrail->SetOpacity(0.95f);
  EXPECT_FLOAT_EQ(contrail->m_opacity, 0.95f) << "a step smaller than the most it may move";
}

TEST_F(ContrailTest, AWingsTrailTakesItsWidthOpacityAndFade) {
  Transform* wing = SpawnWing();
  ASSERT_NE(wing, nullptr);
  auto* contrail = wing->GetGameObject().GetComponentInChildren<Contrail>();
  ASSERT_NE(contrail, nullptr);
  SmokeGenerator* trail = contrail->m_contrail.Get();
  ASSERT_NE(trail, nullptr);
  EXPECT_EQ(trail->GetTransform().Parent(), &contrail->GetTransform());
  EXPECT_EQ(trail->m_width, 6.0f);
  EXPECT_EQ(trail->opacity, 0.0f) << "clear until the flight asks for it";
  for (int i = 0; i < 20; ++i) {
    wing->SetPosition(wing->Position() + Vector3(0, 0, -12));
    Step();
    contrail->SetOpacity(1.0f);
  }
  EXPECT_EQ(trail->opacity, 1.0f);
  EXPECT_GT(trail->SegmentCount(), 10);
  contrail->Fade(0.5f);
  Step(13);
  EXPECT_NEAR(trail->FadedStartColor().a, 0.5f * trail->startColor.a, 0.05f);
}

// Every respawn used to attach another trail and leave the last one out of the effect pool under
// the plane: a long game grew the pool by two trails a plane a wave.
TEST_F(ContrailTest, APlaneTakenFromItsPoolFiftyTimesKeepsOneTrail) {
  Transform* first = SpawnWing();
  ASSERT_NE(first, nullptr);
  Step();
  SpawnPool* pool = Pool();
  const SmokeGenerator* trail = first->GetGameObject().GetComponentInChildren<Contrail>()->m_contrail.Get();
  ASSERT_NE(trail, nullptr);
  const std::size_t copies = pool->SpawnedCount() + pool->DespawnedCount();
  for (int i = 0; i < 50; ++i) {
    FXManager::Despawn(first);
    Step();
    Transform* again = SpawnWing();
    ASSERT_EQ(again, first);
    Step();
    ASSERT_EQ(again->GetGameObject().GetComponentInChildren<Contrail>()->m_contrail.Get(), trail) << i;
  }
  EXPECT_EQ(pool->SpawnedCount(), 2u) << "the wing and its trail";
  EXPECT_EQ(pool->SpawnedCount() + pool->DespawnedCount(), copies);
}

}  // namespace
