#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "UiTestSupport.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/RectMask2D.h"
#include "engine/ui/ScrollRect.h"

namespace {

using engine::Button;
using engine::EventSystem;
using engine::PointerEventData;
using engine::Vector2;

// Records the pointer events that reach its object.
class PointerProbe final : public engine::Component,
                           public engine::IPointerDownHandler,
                           public engine::IPointerUpHandler,
                           public engine::IPointerClickHandler,
                           public engine::IPointerEnterHandler,
                           public engine::IPointerExitHandler {
 public:
  std::vector<std::string> events;
  void OnPointerDown(PointerEventData& d) override { events.push_back("down " + std::to_string(d.pointerId)); }
  void OnPointerUp(PointerEventData& d) override { events.push_back("up " + std::to_string(d.pointerId)); }
  void OnPointerClick(PointerEventData& d) override { events.push_back("click " + std::to_string(d.pointerId)); }
  void OnPointerEnter(PointerEventData& d) override { events.push_back("enter " + std::to_string(d.pointerId)); }
  void OnPointerExit(PointerEventData& d) override { events.push_back("exit " + std::to_string(d.pointerId)); }
};

class EventSystemTest : public test::UiTest {
 protected:
  int Clicks(Button* button) {
    auto it = m_clicks.find(button);
    return it == m_clicks.end() ? 0 : it->second;
  }
  Button* CountedButton(engine::Component& parent, const std::string& name, Vector2 position,
                        Vector2 size = {200, 80}) {
    Button* button = MakeButton(parent, name, position, size);
    button->OnClick().AddListener([this, button] { ++m_clicks[button]; });
    return button;
  }
  std::map<Button*, int> m_clicks;
};

TEST_F(EventSystemTest, RoutesEachPointerIdToTheTopmostTarget) {
  engine::Canvas* back = MakeCanvas("Back", 0);
  engine::Canvas* front = MakeCanvas("Front", 10);
  Button* below = CountedButton(*back, "Below", {0, 0}, {400, 200});
  Button* above = CountedButton(*front, "Above", {100, 0});
  auto* probe = above->GetGameObject().AddComponent<PointerProbe>();
  Step();
  const Vector2 overlap = Center(*above);
  const Vector2 belowOnly = Center(*below) + Vector2(-150, 0);

  Click(overlap);  // left mouse: pointer −1
  EXPECT_EQ(Clicks(above), 1);
  EXPECT_EQ(Clicks(below), 0);
  Click(belowOnly);
  EXPECT_EQ(Clicks(below), 1);

  // The right button reaches the handlers with its own id, but buttons click on the left only.
  probe->events.clear();
  Click(overlap, 1);
  EXPECT_EQ(Clicks(above), 1);
  const std::vector<std::string> right = {"enter -1", "down -2", "up -2", "click -2"};
  EXPECT_EQ(probe->events, right);

  // A finger: id 0, over the UI while down, not after.
  Scripted().BeginTouch(0, overlap);
  Step();
  auto* events = EventSystem::Current();
  ASSERT_NE(events, nullptr);
  EXPECT_TRUE(events->IsPointerOverGameObject(0));
  EXPECT_FALSE(events->IsPointerOverGameObject(3));
  Scripted().EndTouch(0);
  Step();
  EXPECT_EQ(Clicks(above), 2);
  EXPECT_FALSE(events->IsPointerOverGameObject(0));

  // Once the front canvas drops behind, the same point reaches the other button.
  front->SetSortingOrder(-1);
  Click(overlap);
  EXPECT_EQ(Clicks(below), 2);
}

TEST_F(EventSystemTest, CanvasGroupsAndMasksDecideWhatBlocksPointers) {
  engine::Canvas* canvas = MakeCanvas();
  Button* under = CountedButton(*canvas, "Under", {0, 0}, {600, 400});
  engine::RectTransform* panel = MakeRect(*canvas, "Panel", {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {300, 200});
  auto* group = panel->GetGameObject().AddComponent<engine::CanvasGroup>();
  Button* onPanel = CountedButton(*panel, "OnPanel", {0, 0});
  Step();
  const Vector2 at = Center(*onPanel);

  Click(at);
  EXPECT_EQ(Clicks(onPanel), 1);
  // Not interactable: the panel still blocks, but its button does nothing.
  group->SetInteractable(false);
  Click(at);
  EXPECT_EQ(Clicks(onPanel), 1);
  EXPECT_EQ(Clicks(under), 0);
  EXPECT_FALSE(onPanel->IsInteractable());
  // Not blocking: clicks pass through to what lies underneath.
  group->SetInteractable(true);
  group->SetBlocksRaycasts(false);
  Click(at);
  EXPECT_EQ(Clicks(onPanel), 1);
  EXPECT_EQ(Clicks(under), 1);
  EXPECT_TRUE(EventSystem::Current()->IsPointerOverGameObject(-1));  // the button underneath

  // A mask hides and unblocks what lies outside it.
  group->SetBlocksRaycasts(true);
  panel->GetGameObject().AddComponent<engine::RectMask2D>();
  onPanel->GetComponent<engine::RectTransform>()->SetAnchoredPosition(Vector2(180, 0));  // half outside
  Step();
  Click(Center(*panel) + Vector2(120, 0));  // inside the mask, on the button
  EXPECT_EQ(Clicks(onPanel), 2);
  Click(Center(*panel) + Vector2(200, 0));  // on the button, outside the mask
  EXPECT_EQ(Clicks(onPanel), 2);
  EXPECT_EQ(Clicks(under), 2);
  Click(Vector2(5, 5));  // nothing there
  EXPECT_FALSE(EventSystem::Current()->IsPointerOverGameObject(-1));
}

TEST_F(EventSystemTest, HoverEntersAndLeavesAndAPressThatBecomesADragIsNoClick) {
  engine::Canvas* canvas = MakeCanvas();
  engine::RectTransform* view = MakeRect(*canvas, "View", {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {300, 300});
  view->GetGameObject().AddComponent<engine::Image>();
  auto* scroll = view->GetGameObject().AddComponent<engine::ScrollRect>();
  engine::RectTransform* content = MakeRect(*view, "Content", {0, 1}, {1, 1}, {0, 0}, {0, 900}, {0.5f, 1});
  scroll->SetContent(content);
  scroll->SetHorizontal(false);
  scroll->SetMovementType(engine::ScrollRect::e_MovementType::Clamped);
  scroll->SetInertia(false);
  Button* row = CountedButton(*content, "Row", {0, -50}, {280, 80});
  row->GetComponent<engine::RectTransform>()->SetAnchors({0.5f, 1}, {0.5f, 1});
  auto* probe = row->GetGameObject().AddComponent<PointerProbe>();
  Step();
  const Vector2 start = Center(*row);

  Scripted().MoveMouse(start);
  Step();
  EXPECT_TRUE(row->IsHighlighted());
  Scripted().PressMouseButton(0);
  Step();
  for (int i = 1; i <= 5; ++i) {
    Scripted().MoveMouse(start + Vector2(0, 12.0f * static_cast<float>(i)));
    Step();
  }
  Scripted().ReleaseMouseButton(0);
  Step();
  EXPECT_EQ(Clicks(row), 0);
  // The drag starts once the pointer is past the threshold (12 up) and follows it from there.
  EXPECT_NEAR(content->AnchoredPosition().y, 48.0f, 0.01f);
  EXPECT_EQ(probe->events.front(), "enter -1");
  EXPECT_EQ(std::count(probe->events.begin(), probe->events.end(), "up -1"), 1);  // the drag took over

  Scripted().MoveMouse(Vector2(5, 5));
  Step();
  EXPECT_FALSE(row->IsHighlighted());
  EXPECT_EQ(probe->events.back(), "exit -1");
}

TEST_F(EventSystemTest, KeysAndPadsMoveTheSelectionAndPressControls) {
  engine::Canvas* canvas = MakeCanvas();
  Button* top = CountedButton(*canvas, "Top", {0, 100});
  Button* middle = CountedButton(*canvas, "Middle", {0, 0});
  Button* bottom = CountedButton(*canvas, "Bottom", {0, -100});
  Button* side = CountedButton(*canvas, "Side", {300, 0});
  int backs = 0;
  Step();
  EventSystem* events = EventSystem::Current();
  ASSERT_NE(events, nullptr);
  EventSystem::BackPressed().Subscribe(*events, [&] { ++backs; });
  auto selected = [&] {
    engine::GameObject* s = events->CurrentSelectedGameObject();
    return s ? s->Name() : std::string("none");
  };

  // Nothing selected: the first arrow selects the first control in reading order.
  Key("DownArrow");
  EXPECT_EQ(selected(), "Top");
  Key("DownArrow");
  EXPECT_EQ(selected(), "Middle");
  Key("RightArrow");
  EXPECT_EQ(selected(), "Side");
  Key("LeftArrow");
  EXPECT_EQ(selected(), "Middle");
  Key("Return");
  EXPECT_EQ(Clicks(middle), 1);

  // Tab walks in reading order and wraps; Shift+Tab goes back.
  Key("Tab");
  EXPECT_EQ(selected(), "Side");
  Key("Tab");
  EXPECT_EQ(selected(), "Bottom");
  Key("Tab");
  EXPECT_EQ(selected(), "Top");
  Scripted().PressKey("LeftShift");
  Key("Tab");
  Scripted().ReleaseKey("LeftShift");
  EXPECT_EQ(selected(), "Bottom");

  // A held arrow repeats after a delay.
  Scripted().PressKey("UpArrow");
  Step();
  EXPECT_EQ(selected(), "Middle");
  Step(10);  // 0.2 s: not yet
  EXPECT_EQ(selected(), "Middle");
  Step(20);  // past the half-second delay
  EXPECT_EQ(selected(), "Top");
  Scripted().ReleaseKey("UpArrow");
  Step();

  // A gamepad: d-pad moves, A presses, B is "back".
  const int pad = Scripted().ConnectGamepad();
  Scripted().SetGamepadButton(pad, engine::GamepadButton::DpadDown, true);
  Step();
  Scripted().SetGamepadButton(pad, engine::GamepadButton::DpadDown, false);
  Step();
  EXPECT_EQ(selected(), "Middle");
  Scripted().SetGamepadButton(pad, engine::GamepadButton::South, true);
  Step();
  Scripted().SetGamepadButton(pad, engine::GamepadButton::South, false);
  Step();
  EXPECT_EQ(Clicks(middle), 2);
  Scripted().SetGamepadButton(pad, engine::GamepadButton::East, true);
  Step();
  EXPECT_EQ(backs, 1);
  Key("Escape");
  EXPECT_EQ(backs, 2);
  EXPECT_EQ(Clicks(top) + Clicks(bottom) + Clicks(side), 0);

  // A control nobody may reach by keys is skipped.
  engine::Navigation none;
  none.mode = engine::Navigation::e_Mode::None;
  side->SetNavigation(none);
  Key("RightArrow");
  EXPECT_EQ(selected(), "Middle");
}

}  // namespace

// A pointer that rests keeps the answer of its last hit test, so everything that can put
// something else under it must make the event system look again: each change here moves the
// hover off the button under a still mouse, and each undo brings it back.
TEST_F(EventSystemTest, AStillPointerIsTestedAgainOnlyWhenWhatLiesUnderItCanChange) {
  engine::Canvas* canvas = MakeCanvas();
  engine::RectTransform* panel = MakeRect(*canvas, "Panel", {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {400, 300});
  auto* group = panel->GetGameObject().AddComponent<engine::CanvasGroup>();
  Button* button = MakeButton(*panel, "Button", {0, 0});
  engine::RectTransform* buttonRect = button->GetComponent<engine::RectTransform>();
  auto* image = button->GetComponent<engine::Image>();
  auto* probe = button->GetGameObject().AddComponent<PointerProbe>();
  // A sibling over the same spot, drawn first (below the button) until it is moved last.
  engine::RectTransform* sibling = MakeRect(*panel, "Sibling", {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {300, 200});
  sibling->GetGameObject().AddComponent<engine::Image>();
  sibling->GetTransform().SetSiblingIndex(0);
  engine::Canvas* cover = MakeCanvas("Cover", 5);
  MakeRect(*cover, "Sheet", {0, 0}, {1, 1}, {0, 0}, {0, 0})->GetGameObject().AddComponent<engine::Image>();
  cover->GetGameObject().SetActive(false);
  Step();

  const Vector2 at = Center(*button);
  Scripted().MoveMouse(at);
  Step();
  ASSERT_EQ(probe->events, std::vector<std::string>{"enter -1"});
  EventSystem* events = EventSystem::Current();
  ASSERT_NE(events, nullptr);

  // Resting over an unchanged UI: no test at all, and the hover holds — also while a picture
  // nothing can click moves across it and an animation keeps writing the pose the button has.
  engine::RectTransform* picture = MakeRect(*canvas, "Picture", {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {50, 50});
  picture->GetGameObject().AddComponent<engine::Image>()->SetRaycastTarget(false);
  Step();
  const std::uint64_t resting = events->HitTests();
  for (int i = 0; i < 10; ++i) {
    picture->SetAnchoredPosition(Vector2(10.0f * static_cast<float>(i), 0));
    button->GetTransform().SetLocalScale(engine::Vector3::One());
    Step();
  }
  EXPECT_EQ(events->HitTests(), resting);
  EXPECT_TRUE(button->IsHighlighted());

  struct Case {
    const char* name;
    std::function<void()> change;
    std::function<void()> undo;
  };
  const engine::Vector3 home = button->GetTransform().LocalPosition();
  auto hovered = [&] { return events->PointerData(-1)->pointerCurrentRaycast.Get(); };
  const Case cases[] = {
      {"object deactivated", [&] { button->GetGameObject().SetActive(false); },
       [&] { button->GetGameObject().SetActive(true); }},
      {"image disabled", [&] { image->SetEnabled(false); }, [&] { image->SetEnabled(true); }},
      {"not a raycast target", [&] { image->SetRaycastTarget(false); }, [&] { image->SetRaycastTarget(true); }},
      {"group lets clicks through", [&] { group->SetBlocksRaycasts(false); },
       [&] { group->SetBlocksRaycasts(true); }},
      {"moved by its rectangle", [&] { buttonRect->SetAnchoredPosition(Vector2(0, 120)); },
       [&] { buttonRect->SetAnchoredPosition(Vector2(0, 0)); }},
      {"moved by its transform, as a tween does",
       [&] { button->GetTransform().SetLocalPosition(home + engine::Vector3(0, 120, 0)); },
       [&] { button->GetTransform().SetLocalPosition(home); }},
      {"a sibling drawn over it", [&] { sibling->GetTransform().SetAsLastSibling(); },
       [&] { sibling->GetTransform().SetSiblingIndex(0); }},
      {"a canvas shown in front", [&] { cover->GetGameObject().SetActive(true); },
       [&] { cover->GetGameObject().SetActive(false); }},
      {"the front canvas sorted behind and back",
       [&] {
         cover->SetSortingOrder(-5);
         cover->GetGameObject().SetActive(true);
         cover->SetSortingOrder(5);
       },
       [&] { cover->SetSortingOrder(-5); }},
      {"the screen resized", [] { engine::Screen::SetSize(640, 360); },
       [] { engine::Screen::SetSize(1280, 720); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    probe->events.clear();
    const std::uint64_t before = events->HitTests();
    // Two frames: a resize reaches the rectangles in the UI pass, after this frame's events.
    c.change();
    Step();
    Step();
    EXPECT_NE(hovered(), &button->GetGameObject());
    EXPECT_FALSE(button->IsHighlighted());
    c.undo();
    Step();
    Step();
    EXPECT_EQ(hovered(), &button->GetGameObject());
    ASSERT_FALSE(probe->events.empty());
    EXPECT_EQ(probe->events.back(), "enter -1");
    EXPECT_GT(events->HitTests(), before);
  }
  cover->GetGameObject().SetActive(false);
  Step();

  // A control appearing under the still pointer is entered; destroyed, the one below is again.
  probe->events.clear();
  engine::Canvas* front = MakeCanvas("Front", 10);
  Button* appeared = MakeButton(*front, "Appeared", {0, 0}, {100, 60});
  auto* appearedProbe = appeared->GetGameObject().AddComponent<PointerProbe>();
  Step();
  EXPECT_EQ(appearedProbe->events, std::vector<std::string>{"enter -1"});
  EXPECT_EQ(probe->events, std::vector<std::string>{"exit -1"});
  engine::Object::Destroy(&front->GetGameObject());
  Step();
  Step();
  EXPECT_EQ(probe->events, (std::vector<std::string>{"exit -1", "enter -1"}));

  // And a click on the resting pointer still lands.
  int clicks = 0;
  button->OnClick().AddListener([&clicks] { ++clicks; });
  Scripted().ClickMouse(at, 0);
  Step();
  EXPECT_EQ(clicks, 1);
}

// A row clipped out of a list's view is hit once the list scrolls it under the resting pointer,
// though nothing but the list's content moved.
TEST_F(EventSystemTest, ARowScrolledUnderAStillPointerIsEntered) {
  engine::Canvas* canvas = MakeCanvas();
  engine::RectTransform* view = MakeRect(*canvas, "View", {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {300, 100});
  view->GetGameObject().AddComponent<engine::RectMask2D>();
  engine::RectTransform* content = MakeRect(*view, "Content", {0, 1}, {1, 1}, {0, 0}, {0, 400}, {0.5f, 1});
  Button* top = MakeButton(*content, "Top", {0, -50}, {280, 80});
  Button* below = MakeButton(*content, "Below", {0, -250}, {280, 80});
  for (Button* b : {top, below}) b->GetComponent<engine::RectTransform>()->SetAnchors({0.5f, 1}, {0.5f, 1});
  auto* probe = below->GetGameObject().AddComponent<PointerProbe>();
  Step();
  const Vector2 at = Center(*view);
  Scripted().MoveMouse(at);
  Step();
  ASSERT_TRUE(top->IsHighlighted());
  ASSERT_TRUE(probe->events.empty());

  for (int frame = 0; frame < 3; ++frame) Step();  // a few frames at rest first
  content->GetTransform().SetLocalPosition(content->GetTransform().LocalPosition() + engine::Vector3(0, 200, 0));
  Step();
  Step();
  EXPECT_EQ(probe->events, std::vector<std::string>{"enter -1"});
  EXPECT_FALSE(top->IsHighlighted());
}
