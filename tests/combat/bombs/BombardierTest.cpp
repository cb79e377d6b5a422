// The bomb-aiming exercise on a range built here over real physics: the counters (50 bombs, 10
// targets) and the press past the last bomb, the drop points in turn, the fall time and its lead
// over the scrolling ground, a kill from one bomb, escapes through "TargetEscapeBox" that count
// once, and the faults that must not hang or crash: no positive gravity, a point at or above the
// drop height, target points without ground, empty sky, bounds narrower than the sight and no
// player camera.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "combat/Bomb.h"
#include "combat/BombTarget.h"
#include "combat/Bombardier.h"
#include "combat/BombardierDemo.h"
#include "combat/Bombsight.h"
#include "combat/HUDBombardier.h"
#include "combat/waves/WavesFixture.h"
#include "engine/core/SceneManager.h"
#include "engine/input/InputSystem.h"
#include "engine/input/scripted/ScriptedInput.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/Camera.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiSystem.h"
#include "foundation/LayerParam.h"
#include "input/InputMode.h"

namespace {

using engine::GameObject;
using engine::Vector2;
using engine::Vector3;
using waves_test::WavesTest;

// Every test but the shipped scene's starts with Build, which lays out the range, wires the
// Bombardier by hand and runs one frame; the targets and counter texts can be checked only after
// that frame. From there tests drop bombs through DropBomb, which uses the sight, the drop points
// and the bomb count, or through DropAt, which picks its own start, aim and gravity. FlyOut then
// runs frames until the burst. The raw pointers stay null until Build has run, and Player::Speed
// is shared beyond a single test.
class BombardierTest : public WavesTest {
 protected:
  // The defaults are the full exercise, so Build({}) is the normal range and a test names only the
  // part it takes away, such as {.targets = 0}.
  struct Range {
    bool ground = true;
    int targets = 10;
    int dropPoints = 3;
  };

  // Tests write Player::Speed freely; without putting it back, the next test in the same process
  // would start with the last scroll speed, and its bombs with the wrong lead.
  ~BombardierTest() override { Player::Speed = m_savedSpeed; }

  // The exercise over flat ground at height 0, looked down on from 1500 above; the sight sits at
  // the middle of the screen.
  void Build(const Range& range) {
    // Without this box the range has nothing to stand a target on and nothing under the sight,
    // which the tests of missing ground and empty sky depend on.
    if (range.ground) {
      GameObject* ground = GameObject::Create("Ground");
      ground->SetLayer(LayerParam::Background());
      // The box is 10 high and centred at -5, so its top face lies exactly at height 0, the level
      // the fall times are worked out from.
      ground->GetTransform().SetPosition(Vector3(0.0f, -5.0f, 0.0f));
      ground->AddComponent<engine::BoxCollider>()->SetSize(Vector3(40000.0f, 10.0f, 40000.0f));
    }
    m_scroll = GameObject::Create("ScrollWithGround");
    GameObject* area = GameObject::Create("TargetArea");
    // With the box size below, the area covers x from -500 to 500 and z from -800 to -400, clear
    // of the origin where the sight first points.
    area->GetTransform().SetPosition(Vector3(0.0f, 0.0f, -600.0f));
    auto* areaBox = area->AddComponent<engine::BoxCollider>();
    areaBox->SetSize(Vector3(1000.0f, 10.0f, 400.0f));
    areaBox->SetIsTrigger(true);
    // A disabled collider takes no part in the physics; the box only marks out the region handed
    // to the Bombardier.
    areaBox->SetEnabled(false);

    GameObject* cameraObject = GameObject::Create("BombCamera");
    cameraObject->GetTransform().SetPosition(Vector3(0.0f, 1500.0f, 0.0f));
    // A pitch of 90 degrees points the camera straight down, so the ray through the middle of the
    // screen meets the ground at the origin.
    cameraObject->GetTransform().SetEulerAngles(Vector3(90.0f, 0.0f, 0.0f));
    m_camera = cameraObject->AddComponent<engine::Camera>();
    m_camera->SetFarClipPlane(20000.0f);

    GameObject* sightObject = GameObject::Create("Bombsight");
    sightObject->AddComponent<engine::RectTransform>();
    // The sight's position is in the camera's screen pixels, the same units WorldToScreenPoint
    // gives.
    sightObject->GetTransform().SetPosition(
        Vector3(m_camera->PixelWidth() * 0.5f, m_camera->PixelHeight() * 0.5f, 0.0f));
    m_sight = sightObject->AddComponent<Bombsight>();
    m_sight->s_driftSpeed = 0.0f;  // held still: the ray goes through the middle

    GameObject* mode = GameObject::Create("Bombardier");
    m_bombardier = mode->AddComponent<Bombardier>();
    // All of the Bombardier's fields must be set before the Step at the end of Build, because the
    // targets are made from them during that frame.
    m_bombardier->m_targetCount = range.targets;
    m_bombardier->m_bombPrefab.SetPath("Templates/Bombardier/Bomb");
    m_bombardier->m_bombMarkerPrefab.SetPath("Templates/Bombardier/Marker");
    m_bombardier->m_targetPrefabs.resize(1);
    m_bombardier->m_targetPrefabs[0].SetPath("Templates/Bombardier/TargetTruck");
    m_bombardier->m_targetCreateBox.Reset(areaBox);
    for (int i = 0; i < range.dropPoints; ++i) {
      GameObject* point = GameObject::Create("DropPoint" + std::to_string(i + 1), &mode->GetTransform());
      // The points lie in a row 500 up: with three of them, x is -20, 0 and 20.
      point->GetTransform().SetPosition(Vector3(-20.0f + 20.0f * static_cast<float>(i), 500.0f, 0.0f));
      m_bombardier->m_dropPoints.emplace_back(&point->GetTransform());
    }
    m_bombardier->m_camera.Reset(m_camera);
    m_bombardier->m_bombsight.Reset(m_sight);
    m_bombardier->m_scrollWithGround.Reset(&m_scroll->GetTransform());

    GameObject* hud = GameObject::Create("Counters");
    m_hud = hud->AddComponent<HUDBombardier>();
    GameObject* bombs = GameObject::Create("BombCount", &hud->GetTransform());
    bombs->AddComponent<engine::RectTransform>();
    m_bombText = bombs->AddComponent<engine::Text>();
    GameObject* targets = GameObject::Create("TargetCount", &hud->GetTransform());
    targets->AddComponent<engine::RectTransform>();
    m_targetText = targets->AddComponent<engine::Text>();
    m_hud->m_bombCountText.Reset(m_bombText);
    m_hud->m_targetCountText.Reset(m_targetText);
    Step();
  }

  // A bomb from `from` at `point`, as DropBomb makes one.
  static Bomb* DropAt(const Vector3& from, const Vector3& point, float gravity, BombTarget* target = nullptr) {
    // This path goes round the Bombardier: no ray is cast from the sight and no drop point is used
    // up.
    auto prefab = engine::Resources::Load<engine::Template>("Templates/Bombardier/Bomb");
    GameObject* object = prefab->Instantiate(from, engine::Quaternion::Identity());
    Bomb* bomb = object->GetComponent<Bomb>();
    // Gravity goes in before Drop because tests read FallTime and AimPoint straight after this
    // call, with no frame between.
    bomb->s_gravity = gravity;
    bomb->Drop(point, target);
    return bomb;
  }

  // Frames of 0.02 s until the bomb bursts (or `limit` seconds pass); the seconds it flew.
  float FlyOut(Bomb& bomb, float limit) {
    // The bomb may be destroyed during a Step, so the loop watches it through a Ref that turns
    // false instead of through the reference. A caller that wants to look at the bomb afterwards
    // needs a Ref of its own, taken before this call.
    engine::Ref<Bomb> ref(&bomb);
    float seconds = 0.0f;
    // The limit keeps a bomb that never bursts from hanging the test; a result at or past the
    // limit therefore means that it may not have burst at all.
    while (ref && !ref->Detonated() && seconds < limit) {
      Step();
      seconds += 0.02f;
    }
    return seconds;
  }

  // Read when the fixture is constructed, before a test body can change the speed.
  float m_savedSpeed = Player::Speed;
  GameObject* m_scroll = nullptr;
  engine::Camera* m_camera = nullptr;
  Bombsight* m_sight = nullptr;
  Bombardier* m_bombardier = nullptr;
  HUDBombardier* m_hud = nullptr;
  engine::Text* m_bombText = nullptr;
  engine::Text* m_targetText = nullptr;
};

TEST_F(BombardierTest, TheCountersStartAt50And10AndThePressAfterTheLastBombDoesNothing) {
  Build({});
  EXPECT_EQ(Bombardier::BombCount(), 50);
  EXPECT_EQ(Bombardier::TargetCount(), 10);
  EXPECT_EQ(m_bombText->GetText(), "50");
  EXPECT_EQ(m_targetText->GetText(), "10");
  EXPECT_EQ(m_bombardier->Targets().size(), 10u);
  int dropped = 0;
  Bombardier::OnBombDropped.Subscribe(*m_bombardier, [&dropped] { ++dropped; });
  // No frame passes between the presses, so the count and its text have to follow each drop at
  // once and not wait for an update.
  for (int press = 1; press <= 50; ++press) ASSERT_NE(m_bombardier->DropBomb(), nullptr) << "press " << press;
  EXPECT_EQ(Bombardier::BombCount(), 0);
  EXPECT_EQ(m_bombText->GetText(), "0");
  EXPECT_EQ(m_bombardier->DropBomb(), nullptr);
  EXPECT_EQ(Bombardier::BombCount(), 0);
  EXPECT_EQ(m_bombText->GetText(), "0");
  // Fifty-one presses give fifty events: the refused one must not be announced either.
  EXPECT_EQ(dropped, 50);
}

TEST_F(BombardierTest, DropPointsAreUsedInTurn) {
  Build({});
  // Five drops over three points show the wrap: the fourth is back at -20. No frame runs in
  // between, so each bomb is still at its starting height.
  const float expectedX[] = {-20.0f, 0.0f, 20.0f, -20.0f, 0.0f};
  for (float x : expectedX) {
    Bomb* bomb = m_bombardier->DropBomb();
    ASSERT_NE(bomb, nullptr);
    EXPECT_FLOAT_EQ(bomb->GetTransform().Position().x, x);
    EXPECT_FLOAT_EQ(bomb->GetTransform().Position().y, 500.0f);
  }
}

TEST_F(BombardierTest, ABombAimed500BelowFallsTenSecondsWithATenSecondLead) {
  Build({.targets = 0});
  struct Case {
    float scrollSpeed;
  };
  // The fall time is sqrt(2 * 500 / 10) = 10 s whatever the scroll speed, and the aim point moves
  // along z by speed times fall time: 0, 400 and 5000.
  for (const Case c : {Case{0.0f}, Case{40.0f}, Case{500.0f}}) {
    Player::Speed = c.scrollSpeed;
    Bomb* bomb = DropAt(Vector3(0.0f, 500.0f, 0.0f), Vector3(0.0f, 0.0f, 0.0f), 10.0f);
    EXPECT_NEAR(bomb->FallTime(), 10.0f, 1e-4f);
    EXPECT_NEAR(bomb->AimPoint().z, 10.0f * c.scrollSpeed, 1e-2f);
    EXPECT_FLOAT_EQ(bomb->AimPoint().y, 0.0f);
    const float seconds = FlyOut(*bomb, 200.0f);
    // Only over still ground is the flight held to the fall time, within two and a half frames;
    // over moving ground it just has to end before the limit.
    if (c.scrollSpeed == 0.0f) {
      EXPECT_NEAR(seconds, 10.0f, 0.05f);
    }
    EXPECT_LT(seconds, 200.0f);
  }
}

TEST_F(BombardierTest, ABombKillsItsTargetOutrightAndTheTargetCounterFalls) {
  Build({.targets = 1});
  ASSERT_EQ(m_bombardier->Targets().size(), 1u);
  BombTarget* target = m_bombardier->Targets()[0].Get();
  // More than one hit point, so the kill shows that a bomb does not merely take a single point
  // off.
  target->m_hitPoints = 3;
  // With no scroll there is no lead, and the bomb comes down where the target stands.
  Player::Speed = 0.0f;
  Bomb* bomb = DropAt(Vector3(0.0f, 500.0f, 0.0f), target->GetTransform().Position(), 10.0f, target);
  // The target counts the bomb as soon as it is dropped, before any frame; the escape rule reads
  // this count.
  EXPECT_EQ(target->m_targetedBombCount, 1);
  FlyOut(*bomb, 30.0f);
  EXPECT_TRUE(target->m_killed);
  EXPECT_EQ(Bombardier::TargetCount(), 0);
  EXPECT_EQ(m_targetText->GetText(), "0");
}

TEST_F(BombardierTest, TheSightOverATargetAimsTheBombAtIt) {
  Build({.targets = 1});
  ASSERT_EQ(m_bombardier->Targets().size(), 1u);
  BombTarget* target = m_bombardier->Targets()[0].Get();
  // The target's place is turned into pixels and the sight put there, so DropBomb has to find its
  // way back from the screen to the same target.
  const Vector3 screen = m_camera->WorldToScreenPoint(target->GetTransform().Position());
  m_sight->GetTransform().SetPosition(Vector3(screen.x, screen.y, 0.0f));
  Bomb* bomb = m_bombardier->DropBomb();
  ASSERT_NE(bomb, nullptr);
  EXPECT_EQ(bomb->m_target.Get(), target);
  EXPECT_EQ(target->m_targetedBombCount, 1);
}

TEST_F(BombardierTest, NoPositiveGravityOrAPointAtOrAboveTheDropHeightStillBursts) {
  Build({.targets = 0});
  // A fast scroll multiplies any bad fall time into the lead, so an infinite or NaN time would
  // show in the aim point too.
  Player::Speed = 500.0f;
  struct Case {
    const char* what;
    float gravity;
    Vector3 point;
  };
  // Each case upsets sqrt(2 * height / gravity): zero gravity divides by zero, negative gravity or
  // a point 300 above gives the root of a negative number, and a level point gives a time of 0.
  const Case cases[] = {
      {"no gravity", 0.0f, {0.0f, 0.0f, 0.0f}},
      {"negative gravity", -10.0f, {0.0f, 0.0f, 0.0f}},
      {"point above", 10.0f, {0.0f, 800.0f, 100.0f}},
      {"point level", 10.0f, {300.0f, 500.0f, 0.0f}},
      {"the drop point itself", 10.0f, {0.0f, 500.0f, 0.0f}},
  };
  for (const Case& c : cases) {
    Bomb* bomb = DropAt(Vector3(0.0f, 500.0f, 0.0f), c.point, c.gravity);
    EXPECT_TRUE(std::isfinite(bomb->FallTime())) << c.what;
    EXPECT_TRUE(std::isfinite(bomb->AimPoint().z)) << c.what;
    engine::Ref<Bomb> ref(bomb);
    // The limit lies a second past the longest time accepted below, so a bomb that never bursts
    // fails the check instead of slipping through at the limit.
    const float seconds = FlyOut(*bomb, Bomb::c_MinLifetime + 1.0f);
    EXPECT_LE(seconds, Bomb::c_MinLifetime + 0.05f) << c.what;
    // A bomb whose object is already gone counts as burst.
    EXPECT_TRUE(!ref || ref->Detonated()) << c.what;
  }
}

TEST_F(BombardierTest, ATargetEscapesOnlyWithoutABombOnItsWayAndCountsOnce) {
  Build({.targets = 2});
  ASSERT_EQ(m_bombardier->Targets().size(), 2u);
  BombTarget* free = m_bombardier->Targets()[0].Get();
  BombTarget* aimed = m_bombardier->Targets()[1].Get();
  // Set by hand to stand for a bomb on its way, without one that could burst during the test.
  aimed->m_targetedBombCount = 1;
  GameObject* box = GameObject::Create("TargetEscapeBox");
  box->GetTransform().SetPosition(Vector3(0.0f, 0.0f, 1000.0f));
  auto* trigger = box->AddComponent<engine::BoxCollider>();
  trigger->SetSize(Vector3(4000.0f, 400.0f, 100.0f));
  trigger->SetIsTrigger(true);
  // The ground carries both targets into the box.
  m_scroll->GetTransform().SetPosition(Vector3(0.0f, 0.0f, 1000.0f - free->GetTransform().LocalPosition().z));
  // Both targets ride on the scrolling object, so the same local z puts both at world z 1000, the
  // middle of the box. The 200 sideways keeps them apart and well inside its width of 4000.
  aimed->GetTransform().SetLocalPosition(free->GetTransform().LocalPosition() + Vector3(200.0f, 0.0f, 0.0f));
  Player::Speed = 0.0f;
  Step(5);
  EXPECT_TRUE(free->m_escaped);
  EXPECT_FALSE(aimed->m_escaped);
  // One of two targets got away, and the count stays at 1 although the escaped one remains in the
  // box for several frames.
  EXPECT_EQ(Bombardier::TargetCount(), 1);
  // A later bomb on the escaped target neither kills it nor counts it again.
  Bomb* late = DropAt(free->GetTransform().Position() + Vector3(0.0f, 50.0f, 0.0f), free->GetTransform().Position(),
                      10.0f, free);
  FlyOut(*late, 30.0f);
  EXPECT_FALSE(free->m_killed);
  EXPECT_EQ(Bombardier::TargetCount(), 1);
}

TEST_F(BombardierTest, TargetPointsWithoutGroundAreLoggedAndLowerTheCountToZero) {
  // The capture has to exist before Build, whose frame is where the errors are logged.
  test::LogCapture log(engine::LogType::Error);
  Build({.ground = false});
  EXPECT_TRUE(log.Contains("Ground not found under "));
  EXPECT_TRUE(m_bombardier->Targets().empty());
  EXPECT_EQ(Bombardier::TargetCount(), 0);
  EXPECT_EQ(m_targetText->GetText(), "0");
}

TEST_F(BombardierTest, AShotIntoEmptySkyUsesNoBomb) {
  Build({.ground = false});
  // The ray from the sight meets nothing, and the drop is refused before a bomb is taken from the
  // count.
  EXPECT_EQ(m_bombardier->DropBomb(), nullptr);
  EXPECT_EQ(Bombardier::BombCount(), 50);
  EXPECT_EQ(m_bombText->GetText(), "50");
}

TEST_F(BombardierTest, BoundsNarrowerThanTheSightHoldItAtTheirMiddle) {
  Build({.targets = 0});
  GameObject* boundsObject = GameObject::Create("Bounds");
  auto* bounds = boundsObject->AddComponent<engine::RectTransform>();
  // The bounds come out 60 by 40 with their middle at (10, 10). For a sight with a half size of
  // 100, the limits in x would be 80 at the low end and -60 at the high end, so an ordinary clamp
  // has no valid range.
  bounds->SetOffsetMin(Vector2(-20.0f, -10.0f));
  bounds->SetOffsetMax(Vector2(40.0f, 30.0f));
  auto* rect = m_sight->GetGameObject().GetComponent<engine::RectTransform>();
  rect->SetSizeDelta(Vector2(200.0f, 200.0f));
  m_sight->m_boundsRect.Reset(bounds);
  // The drift is turned on so that the sight would wander over the 120 frames if the bounds did
  // not hold it.
  m_sight->s_driftSpeed = 0.1f;
  // Called by hand because the size and bounds changed after Build's frame; m_halfSize must come
  // from the new width of 200.
  m_sight->Start();
  EXPECT_FLOAT_EQ(m_sight->m_halfSize, 100.0f);
  Step(120);
  EXPECT_FLOAT_EQ(m_sight->Position().x, 10.0f);
  EXPECT_FLOAT_EQ(m_sight->Position().y, 10.0f);
}

TEST_F(BombardierTest, TheControlsRunWithoutAPlayerCameraAndGoWithoutABombardier) {
  Build({.targets = 0});
  InputMode::Mode(e_inputMode::Mouse);
  GameObject* controls = GameObject::Create("BombardierInput");
  // Held by a Ref because the controls can remove themselves, as the second half of the test
  // shows.
  engine::Ref<BombardierInput> input(controls->AddComponent<BombardierInput>());
  Step(3);
  ASSERT_TRUE(input);
  // The test never sets this field: the controls found the Bombardier themselves.
  EXPECT_EQ(input->m_bombardier.Get(), m_bombardier);
  // The Step after this lets the destruction take effect, so the second controls object finds no
  // Bombardier and removes itself.
  engine::Object::Destroy(&m_bombardier->GetGameObject());
  Step();
  GameObject* orphan = GameObject::Create("BombardierInput");
  engine::Ref<GameObject> orphanRef(orphan);
  orphan->AddComponent<BombardierInput>();
  Step(2);
  EXPECT_FALSE(orphanRef);
}

TEST_F(BombardierTest, InMouseModeTheSightFollowsThePointerByAtMostOneUnitAFramePlusTheDrift) {
  Build({.targets = 0});
  InputMode::Mode(e_inputMode::Mouse);
  m_sight->s_driftSpeed = 0.0f;
  m_sight->SetPosition(Vector2(0.0f, 0.0f));
  // The pointer is 500 units away in the direction (0.6, -0.8), too far to reach in ten frames, so
  // each frame moves the full unit: about (6, -8) in all.
  m_sight->m_userTargetPos = Vector2(300.0f, -400.0f);
  const Vector2 start = m_sight->Position();
  Step(10);
  const Vector2 moved = m_sight->Position() - start;
  EXPECT_NEAR(moved.Magnitude(), 10.0f, 1e-3f);
  EXPECT_NEAR(moved.x / moved.Magnitude(), 0.6f, 0.02f);
}

TEST_F(BombardierTest, WithAStickSmallAxesCountAsNoneAndEveryFire1PressDropsUntilTheBombsRunOut) {
  engine::ScriptedInput& input = engine::InstallScriptedInput(*m_engine);
  Build({.targets = 0});
  // A returning player's: a first launch's start-up (the game state is made on first use, here
  // by the controls) would put the device's own mode over it.
  engine::PlainStore::Instance().SetBool("HasRun", true);
  InputMode::Mode(e_inputMode::Touch);
  auto* controls = GameObject::Create("BombardierInput")->AddComponent<BombardierInput>();
  // 0.05 is small enough to be dropped to 0, while 0.5 passes and arrives with its sign turned, as
  // -0.5.
  input.SetAxis("Horizontal", 0.05f);
  input.SetAxis("Vertical", 0.5f);
  Step(2);
  EXPECT_FLOAT_EQ(m_sight->m_userInput.x, 0.0f);
  EXPECT_NEAR(m_sight->m_userInput.y, -0.5f, 1e-4f);
  EXPECT_EQ(controls->m_bombardier.Get(), m_bombardier);
  // Press and release each get a frame of their own, so every round is a new press and not one
  // long hold. Press 1 leaves 49, press 50 leaves 0, and press 51 still leaves 0.
  for (int press = 1; press <= 51; ++press) {
    input.PressMouseButton(0);
    Step();
    input.ReleaseMouseButton(0);
    Step();
    EXPECT_EQ(Bombardier::BombCount(), press <= 50 ? 50 - press : 0) << "press " << press;
  }
  EXPECT_EQ(m_bombText->GetText(), "0");
}

// The shipped scene, its hands-off drops held back: the counters at the top left read 50 and
// 10 once it starts, ten targets stand in the target area on the ground, and the bomb bay drops
// from its three points in turn.
TEST_F(BombardierTest, TheShippedSceneStartsWithItsCountersAndDropsFromThreePointsInTurn) {
  engine::RegisterUiTypes();  // the counters are UI text
  ASSERT_NE(m_engine->Scenes().LoadScene("Bombardier"), nullptr);
  // Set before the first frame, since a drop by the demo would lower the count of 50 and shift the
  // turn of the drop points.
  if (auto* demo = GameObject::FindObjectOfType<BombardierDemo>()) demo->m_dropEvery = 0.0f;
  Step();
  Bombardier* bombardier = Bombardier::Instance();
  ASSERT_NE(bombardier, nullptr);
  EXPECT_EQ(Bombardier::BombCount(), 50);
  EXPECT_EQ(Bombardier::TargetCount(), 10);
  EXPECT_EQ(bombardier->Targets().size(), 10u);
  auto* hud = GameObject::FindObjectOfType<HUDBombardier>();
  ASSERT_NE(hud, nullptr);
  engine::Text* bombs = hud->m_bombCountText.Get();
  engine::Text* targets = hud->m_targetCountText.Get();
  ASSERT_TRUE(bombs && targets);
  EXPECT_EQ(bombs->GetText(), "50");
  EXPECT_EQ(targets->GetText(), "10");
  ASSERT_EQ(bombardier->m_dropPoints.size(), 3u);
  // The fourth drop has index 3, and 3 % 3 = 0 expects the first point again. Positions come from
  // the scene's own points, so moving them in the scene does not break the test.
  for (int drop = 0; drop < 4; ++drop) {
    Bomb* bomb = bombardier->DropBomb();
    ASSERT_NE(bomb, nullptr) << "drop " << drop;
    const Vector3 expected = bombardier->m_dropPoints[static_cast<std::size_t>(drop % 3)]->Position();
    EXPECT_FLOAT_EQ(bomb->GetTransform().Position().x, expected.x) << "drop " << drop;
  }
  EXPECT_EQ(bombs->GetText(), "46");
}

}  // namespace
