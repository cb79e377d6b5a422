// The overlay's parts that others drive: the centre message, the shield row and the off-screen
// markers, in the overlay as the level holds it.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "HudFixture.h"
#include "combat/Player.h"
#include "engine/core/Time.h"
#include "engine/render/Sprite.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "support/MathExpect.h"
#include "ui/HUDMessage.h"
#include "ui/HUDProgressBar.h"
#include "ui/HealthBar.h"
#include "ui/OffScreenMarker.h"

namespace {

using engine::Color;
using engine::Vector2;
using engine::Vector3;

// The helpers read the message label through its singleton and check no pointer, so a test that
// may run without the overlay has to assert HUDMessage::Instance first, as the first test does.
class HudPartsTest : public test::HudTest {
 protected:
  engine::Text& Label() { return *HUDMessage::Instance->m_messageText.Get(); }
  float LabelScale() { return Label().GetTransform().LocalScale().x; }
  bool LabelShown() { return Label().GetGameObject().ActiveSelf(); }
};

// --- The centre message ---------------------------------------------------------------------------

TEST_F(HudPartsTest, AMessageStartsLargeAndShrinksAndFadesAwayWithinItsTime) {
  ASSERT_NE(HUDMessage::Instance.Get(), nullptr);
  // Show takes effect at once: text, size and colour are checked before a frame is stepped. Size
  // starts at 2 and alpha at 1.
  HUDMessage::Show("GET READY", 4.0f);
  EXPECT_TRUE(LabelShown());
  EXPECT_EQ(Label().GetText(), "GET READY");
  EXPECT_FLOAT_EQ(LabelScale(), 2.0f);
  EXPECT_FLOAT_EQ(Label().GetColor().a, 1.0f);
  EXPECT_FLOAT_EQ(Label().GetColor().r, 1.0f);  // red by default

  float lastScale = LabelScale();
  float goneAt = -1.0f;
  // At most 200 frames of 0.02 s, which is the full 4 s. If the label never hides, goneAt stays at
  // -1 and the lower bound after the loop fails, so a message that sticks cannot pass.
  for (int frame = 1; frame <= 200 && goneAt < 0.0f; ++frame) {
    Step(1, 0.02);
    if (!LabelShown()) {
      goneAt = 0.02f * static_cast<float>(frame);
    } else {
      EXPECT_LT(LabelScale(), lastScale);
      // Size runs down from 2 while alpha runs down from 1, so alpha is half the size on each
      // visible frame; at size 1.5 it is 0.75.
      EXPECT_NEAR(Label().GetColor().a, LabelScale() / 2.0f, 1e-4f);  // alpha and size fall together
      lastScale = LabelScale();
    }
  }
  EXPECT_GT(goneAt, 2.0f);
  EXPECT_LT(goneAt, 4.0f);
}

TEST_F(HudPartsTest, ASecondMessageRestartsAtFullSizeAndAPauseHoldsIt) {
  HUDMessage::Show("Wave\n3");
  // One second is enough to shrink the first message visibly, which makes the return to size 2
  // below proof of a restart rather than of a message that had not moved yet.
  Step(50, 0.02);
  ASSERT_LT(LabelScale(), 2.0f);
  HUDMessage::Show("Bonus Wave\n1", Color::White(), 4.0f);
  EXPECT_FLOAT_EQ(LabelScale(), 2.0f);
  EXPECT_EQ(Label().GetText(), "Bonus Wave\n1");
  Step(10, 0.02);
  const float before = LabelScale();

  GameState::Pause();
  ASSERT_TRUE(GameState::Paused());
  // Two seconds of frames pass while paused. The size must be the same to float precision, so the
  // message's clock has to stand still, not merely slow down.
  Step(100, 0.02);
  EXPECT_FLOAT_EQ(LabelScale(), before);
  EXPECT_TRUE(LabelShown());
  GameState::Unpause();
  Step(5, 0.02);
  EXPECT_LT(LabelScale(), before);
}

TEST_F(HudPartsTest, AZeroOrNegativeDurationShowsNothingAndNeverMakesNaN) {
  for (float duration : {0.0f, -2.0f}) {
    HUDMessage::Show("GAME OVER", duration);
    // NaN is tested by name because it would also slip past a check written as "not greater than".
    // The label is transparent as soon as Show returns, but it is switched off at the next frame,
    // hence the Step before LabelShown.
    EXPECT_FALSE(std::isnan(LabelScale()));
    EXPECT_FALSE(std::isnan(Label().GetColor().a));
    EXPECT_EQ(Label().GetColor().a, 0.0f);
    Step();
    EXPECT_FALSE(LabelShown());
  }
}

// --- The shield row -------------------------------------------------------------------------------

class ShieldRowTest : public HudPartsTest {
 protected:
  HealthBar& Row() { return *HealthBar::Instance(); }
  engine::Sprite* Shown(int i) { return Row().m_bars[static_cast<std::size_t>(i)]->GetSprite(); }
  // Counts the objects parented under shield i. An effect that Add, Remove or Shatter starts there
  // raises the count, and since these tests step no frame after starting one, no effect has time
  // to expire in between.
  int Effects(int i) { return Row().m_bars[static_cast<std::size_t>(i)]->GetTransform().ChildCount(); }
};

TEST_F(ShieldRowTest, SetShowsFullAndEmptyShieldsAndGoldUnderGodMode) {
  ASSERT_NE(HealthBar::Instance(), nullptr);
  ASSERT_EQ(Row().m_bars.size(), 5u);
  engine::Sprite* full = Row().m_ShieldTex.Get();
  engine::Sprite* empty = Row().m_ShieldEmptyTex.Get();
  engine::Sprite* gold = Row().m_shieldGoldTex.Get();
  ASSERT_TRUE(full && empty && gold);

  // Set takes a count, not an index: 3 fills shields 0, 1 and 2 and leaves 3 and 4 empty. God mode
  // swaps the picture of the filled shields and leaves the empty ones alone.
  HealthBar::Set(3);
  for (int i = 0; i < 5; ++i) EXPECT_EQ(Shown(i), i < 3 ? full : empty) << i;
  GameSettings::Instance()->m_godMode = true;
  HealthBar::Set(3);
  for (int i = 0; i < 5; ++i) EXPECT_EQ(Shown(i), i < 3 ? gold : empty) << i;
  // Switched off before the next Set, which expects the normal picture in all five places.
  GameSettings::Instance()->m_godMode = false;
  HealthBar::Set(9);  // more than the row holds
  for (int i = 0; i < 5; ++i) EXPECT_EQ(Shown(i), full) << i;

  EXPECT_EQ(HUD::healthBar.Get(), &Row());  // registered at its first frame
  // Hidden by hand first, so that the Campaign Init has to turn the row back on itself. Blitz then
  // has to hide a row that is showing. The fixture's destructor puts GameMode back to Arcade.
  Row().Visible(false);
  EXPECT_FALSE(Row().Visible());
  GameSettings::GameMode = e_GameMode::Campaign;
  HUD::Init();
  EXPECT_TRUE(Row().Visible());
  GameSettings::GameMode = e_GameMode::Blitz;
  HUD::Init();
  EXPECT_FALSE(Row().Visible());
}

TEST_F(ShieldRowTest, AddAndRemoveMarkTheShieldThatChangedAndShatterStaysInTheRow) {
  // The health must be set before Add or Remove, because both work out the changed shield from the
  // new value: Add marks health - 1 (4 gives shield 3) and Remove marks health itself (2 gives
  // shield 2).
  Player::Health(4);
  HealthBar::Add();  // shield 3 was just gained
  EXPECT_EQ(Effects(3), 1);
  EXPECT_EQ(Shown(3), Row().m_ShieldTex.Get());
  EXPECT_EQ(Shown(4), Row().m_ShieldEmptyTex.Get());

  Player::Health(2);
  HealthBar::Remove();  // shield 2 was just lost
  EXPECT_EQ(Effects(2), 1);
  EXPECT_EQ(Shown(2), Row().m_ShieldEmptyTex.Get());

  // The last shield lost: shield 0 shatters and the row is empty.
  Player::Health(0);
  HealthBar::Remove();
  EXPECT_EQ(Effects(0), 1);
  for (int i = 0; i < 5; ++i) EXPECT_EQ(Shown(i), Row().m_ShieldEmptyTex.Get()) << i;

  // Indices outside the row are ignored, not written past its end.
  for (int index : {-1, 5, 1000}) HealthBar::Shatter(index);
  Player::Health(-1);
  HealthBar::Remove();
  Player::Health(0);
  HealthBar::Add();  // "gained" shield -1
  // Shields 2 and 3 still hold the single effect each got above, and 1 and 4 have none, so the
  // out-of-range calls added nothing to them.
  for (int i = 1; i < 5; ++i) EXPECT_EQ(Effects(i), i == 2 || i == 3 ? 1 : 0) << i;
}

// --- Off-screen markers ---------------------------------------------------------------------------

class MarkerTest : public HudPartsTest {
 protected:
  // The marker follows the new object's transform, so moving or destroying that object later
  // drives the marker. The result is null when the overlay has no marker container, which is why
  // callers assert it.
  OffScreenMarker* Mark(const Vector3& position) {
    engine::GameObject* plane = engine::GameObject::Create("Plane");
    plane->GetTransform().SetPosition(position);
    return OffScreenMarker::Add(plane->GetTransform());
  }
  static float Rotation(OffScreenMarker& m) { return m.GetTransform().LocalEulerAngles().z; }
  // Measured from the panel's lower left corner: (0, 0) is bottom left and (1280, 720) top right.
  static Vector2 Placed(OffScreenMarker& m) { return m.m_rect->AnchoredPosition(); }
  static float Scale(OffScreenMarker& m) { return m.GetTransform().LocalScale().x; }
  static const Color& Tint(OffScreenMarker& m) { return m.m_image->GetColor(); }
};

TEST_F(MarkerTest, AMarkerPinsToTheEdgeAndPointsTowardATargetAllAround) {
  // Far outside the view at a depth of 3500, where the 60 degree camera sees about 2021 units up
  // or down and about 3592 to either side.
  const float far = 40000.0f;
  struct Case {
    const char* what;
    Vector3 position;
    Vector2 placed;  // on the panel's edge (the cross axis is checked where it is pinned)
    bool pinX, pinY;
    // Degrees counter-clockwise with 0 pointing left, so bottom is 90, right 180 and top 270. The
    // corner cases have equal x and y offsets and so give 45 degree steps, not the roughly 29
    // degree slope of the screen's diagonal. Euler angles are read in the 0 to 360 range, hence
    // 315 and not -45.
    float rotation;
  } cases[] = {
      {"left", {-far, 0, 3500}, {0, 360}, true, false, 0},
      {"right", {far, 0, 3500}, {1280, 360}, true, false, 180},
      {"bottom", {0, -far, 3500}, {640, 0}, false, true, 90},
      {"top", {0, far, 3500}, {640, 720}, false, true, 270},
      {"bottom left", {-far, -far, 3500}, {0, 0}, true, true, 45},
      {"bottom right", {far, -far, 3500}, {1280, 0}, true, true, 135},
      {"top left", {-far, far, 3500}, {0, 720}, true, true, 315},
      {"top right", {far, far, 3500}, {1280, 720}, true, true, 225},
  };
  for (const Case& c : cases) {
    OffScreenMarker* marker = Mark(c.position);
    ASSERT_NE(marker, nullptr) << c.what;
    EXPECT_EQ(marker->GetTransform().Parent()->GetGameObject().Name(), "OffScreenMarkers");
    Step();
    EXPECT_TRUE(marker->m_offScreen.State()) << c.what;
    const Vector2 placed = Placed(*marker);
    // Pinned exactly to its edge; straight ahead along the other axis.
    EXPECT_NEAR(placed.x, c.placed.x, c.pinX ? 1e-2f : 1.0f) << c.what;
    EXPECT_NEAR(placed.y, c.placed.y, c.pinY ? 1e-2f : 1.0f) << c.what;
    EXPECT_NEAR(Rotation(*marker), c.rotation, 1e-2f) << c.what;
    marker->Remove();
  }
}

// Danger follows the depth along z, not the straight-line distance: (6000 - z) / 5000, so 3500
// gives 0.5 and 11000 gives -1. Size blends from 0.75 to 2, which makes 1.375 at 0.5, and colour
// blends the same way; both stop at their start value below 0. The local z is -10 times the danger
// and is not limited, so -1 gives +10.
TEST_F(MarkerTest, DangerSetsColourSizeAndDepth) {
  struct Case {
    const char* what;
    float z;
    float danger;
    Color color;
    float scale;
    float localZ;
  } cases[] = {
      {"at the greatest distance", 6000, 0.0f, OffScreenMarker::StartColor, 0.75f, 0.0f},
      {"halfway", 3500, 0.5f, Color::Lerp(OffScreenMarker::StartColor, OffScreenMarker::EndColor, 0.5f), 1.375f, -5.0f},
      {"beyond it: limited blends, pushed back", 11000, -1.0f, OffScreenMarker::StartColor, 0.75f, 10.0f},
  };
  for (const Case& c : cases) {
    OffScreenMarker* marker = Mark(Vector3(0, 40000, c.z));
    ASSERT_NE(marker, nullptr);
    Step();
    EXPECT_NEAR(marker->DangerLevel(), c.danger, 1e-5f) << c.what;
    EXPECT_NEAR(Scale(*marker), c.scale, 1e-4f) << c.what;
    EXPECT_NEAR(marker->GetTransform().LocalPosition().z, c.localZ, 1e-4f) << c.what;
    Color expected = c.color;
    // The marker's opacity is a fixed 0.7 here, whatever alpha the blended colour carries.
    expected.a = 0.7f;
    EXPECT_NEAR(Tint(*marker).r, expected.r, 1e-3f) << c.what;
    EXPECT_NEAR(Tint(*marker).g, expected.g, 1e-3f) << c.what;
    EXPECT_NEAR(Tint(*marker).b, expected.b, 1e-3f) << c.what;
    EXPECT_NEAR(Tint(*marker).a, expected.a, 1e-3f) << c.what;
    marker->Remove();
  }

  // A target in view: the marker is fully transparent.
  OffScreenMarker* ahead = Mark(Vector3(0, 0, 3000));
  Step();
  EXPECT_FALSE(ahead->m_offScreen.State());
  EXPECT_EQ(Tint(*ahead), Color(0, 0, 0, 0));
}

TEST_F(MarkerTest, AnAttackingTargetPulsesRedEveryPointTwoEightSeconds) {
  OffScreenMarker* marker = Mark(Vector3(-40000, 0, 1000));
  ASSERT_NE(marker, nullptr);
  Step(1, 0.02);
  EXPECT_NEAR(marker->DangerLevel(), 1.0f, 1e-5f);
  EXPECT_NEAR(Tint(*marker).r, 1.0f, 1e-4f);
  EXPECT_NEAR(Tint(*marker).g, 0.0f, 1e-4f);
  // The pulse's phase from 0 to 1, read from the marker because the first step may already have
  // advanced it. Halfway through, the size is 3 and the alpha 0.85.
  float t = marker->m_flashTime / OffScreenMarker::FlashSpeed;
  EXPECT_NEAR(Scale(*marker), 2.0f * (1.0f + t), 1e-3f);
  EXPECT_NEAR(Tint(*marker).a, 0.7f + 0.3f * t, 1e-3f);

  // The pulse restarts once it passes 0.28 s (within a frame) and grows to nearly twice the size (4).
  float biggest = 0.0f;
  std::vector<int> restarts;
  float last = marker->m_flashTime;
  for (int frame = 0; frame < 60; ++frame) {  // 1.2 s of 0.02 s frames
    Step(1, 0.02);
    // A phase lower than on the frame before means the pulse has wrapped.
    if (marker->m_flashTime < last) restarts.push_back(frame);
    last = marker->m_flashTime;
    biggest = std::max(biggest, Scale(*marker));
  }
  ASSERT_GE(restarts.size(), 3u);
  // Frames are 0.02 s apart, so a pulse of 0.28 s lasts 14 or 15 of them, that is 0.28 to 0.30 s.
  for (std::size_t i = 1; i < restarts.size(); ++i) {
    const float period = 0.02f * static_cast<float>(restarts[i] - restarts[i - 1]);
    EXPECT_GE(period, 0.28f - 1e-4f);
    EXPECT_LE(period, 0.30f + 1e-4f);
  }
  // The last frame before a restart can fall at 0.26 of 0.28 s, where the size is 2 * (1 + 0.929),
  // about 3.86; a bound closer to 4 could miss the peak.
  EXPECT_GT(biggest, 3.8f);
  EXPECT_LE(biggest, 4.0f + 1e-3f);

  // Just above the pulse threshold it still pulses; below it the phase holds.
  marker->Target->SetPosition(Vector3(-40000, 0, 1124));
  Step();
  EXPECT_GT(marker->DangerLevel(), 0.975f);
  const float before = marker->m_flashTime;
  Step();
  // Not equal rather than greater, since the phase may wrap on this very frame.
  EXPECT_NE(marker->m_flashTime, before);
  marker->Target->SetPosition(Vector3(-40000, 0, 1200));
  Step();
  // Read after one frame, so the marker has already seen the new distance.
  const float held = marker->m_flashTime;
  Step(3);
  EXPECT_EQ(marker->m_flashTime, held);
}

TEST_F(MarkerTest, NoContainerMeansNoMarkerAndAnEmptyTargetFreezesIt) {
  OffScreenMarker* marker = Mark(Vector3(-40000, 0, 3000));
  ASSERT_NE(marker, nullptr);
  Step();
  const Vector2 placed = Placed(*marker);
  engine::GameObject* plane = &marker->Target->GetGameObject();
  // The marker must outlive its target and keep its last place instead of following a dead
  // transform.
  engine::Object::Destroy(plane);
  Step(3);
  EXPECT_EQ(Placed(*marker), placed);

  engine::Object::Destroy(Find("OffScreenMarkers"));
  // Lets the destruction take effect before Add looks for the container. The first marker was a
  // child of it, so it must not be used from here on.
  Step();
  engine::GameObject* other = engine::GameObject::Create("Plane");
  EXPECT_EQ(OffScreenMarker::Add(other->GetTransform()), nullptr);
}

}  // namespace

namespace {

// --- The progress bar -------------------------------------------------------------------------------

class ProgressBarTest : public HudPartsTest {
 protected:
  // The tests read m_bg, m_fillBar and m_text although nothing here assigns them: the bar finds
  // its children itself. They therefore need these names and must exist before the bar component
  // is added.
  HUDProgressBar* MakeBar(bool percentage, bool lowWarning) {
    engine::GameObject* root = engine::GameObject::Create("Bar", &Find("Panel_HUD")->GetTransform());
    for (const char* name : {"BG", "FillBar", "Text"}) {
      engine::GameObject* child = engine::GameObject::Create(name, &root->GetTransform());
      child->AddComponent<engine::RectTransform>();
      if (std::string(name) == "Text") {
        child->AddComponent<engine::Text>()->SetColor(Color::White());
      } else {
        child->AddComponent<engine::Image>();
      }
    }
    auto* bar = root->AddComponent<HUDProgressBar>();
    bar->m_showPercentage = percentage;
    bar->m_lowWarning = lowWarning;
    return bar;
  }
};

TEST_F(ProgressBarTest, TheValueFillsTheBarAndWritesAWholePercentage) {
  HUDProgressBar* bar = MakeBar(true, false);
  EXPECT_EQ(bar->Value(), 0.0f);
  // Value updates text and fill at once, without a frame. The background stays full, and a
  // negative value is held at 0.
  bar->Value(0.42f);
  EXPECT_EQ(bar->m_text->GetText(), "42%");
  EXPECT_FLOAT_EQ(bar->m_fillBar->FillAmount(), 0.42f);
  EXPECT_FLOAT_EQ(bar->m_bg->FillAmount(), 1.0f);
  bar->Value(-3.0f);
  EXPECT_EQ(bar->Value(), 0.0f);
  EXPECT_EQ(bar->m_text->GetText(), "0%");
}

TEST_F(ProgressBarTest, TheLowValueFlashStartsOnlyWhenTheValueCrossesTheThresholdFromAbove) {
  HUDProgressBar* bar = MakeBar(false, true);
  bar->Value(0.05f);  // starts below (from 0): no flash
  // One and a half seconds, long enough for several colour changes had a flash begun.
  Step(30, 0.05);
  EXPECT_EQ(bar->m_text->GetColor(), Color::White());

  bar->Value(0.5f);
  bar->Value(0.05f);  // crossed from above
  EXPECT_EQ(bar->m_text->GetColor(), Color::Red());
  // The text changes colour every half second: red at the crossing, white at 0.55 s, red again at
  // 1.05 s.
  Step(11, 0.05);  // past half a second of real time
  EXPECT_EQ(bar->m_text->GetColor(), Color::White());
  Step(10, 0.05);
  EXPECT_EQ(bar->m_text->GetColor(), Color::Red());
  // Rising above the threshold ends the flash in its red phase, and the next frame must bring back
  // the original white.
  bar->Value(0.5f);
  Step();
  EXPECT_EQ(bar->m_text->GetColor(), Color::White());
}

}  // namespace
