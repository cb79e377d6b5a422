// The sun glint (its size and turn through its half second, the return, a glint of no duration)
// and the screens' lens flare (hidden when enabled, played in real time through a pause, nothing
// before its first frame, and hidden again when quitting cuts its play off).
#include <gtest/gtest.h>

#include "FxTestSupport.h"
#include "engine/anim/AnimationModule.h"
#include "engine/ui/Image.h"
#include "foundation/GameState.h"
#include "scenery/LensFlare.h"
#include "scenery/SunGlint.h"

namespace {

using namespace engine;

class SunGlintTest : public fxtest::FxTest {
 protected:
  SunGlintTest() : FxTest(fxtest::GameAssets()) {}
  void SetUp() override {
    auto tmpl = Resources::Load<Template>("Templates/Combat/FXManager");
    ASSERT_NE(tmpl, nullptr);
    tmpl->Instantiate();
    Step();
  }
};

TEST_F(SunGlintTest, ItPeaksAtFiveHundredHalfWayTurningAndReturnsAfterHalfASecond) {
  Transform* glint = FXManager::AddFXAtPosition(FXManager::FxType::SunGlint, Vector3(300, 100, 2000));
  ASSERT_NE(glint, nullptr);
  ASSERT_NE(glint->GetGameObject().GetComponent<SunGlint>(), nullptr);
  const struct {
    int frames;
    float scale, degrees;
  } poses[] = {{2, 250, 67.5f}, {2, 500, 135}, {2, 250, 202.5f}};
  for (const auto& pose : poses) {
    Step(pose.frames, 0.0625);
    EXPECT_NEAR(glint->LocalScale().x, pose.scale, 1e-2f) << pose.degrees;
    EXPECT_NEAR(glint->LocalEulerAngles().z, pose.degrees, 1e-2f);
  }
  EXPECT_TRUE(IsOut(glint));
  Step(2, 0.0625);  // 0.5 s: not yet past its end
  EXPECT_TRUE(IsOut(glint));
  Step(1, 0.0625);
  EXPECT_FALSE(IsOut(glint)) << "back in the pool once past its half second";

  Transform* again = FXManager::AddFXAtPosition(FXManager::FxType::SunGlint, Vector3(0, 0, 2000));
  ASSERT_EQ(again, glint);
  EXPECT_NEAR(again->LocalScale().x, 0.0f, 1e-4f) << "a new spawn starts from nothing";
}

// A glint given no duration divided by it, and one frame past its end it took a negative scale.
TEST_F(SunGlintTest, AGlintOfNoDurationLeavesAtOnceWithoutABrokenScale) {
  for (const float duration : {0.0f, 0.5f}) {
    Transform* glint = FXManager::AddFXAtPosition(FXManager::FxType::SunGlint, Vector3(0, 0, 2000));
    ASSERT_NE(glint, nullptr);
    glint->GetGameObject().GetComponent<SunGlint>()->m_duration = duration;
    for (int frame = 0; frame < 40 && IsOut(glint); ++frame) {
      Step(1, 0.03);
      const float scale = glint->LocalScale().x;
      ASSERT_TRUE(scale >= 0.0f && scale <= 500.0f) << duration << " " << scale;
    }
    EXPECT_FALSE(IsOut(glint)) << duration;
  }
}

// --- The lens flare -------------------------------------------------------------------------------

class LensFlareTest : public fxtest::FxTest {
 protected:
  LensFlareTest() : FxTest(fxtest::GameAssets()) { InstallAnimation(GetEngine()); }
  void SetUp() override {
    GameState::Instance();
    auto tmpl = Resources::Load<Template>("Templates/UI/Results/LensFlare");
    ASSERT_NE(tmpl, nullptr);
    GameObject* object = tmpl->Instantiate();
    ASSERT_NE(object, nullptr);
    m_flare = object->GetComponent<LensFlare>();
    ASSERT_NE(m_flare, nullptr);
    m_image = object->GetComponentInChildren<Image>(true);
    ASSERT_NE(m_image, nullptr);
  }
  bool Showing() const { return m_image->GetGameObject().ActiveInHierarchy() && m_image->GetColor().a > 0.5f; }

  LensFlare* m_flare = nullptr;
  Image* m_image = nullptr;
};

TEST_F(LensFlareTest, HiddenWhenEnabledAndPlayedInRealTimeThroughAPause) {
  EXPECT_EQ(m_image->GetColor().a, 0.0f);
  m_flare->Play();  // before its first frame: no animation yet
  Step();
  EXPECT_FALSE(Showing());

  Time::SetTimeScale(0.0f);  // paused
  m_flare->Play();
  Step(10);  // 0.2 s of real time
  EXPECT_TRUE(Showing());
  Step(25);
  EXPECT_FALSE(Showing()) << "over after 0.6 s";

  m_flare->GetGameObject().SetActive(false);
  m_image->SetColor(Color::White());
  m_flare->GetGameObject().SetActive(true);
  EXPECT_EQ(m_image->GetColor().a, 0.0f) << "hidden each time it is enabled";
}

// Quitting stops every routine on GameState: a flare cut off mid-play stayed on the screen.
TEST_F(LensFlareTest, AFlareCutOffByQuittingDoesNotStayOnScreen) {
  Step();
  m_flare->Play();
  Step(10);
  ASSERT_TRUE(Showing());
  GameState::Instance()->StopAllRoutines();
  Step();
  EXPECT_FALSE(Showing());
}

}  // namespace
