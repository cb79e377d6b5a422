/*
 * Drives the UI controls both through their setters and through scripted mouse, wheel, key and
 * text input, and checks values, layout and the events listeners receive. The fixture supplies a
 * canvas on which each test builds its control from plain rectangles, images and labels, then
 * wires the parts together. Input is queued on the scripted source and takes effect when a frame
 * runs, so a Step follows it before the result is read. Most tests are one long sequence in which
 * a later check starts from the value, focus or open list the earlier steps left.
 */
#include <gtest/gtest.h>

#include <functional>

#include "UiTestSupport.h"
#include "engine/ui/ContentSizeFitter.h"
#include "engine/ui/Dropdown.h"
#include "engine/ui/HorizontalOrVerticalLayoutGroup.h"
#include "engine/ui/InputField.h"
#include "engine/ui/RectMask2D.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Scrollbar.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Toggle.h"
#include "engine/ui/ToggleGroup.h"

namespace {

using engine::Vector2;

class ControlsTest : public test::UiTest {
 protected:
  // Made while the fixture is constructed, which gtest does before SetUp and anew for each test,
  // so controls never share a canvas between tests.
  engine::Canvas* m_canvas = MakeCanvas();

  // Builds the usual slider tree: a track with a fill and a handle, each inside an area stretched
  // over the whole track. As both areas have the track's full width, a value's share of the range
  // is also its share of the track, which the position checks rely on. The parts are handed to the
  // slider last, once they exist.
  engine::Slider* MakeSlider(Vector2 position) {
    engine::RectTransform* rect = MakeRect(*m_canvas, "Slider", {0.5f, 0.5f}, {0.5f, 0.5f}, position, {400, 40});
    rect->GetGameObject().AddComponent<engine::Image>();  // the track: what the pointer hits
    auto* slider = rect->GetGameObject().AddComponent<engine::Slider>();
    engine::RectTransform* fillArea = MakeRect(*rect, "Fill Area", {0, 0}, {1, 1}, {0, 0}, {0, 0});
    engine::RectTransform* fill = MakeRect(*fillArea, "Fill", {0, 0}, {1, 1}, {0, 0}, {0, 0});
    fill->GetGameObject().AddComponent<engine::Image>();
    engine::RectTransform* handleArea = MakeRect(*rect, "Handle Area", {0, 0}, {1, 1}, {0, 0}, {0, 0});
    engine::RectTransform* handle = MakeRect(*handleArea, "Handle", {0, 0}, {0, 1}, {0, 0}, {20, 0});
    handle->GetGameObject().AddComponent<engine::Image>();
    slider->SetFillRect(fill);
    slider->SetHandleRect(handle);
    return slider;
  }

  // The label is stretched over its parent by anchors (0, 0) to (1, 1) with zero size, so it
  // follows the parent's rectangle.
  engine::Text* MakeLabel(engine::Component& parent, const std::string& name) {
    engine::RectTransform* rect = MakeRect(parent, name, {0, 0}, {1, 1}, {0, 0}, {0, 0});
    auto* text = rect->GetGameObject().AddComponent<engine::Text>();
    text->SetFontSize(24);
    return text;
  }
};

TEST_F(ControlsTest, SettersTellListenersUnlessSetWithoutNotifying) {
  engine::RectTransform* toggleRect = MakeRect(*m_canvas, "Toggle");
  auto* toggle = toggleRect->GetGameObject().AddComponent<engine::Toggle>();
  engine::Slider* slider = MakeSlider({0, -100});
  engine::RectTransform* dropdownRect =
      MakeRect(*m_canvas, "Dropdown", {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 100}, {300, 40});
  auto* dropdown = dropdownRect->GetGameObject().AddComponent<engine::Dropdown>();
  dropdown->SetOptions({"Touch", "Gyro", "Mouse"});
  engine::RectTransform* fieldRect = MakeRect(*m_canvas, "Field", {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 200}, {300, 40});
  auto* field = fieldRect->GetGameObject().AddComponent<engine::InputField>();
  engine::RectTransform* barRect = MakeRect(*m_canvas, "Bar");
  auto* bar = barRect->GetGameObject().AddComponent<engine::Scrollbar>();

  // The listeners hold this vector by reference. Floats are cut to four characters, so 0.25f,
  // printed as 0.250000, is heard as 0.25.
  std::vector<std::string> heard;
  toggle->OnValueChanged().AddListener([&](bool v) { heard.push_back(std::string("toggle ") + (v ? "on" : "off")); });
  slider->OnValueChanged().AddListener([&](float v) { heard.push_back("slider " + std::to_string(v).substr(0, 4)); });
  dropdown->OnValueChanged().AddListener([&](int v) { heard.push_back("dropdown " + std::to_string(v)); });
  field->OnValueChanged().AddListener([&](const std::string& v) { heard.push_back("field " + v); });
  bar->OnValueChanged().AddListener([&](float v) { heard.push_back("bar " + std::to_string(v).substr(0, 4)); });

  struct Case {
    const char* what;
    std::function<void()> set;
    const char* heard;  // nullptr: silent
  };
  // The order of the rows matters, since each starts from the state the previous ones left.
  // Setting the toggle on twice is silent the second time because nothing changed. The slider
  // stands at 0.5 when its range becomes 0.6 to 2, so it is pushed to 0.6 and tells listeners; the
  // next range, 0 to 0.3, pushes it to 0.3 silently. The dropdown is already at 2, the last of
  // three options, when 9 is tried.
  const Case cases[] = {
      {"toggle on", [&] { toggle->SetIsOn(true); }, "toggle on"},
      {"toggle on again", [&] { toggle->SetIsOn(true); }, nullptr},
      {"toggle off quietly", [&] { toggle->SetIsOnWithoutNotify(false); }, nullptr},
      {"slider", [&] { slider->SetValue(0.25f); }, "slider 0.25"},
      {"slider clamped", [&] { slider->SetValue(7.0f); }, "slider 1.00"},
      {"slider quietly", [&] { slider->SetValueWithoutNotify(0.5f); }, nullptr},
      {"slider range re-clamps", [&] { slider->SetRange(0.6f, 2.0f); }, "slider 0.60"},
      {"slider range quietly", [&] { slider->SetRangeWithoutNotify(0.0f, 0.3f); }, nullptr},
      {"dropdown", [&] { dropdown->SetValue(2); }, "dropdown 2"},
      {"dropdown out of range", [&] { dropdown->SetValue(9); }, nullptr},
      {"dropdown quietly", [&] { dropdown->SetValueWithoutNotify(0); }, nullptr},
      {"field", [&] { field->SetText("Ace"); }, "field Ace"},
      {"field quietly", [&] { field->SetTextWithoutNotify("Bob"); }, nullptr},
      {"scrollbar", [&] { bar->SetValue(1.0f); }, "bar 1.00"},
      {"scrollbar quietly", [&] { bar->SetValueWithoutNotify(0.0f); }, nullptr},
  };
  for (const auto& c : cases) {
    heard.clear();
    c.set();
    if (c.heard) {
      // Exactly one message is wanted, so a setter that notifies twice fails as well. The assert
      // also stops the test before heard[0] is read from an empty vector.
      ASSERT_EQ(heard.size(), 1u) << c.what;
      EXPECT_EQ(heard[0], c.heard) << c.what;
    } else {
      EXPECT_TRUE(heard.empty()) << c.what << ": " << (heard.empty() ? "" : heard[0]);
    }
  }
  // The quiet setters must still have stored their values: the toggle is off, the slider at 0.3,
  // the dropdown at 0 and the field at Bob.
  EXPECT_FALSE(toggle->IsOn());
  EXPECT_FLOAT_EQ(slider->Value(), 0.3f);
  EXPECT_EQ(dropdown->Value(), 0);
  EXPECT_EQ(field->GetText(), "Bob");
}

TEST_F(ControlsTest, TogglesInAGroupActAsRadioButtons) {
  auto* group = m_canvas->GetGameObject().AddComponent<engine::ToggleGroup>();
  std::vector<engine::Toggle*> toggles;
  for (int i = 0; i < 3; ++i) {
    engine::RectTransform* rect =
        MakeRect(*m_canvas, "T" + std::to_string(i), {0.5f, 0.5f}, {0.5f, 0.5f}, {static_cast<float>(i) * 150.0f, 0});
    rect->GetGameObject().AddComponent<engine::Image>();
    auto* toggle = rect->GetGameObject().AddComponent<engine::Toggle>();
    toggle->SetGroup(group);
    toggles.push_back(toggle);
  }
  // Switched on from code so that the click below has a toggle to turn off; the group, not the
  // test, must clear it.
  toggles[0]->SetIsOn(true);
  Step();
  Click(Center(*toggles[2]));
  EXPECT_FALSE(toggles[0]->IsOn());
  EXPECT_TRUE(toggles[2]->IsOn());
  // The last one on stays on unless the group allows none.
  Click(Center(*toggles[2]));
  // Clicking a lit toggle would normally turn it off; the group refuses because no other toggle is
  // on.
  EXPECT_TRUE(toggles[2]->IsOn());
  group->SetAllowSwitchOff(true);
  Click(Center(*toggles[2]));
  EXPECT_FALSE(toggles[2]->IsOn());
}

TEST_F(ControlsTest, SliderFollowsThePointerAndTheKeys) {
  engine::Slider* slider = MakeSlider({0, 0});
  slider->SetRange(0, 10);
  slider->SetWholeNumbers(true);
  Step();
  const engine::Rect area = slider->GetComponent<engine::RectTransform>()->WorldRect();
  // A click at 72 % of the way jumps there (whole numbers: 7); the fill stretches to it.
  Click(Vector2(area.x + area.width * 0.72f, area.center().y));
  // The click asks for 0.72 × 10 = 7.2, which rounds to 7, so fill and handle settle at 70 % of
  // the track and not under the pointer at 72 %.
  EXPECT_FLOAT_EQ(slider->Value(), 7.0f);
  EXPECT_NEAR(slider->FillRect()->WorldRect().xMax(), area.x + area.width * 0.7f, 0.01f);
  EXPECT_NEAR(slider->HandleRect()->WorldRect().center().x, area.x + area.width * 0.7f, 0.01f);

  // Dragging from the handle: no jump at the press, then the handle follows.
  const Vector2 handle = slider->HandleRect()->WorldRect().center();
  // Four units off centre is still within the handle, which is 20 wide and so reaches 10 to either
  // side.
  Scripted().MoveMouse(handle + Vector2(4, 0));
  Scripted().PressMouseButton(0);
  Step();
  EXPECT_FLOAT_EQ(slider->Value(), 7.0f);
  // The pointer keeps its offset of 4 and moves left by 0.4 of the track, taking the handle from
  // 70 % to 30 %, a value of 3.
  Scripted().MoveMouse(handle + Vector2(4 - area.width * 0.4f, 0));
  Step();
  Scripted().ReleaseMouseButton(0);
  Step();
  EXPECT_FLOAT_EQ(slider->Value(), 3.0f);

  // Selected, the arrows along it step the value.
  slider->Select();
  // With whole numbers on, one key press is a step of 1, from 3 to 4.
  Key("RightArrow");
  EXPECT_FLOAT_EQ(slider->Value(), 4.0f);
  // A right-button click does nothing.
  Click(Vector2(area.x + 2, area.center().y), 1);
  EXPECT_FLOAT_EQ(slider->Value(), 4.0f);
}

TEST_F(ControlsTest, DropdownOpensAListOverEverythingAndChoosesFromIt) {
  engine::RectTransform* rect = MakeRect(*m_canvas, "Dropdown", {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 100}, {300, 40});
  rect->GetGameObject().AddComponent<engine::Image>();
  auto* dropdown = rect->GetGameObject().AddComponent<engine::Dropdown>();
  dropdown->SetCaptionText(MakeLabel(*rect, "Label"));
  dropdown->SetOptions({"Both", "Left", "Right", "None"});
  engine::Canvas* front = MakeCanvas("Front", 100);
  // The button spans -120 to 80 vertically and the dropdown 80 to 120, so the button starts right
  // where the dropdown ends and lies under the whole area the list opens into. Its canvas has
  // order 100, above the dropdown's own, so the list can win the clicks only through its higher
  // order.
  engine::Button* cover = MakeButton(*front, "Cover", {0, -20}, {600, 200});
  int coverClicks = 0;
  cover->OnClick().AddListener([&] { ++coverClicks; });
  int chosen = -1;
  dropdown->OnValueChanged().AddListener([&](int v) { chosen = v; });
  Step();
  EXPECT_EQ(dropdown->CaptionText()->GetText(), "Both");

  Click(Center(*dropdown));
  ASSERT_TRUE(dropdown->IsExpanded());
  auto* listCanvas = dropdown->ListObject()->GetComponent<engine::Canvas>();
  EXPECT_EQ(listCanvas->SortingOrder(), engine::Dropdown::c_ListSortingOrder);
  // The rows hang below the dropdown, over the other canvas's button.
  engine::Transform* content = dropdown->ListObject()->GetTransform().Find("Viewport/Content");
  ASSERT_NE(content, nullptr);
  ASSERT_EQ(content->ChildCount(), 4);
  // Rows follow the order of the options, so child 2 is "Right". Its rectangle is copied out
  // before the click, because choosing a row closes the list.
  engine::GameObject& third = content->GetChild(2)->GetGameObject();
  const engine::Rect row = third.GetComponent<engine::RectTransform>()->WorldRect();
  EXPECT_LT(row.yMax(), Center(*dropdown).y);
  Click(row.center());
  EXPECT_EQ(chosen, 2);
  EXPECT_EQ(dropdown->Value(), 2);
  EXPECT_EQ(dropdown->CaptionText()->GetText(), "Right");
  EXPECT_FALSE(dropdown->IsExpanded());
  // The row lay over the button, so a count of 0 shows the click went to the list alone.
  EXPECT_EQ(coverClicks, 0);

  // A click outside the open list closes it and reaches nothing below.
  Click(Center(*dropdown));
  ASSERT_TRUE(dropdown->IsExpanded());
  // An offset of 250 is past the dropdown's half width of 150 but inside the button's 300, so
  // without the open list this click would press the button.
  Click(Center(*cover) + Vector2(250, -50));
  EXPECT_FALSE(dropdown->IsExpanded());
  EXPECT_EQ(coverClicks, 0);
  EXPECT_EQ(dropdown->Value(), 2);

  // From the keyboard: Return opens it, arrows move through the rows, Escape closes it.
  dropdown->Select();
  Key("Return");
  ASSERT_TRUE(dropdown->IsExpanded());
  // The highlight starts at the current value, 2, so one step down reaches row 3, and Return
  // chooses it.
  Key("DownArrow");
  Key("Return");
  EXPECT_EQ(dropdown->Value(), 3);
  Step();
  Key("Return");
  ASSERT_TRUE(dropdown->IsExpanded());
  Key("Escape");
  EXPECT_FALSE(dropdown->IsExpanded());
  EXPECT_EQ(dropdown->Value(), 3);
}

TEST_F(ControlsTest, InputFieldEditsUtf8WithCaretSelectionLimitAndSubmit) {
  engine::RectTransform* rect = MakeRect(*m_canvas, "Name", {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {400, 50});
  rect->GetGameObject().AddComponent<engine::Image>();
  auto* field = rect->GetGameObject().AddComponent<engine::InputField>();
  field->SetTextComponent(MakeLabel(*rect, "Text"));
  // The limit counts letters, not bytes: the five Cyrillic letters typed first take ten bytes in
  // UTF-8, yet leave room for three more.
  field->SetCharacterLimit(8);
  std::vector<std::string> submitted;
  std::vector<std::string> ended;
  field->OnSubmit().AddListener([&](const std::string& s) { submitted.push_back(s); });
  field->OnEndEdit().AddListener([&](const std::string& s) { ended.push_back(s); });
  Step();

  Click(Center(*field));
  EXPECT_TRUE(field->IsFocused());
  EXPECT_TRUE(Scripted().TextInputActive());
  Scripted().TypeText("Пилот");
  Step();
  EXPECT_EQ(field->GetText(), "Пилот");
  // Caret positions count letters too: 5 here, where a byte offset would be 10.
  EXPECT_EQ(field->CaretPosition(), 5);
  EXPECT_EQ(field->TextComponent()->GetText(), "Пилот");

  // Shift+Left twice selects the last two letters; typing replaces them.
  Scripted().PressKey("LeftShift");
  Key("LeftArrow");
  Key("LeftArrow");
  Scripted().ReleaseKey("LeftShift");
  EXPECT_EQ(field->SelectionAnchor(), 5);
  EXPECT_EQ(field->CaretPosition(), 3);
  Scripted().TypeText("ΩΩΩΩΩΩ");  // only as many as the limit of 8 leaves room for
  Step();
  // Replacing the selection leaves three letters, so five of the six typed fit within 8 and the
  // last is dropped.
  EXPECT_EQ(field->GetText(), "ПилΩΩΩΩΩ");
  // Backspace arrives as a typed character here, while Home and Delete below arrive as keys. Each
  // removes a whole letter, though these letters take two bytes.
  Scripted().TypeText("\b\b");
  Step();
  EXPECT_EQ(field->GetText(), "ПилΩΩΩ");
  Key("Home");
  Key("Delete");
  EXPECT_EQ(field->GetText(), "илΩΩΩ");

  // A typed newline submits instead of entering the text. It also ends editing, so both events
  // fire once with the same string, and the request for text input is withdrawn.
  Scripted().TypeText("\n");
  Step();
  EXPECT_FALSE(field->IsFocused());
  EXPECT_FALSE(Scripted().TextInputActive());
  EXPECT_EQ(submitted, std::vector<std::string>{"илΩΩΩ"});
  EXPECT_EQ(ended, std::vector<std::string>{"илΩΩΩ"});

  // Escape gives back the text editing began with.
  Click(Center(*field));
  // Five letters plus these three just reach the limit of 8, so the edit that Escape undoes really
  // took place.
  Scripted().TypeText("xyz");
  Step();
  Key("Escape");
  EXPECT_EQ(field->GetText(), "илΩΩΩ");
  EXPECT_FALSE(field->IsFocused());

  // A click elsewhere ends editing; content types filter what is typed.
  field->SetContentType(engine::InputField::e_ContentType::IntegerNumber);
  field->SetText("");
  Click(Center(*field));
  Scripted().TypeText("-12a3.4");
  Step();
  // The minus sign at the start and the digits pass; the letter a and the point are dropped one by
  // one, without rejecting the rest.
  EXPECT_EQ(field->GetText(), "-1234");
  Click(Vector2(5, 5));
  EXPECT_FALSE(field->IsFocused());
  // Just the last entry is compared, so the test does not depend on whether the Escape above also
  // reported an end of editing.
  EXPECT_EQ(ended.back(), "-1234");
}

TEST_F(ControlsTest, ScrollViewScrollsByWheelDragAndScrollbarWithOneAtTheTop) {
  engine::RectTransform* view = MakeRect(*m_canvas, "Scroll View", {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {300, 200});
  view->GetGameObject().AddComponent<engine::Image>();
  view->GetGameObject().AddComponent<engine::RectMask2D>();
  auto* scroll = view->GetGameObject().AddComponent<engine::ScrollRect>();
  scroll->SetHorizontal(false);
  scroll->SetMovementType(engine::ScrollRect::e_MovementType::Clamped);
  // Anchored to the view's top edge with its pivot at the top, the content grows downwards, and
  // its anchored y is the distance scrolled down.
  engine::RectTransform* content = MakeRect(*view, "Content", {0, 1}, {1, 1}, {0, 0}, {0, 0}, {0.5f, 1});
  auto* column = content->GetGameObject().AddComponent<engine::VerticalLayoutGroup>();
  // The column must neither stretch nor resize its rows, so that they keep their height of 50 and
  // the fitter can add them up to the content's height.
  column->SetChildForceExpandHeight(false);
  column->SetChildControlHeight(false);
  auto* fitter = content->GetGameObject().AddComponent<engine::ContentSizeFitter>();
  fitter->SetVerticalFit(engine::ContentSizeFitter::e_FitMode::PreferredSize);
  for (int i = 0; i < 10; ++i) MakeRect(*content, "Row" + std::to_string(i), {0, 1}, {1, 1}, {0, 0}, {0, 50});
  engine::RectTransform* barRect = MakeRect(*view, "Scrollbar", {1, 0}, {1, 1}, {0, 0}, {20, 0}, {1, 0.5f});
  auto* bar = barRect->GetGameObject().AddComponent<engine::Scrollbar>();
  // Bottom to top makes 1 the upper end, in line with the scroll view's own position, where 1 is
  // the top.
  bar->SetDirection(engine::Scrollbar::e_Direction::BottomToTop);
  engine::RectTransform* sliding = MakeRect(*barRect, "Sliding Area", {0, 0}, {1, 1}, {0, 0}, {0, 0});
  engine::RectTransform* handle = MakeRect(*sliding, "Handle", {0, 0}, {1, 1}, {0, 0}, {0, 0});
  handle->GetGameObject().AddComponent<engine::Image>();
  bar->SetHandleRect(handle);
  scroll->SetContent(content);
  scroll->SetVerticalScrollbar(bar);
  Step(2);

  // Ten rows of 50: the content fits its rows, the view shows 200 of 500 from the top.
  EXPECT_NEAR(content->GetRect().height, 500.0f, 0.01f);
  EXPECT_NEAR(scroll->VerticalNormalizedPosition(), 1.0f, 1e-4f);
  EXPECT_NEAR(bar->Value(), 1.0f, 1e-4f);
  // The handle's size is the visible share, 200 / 500 = 0.4.
  EXPECT_NEAR(bar->Size(), 0.4f, 1e-4f);

  // Two wheel steps towards the player scroll down 60 units.
  Scripted().MoveMouse(Center(*view));
  // The wheel acts on what lies under the pointer, hence the move to the view's centre first. The
  // expected 60 units make 30 per step.
  Scripted().Scroll(Vector2(0, -2));
  Step(2);
  EXPECT_NEAR(content->AnchoredPosition().y, 60.0f, 0.01f);
  // The hidden part is 500 - 200 = 300, so 60 units down from the top leave 1 - 0.2 = 0.8.
  EXPECT_NEAR(bar->Value(), 1.0f - 60.0f / 300.0f, 1e-4f);

  // The scrollbar drives the view: 0 is the bottom, 1 back to the top.
  bar->SetValue(0.0f);
  EXPECT_NEAR(content->AnchoredPosition().y, 300.0f, 0.01f);
  bar->SetValue(1.0f);
  EXPECT_NEAR(content->AnchoredPosition().y, 0.0f, 0.01f);

  // More rows: the content grows and the same bottom position reaches further.
  for (int i = 10; i < 20; ++i) MakeRect(*content, "Row" + std::to_string(i), {0, 1}, {1, 1}, {0, 0}, {0, 50});
  // Twenty rows make 1000, so the bottom is at 1000 - 200 = 800. No frame runs after the rows are
  // added, so the new height must be worked out before the position is applied; the old one would
  // give 300.
  scroll->SetVerticalNormalizedPosition(0.0f);
  EXPECT_NEAR(content->AnchoredPosition().y, 800.0f, 0.01f);

  // A bar that hides itself goes while the rows fit in the view and comes back when they do not;
  // a permanent one stays with its handle filling it.
  scroll->SetVerticalScrollbarVisibility(engine::ScrollRect::e_ScrollbarVisibility::AutoHide);
  // Rows are found by name, so their names must be unique. Rows 0 to 2 remain, 150 high in a view
  // of 200.
  for (int i = 3; i < 20; ++i) engine::Object::DestroyImmediate(&content->GetTransform().Find("Row" + std::to_string(i))->GetGameObject());
  Step(3);
  EXPECT_NEAR(content->GetRect().height, 150.0f, 0.01f);
  EXPECT_FALSE(barRect->GetGameObject().ActiveSelf()) << "three rows of 50 fit in 200";
  for (int i = 3; i < 6; ++i) MakeRect(*content, "Row" + std::to_string(i), {0, 1}, {1, 1}, {0, 0}, {0, 50});
  Step(3);
  EXPECT_TRUE(barRect->GetGameObject().ActiveSelf()) << "six rows do not";
  // Six rows are 300 high, so the view shows two thirds of them.
  EXPECT_NEAR(bar->Size(), 200.0f / 300.0f, 1e-3f);
  scroll->SetVerticalScrollbarVisibility(engine::ScrollRect::e_ScrollbarVisibility::Permanent);
  // Four rows remain, exactly the view's 200, so nothing is left to scroll and the handle takes
  // the whole bar.
  engine::Object::DestroyImmediate(&content->GetTransform().Find("Row5")->GetGameObject());
  engine::Object::DestroyImmediate(&content->GetTransform().Find("Row4")->GetGameObject());
  Step(3);
  EXPECT_TRUE(barRect->GetGameObject().ActiveSelf());
  EXPECT_NEAR(bar->Size(), 1.0f, 1e-4f);
}

}  // namespace
