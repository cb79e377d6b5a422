// The safe area: a panel follows the display's safe rectangle, on one axis only when asked, and a
// turn of the device re-applies it within the second even when the rectangle did not change.
// The indexed toggle reports its place in its list.
#include <gtest/gtest.h>

#include "ScreensFixture.h"
#include "engine/core/Screen.h"
#include "ui/MultiToggle.h"
#include "ui/SafeArea.h"

namespace {

class ControlUtilitiesTest : public test::ScreensTest {
 protected:
  ~ControlUtilitiesTest() override {
    engine::Screen::SetSize(1280, 720);
    engine::Screen::SetSafeArea(engine::Rect(0, 0, 1280, 720));
  }
};

TEST_F(ControlUtilitiesTest, APanelFollowsTheSafeAreaWithinASecond) {
  engine::Screen::SetSize(2000, 1000);
  engine::Screen::SetSafeArea(engine::Rect(100, 0, 1800, 950));
  engine::GameObject* full = Child(*m_canvas, "Panel");
  auto* both = full->AddComponent<SafeArea>();
  engine::GameObject* wide = Child(*m_canvas, "Wide");
  auto* across = wide->AddComponent<SafeArea>();
  across->ConformY = false;
  int changes = 0;
  both->OnSafeAreaChanged.AddListener([&] { ++changes; });
  Step(45);  // 0.9 s: not yet
  EXPECT_EQ(changes, 0);
  Step(6);
  EXPECT_EQ(changes, 1);
  auto* rect = full->GetComponent<engine::RectTransform>();
  EXPECT_FLOAT_EQ(rect->AnchorMin().x, 0.05f);
  EXPECT_FLOAT_EQ(rect->AnchorMax().x, 0.95f);
  EXPECT_FLOAT_EQ(rect->AnchorMax().y, 0.95f);
  auto* wideRect = wide->GetComponent<engine::RectTransform>();
  EXPECT_FLOAT_EQ(wideRect->AnchorMin().x, 0.05f);
  EXPECT_FLOAT_EQ(wideRect->AnchorMin().y, 0.0f);
  EXPECT_FLOAT_EQ(wideRect->AnchorMax().y, 1.0f);  // the full height

  // Nothing changed: nothing applied. Turned to portrait with the same rectangle: applied again.
  Step(50);
  EXPECT_EQ(changes, 1);
  engine::Screen::SetSize(1000, 2000);
  engine::Screen::SetSafeArea(engine::Rect(100, 0, 1800, 950));
  Step(52);
  EXPECT_EQ(changes, 2);
}

TEST_F(ControlUtilitiesTest, AnIndexedToggleReportsItsPlaceAndState) {
  auto* toggle = Child(*m_canvas, "Plane_3")->AddComponent<MultiToggle>();
  toggle->index = 3;
  std::vector<std::pair<int, bool>> heard;
  toggle->onIndexedValueChanged.Subscribe([&](int index, bool state) { heard.emplace_back(index, state); });
  Step();
  toggle->SetIsOn(true);
  toggle->SetIsOn(false);
  EXPECT_EQ(heard, (std::vector<std::pair<int, bool>>{{3, true}, {3, false}}));
}

}  // namespace
