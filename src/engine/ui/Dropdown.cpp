/*
 * Keeps a selected index into a list of options and builds its popup anew each time it opens. Show
 * creates a blocker and a list under the root canvas, with one Toggle per option; picking a row
 * runs ChooseItem, which sets the value and then calls Hide. Hide destroys both objects and hands
 * the selection back. Value setters go through Set, which clamps, refreshes the caption and then
 * notifies if asked.
 */
#include "engine/ui/Dropdown.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/core/Reflection.h"
#include "engine/core/Transform.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/HorizontalOrVerticalLayoutGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/LayoutElement.h"
#include "engine/ui/RectMask2D.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Text.h"
#include "engine/ui/Toggle.h"

namespace engine {
namespace {

// One row of an opened list: Escape on it closes the list instead of counting as "back".
class DropdownItem final : public Component, public ICancelHandler {
 public:
  // Looked up at the moment of use, since the dropdown may be gone while the row still exists.
  Ref<Dropdown> owner;
  void OnCancel(BaseEventData& data) override {
    if (Dropdown* d = owner.Get()) d->Hide();
    data.Use();
  }
};

RectTransform* MakeRect(const std::string& name, Transform* parent) {
  GameObject* object = GameObject::Create(name, parent);
  return object->AddComponent<RectTransform>();
}

// Fills the parent less `inset` on each side. The size delta is relative to the anchored area, so
// an inset of 4 gives -8, and a parent 200 wide leaves 192.
void Stretch(RectTransform& rect, float inset = 0.0f) {
  rect.SetAnchors(Vector2::Zero(), Vector2::One());
  rect.SetPivot(Vector2(0.5f, 0.5f));
  rect.SetSizeDelta(Vector2(-2.0f * inset, -2.0f * inset));
  rect.SetAnchoredPosition(Vector2::Zero());
}

}  // namespace

// The list and blocker hang under the root canvas and not under the dropdown, so they would not go
// away with it.
Dropdown::~Dropdown() {
  if (GameObject* list = m_list.Get()) Object::Destroy(list);
  if (GameObject* blocker = m_blocker.Get()) Object::Destroy(blocker);
}

void Dropdown::RegisterType() {
  TypeRegistry::Register<OptionData>("Dropdown.OptionData")
      .Field("text", &OptionData::text)
      .Field("image", &OptionData::image);
  TypeRegistry::Register<Dropdown>("Dropdown")
      .Base<Selectable>()
      .Field("captionText", &Dropdown::m_captionText)
      .Field("captionImage", &Dropdown::m_captionImage)
      .Field("options", &Dropdown::m_options)
      .Field("value", &Dropdown::m_value)
      .Field("onValueChanged", &Dropdown::m_onValueChanged)
      .Field("itemHeight", &Dropdown::m_itemHeight)
      .Field("listMaxHeight", &Dropdown::m_listMaxHeight)
      .Field("listSprite", &Dropdown::m_listSprite)
      .Field("listColor", &Dropdown::m_listColor)
      .Field("itemColor", &Dropdown::m_itemColor)
      .Field("itemHighlightColor", &Dropdown::m_itemHighlightColor)
      .Field("itemCheckedColor", &Dropdown::m_itemCheckedColor)
      .Field("itemTextColor", &Dropdown::m_itemTextColor)
      .Field("itemFontSize", &Dropdown::m_itemFontSize)
      .Method("SetValue", &Dropdown::SetValue)
      .Method("SetValueWithoutNotify", &Dropdown::SetValueWithoutNotify)
      .Method("Show", &Dropdown::Show)
      .Method("Hide", &Dropdown::Hide);
}

void Dropdown::Start() { RefreshShownValue(); }

void Dropdown::OnDisable() {
  Hide();
  Selectable::OnDisable();
}

void Dropdown::SetCaptionText(Text* text) {
  m_captionText.Reset(text);
  RefreshShownValue();
}

void Dropdown::SetOptions(const std::vector<std::string>& texts) {
  m_options.clear();
  AddOptions(texts);
}

void Dropdown::AddOptions(const std::vector<std::string>& texts) {
  for (const auto& text : texts) m_options.push_back(OptionData{text, {}});
  RefreshShownValue();
}

void Dropdown::ClearOptions() {
  m_options.clear();
  m_value = 0;
  RefreshShownValue();
}

void Dropdown::SetValue(int value) { Set(value, true); }
void Dropdown::SetValueWithoutNotify(int value) { Set(value, false); }

// With 5 options, -3 becomes 0 and 9 becomes 4; with no options the value is 0.
void Dropdown::Set(int value, bool notify) {
  const int clamped = m_options.empty() ? 0 : std::clamp(value, 0, static_cast<int>(m_options.size()) - 1);
  if (clamped == m_value) {
    // No event for an unchanged value, but the caption is still refreshed because the option's
    // text or image may have changed.
    RefreshShownValue();
    return;
  }
  // The value and the caption are both up to date before listeners run.
  m_value = clamped;
  RefreshShownValue();
  if (notify) m_onValueChanged.Invoke(m_value);
}

void Dropdown::RefreshShownValue() {
  // An index outside the options, as in an empty list, shows an empty caption and no image.
  const OptionData* option = (m_value >= 0 && m_value < static_cast<int>(m_options.size()))
                                 ? &m_options[static_cast<std::size_t>(m_value)]
                                 : nullptr;
  if (Text* caption = m_captionText.Get()) caption->SetText(option ? option->text : std::string());
  if (Image* image = m_captionImage.Get()) {
    Sprite* sprite = option ? option->image.Get() : nullptr;
    image->SetSprite(sprite ? option->image.Shared() : nullptr);
    // Switched off without a sprite, since an Image alone would show as a plain colored box.
    image->SetEnabled(sprite != nullptr);
  }
}

void Dropdown::OnPointerClick(PointerEventData& data) {
  if (!data.IsPrimary()) return;
  Show();
}

void Dropdown::OnSubmit(BaseEventData& data) {
  Show();
  data.Use();
}

void Dropdown::OnCancel(BaseEventData& data) {
  // A closed dropdown leaves the event unused, so that something else can handle it.
  if (!IsExpanded()) return;
  Hide();
  data.Use();
}

// Listeners run while the list is still open. Picking the current value raises no event but still
// closes the list.
void Dropdown::ChooseItem(int index) {
  SetValue(index);
  Hide();
}

void Dropdown::Show() {
  if (!IsActiveAndEnabled() || !IsInteractable() || IsExpanded()) return;
  Canvas* canvas = GetComponentInParent<Canvas>();
  if (!canvas) return;
  // Under the root, the popup escapes the masks and layout groups around the dropdown.
  canvas = canvas->RootCanvas();
  RectTransform* root = canvas->GetComponent<RectTransform>();
  RectTransform* own = GetComponent<RectTransform>();
  if (!root || !own) return;
  Transform* rootTransform = &root->GetTransform();

  // Behind the list, over everything else: a click outside the list closes it.
  RectTransform* blocker = MakeRect("Blocker", rootTransform);
  Stretch(*blocker);
  auto* blockerCanvas = blocker->GetGameObject().AddComponent<Canvas>();
  blockerCanvas->SetOverrideSorting(true);
  // One below the list, so the blocker takes clicks meant for anything else but not those on the
  // rows.
  blockerCanvas->SetSortingOrder(c_ListSortingOrder - 1);
  // Fully transparent, so nothing is drawn, yet the pointer has a graphic to hit.
  blocker->GetGameObject().AddComponent<Image>()->SetColor(Color::Clear());
  auto* blockerButton = blocker->GetGameObject().AddComponent<Button>();
  // The blocker serves the pointer alone: it has no tint to fade and takes no part in key
  // navigation.
  blockerButton->SetTransition(e_Transition::None);
  Navigation none;
  none.mode = Navigation::e_Mode::None;
  blockerButton->SetNavigation(none);
  blockerButton->OnClick().AddListener(*this, [this] { Hide(); });
  m_blocker.Reset(&blocker->GetGameObject());

  // Where the dropdown is, in the root canvas's units (bottom-left and top-left corners).
  Vector3 corners[4];
  own->GetWorldCorners(corners);
  Vector2 bottomLeft;
  Vector2 topLeft;
  // Positions in the world of a canvas are screen pixels, so the corners can be used directly as
  // screen points.
  root->ScreenPointToLocal(Vector2(corners[0].x, corners[0].y), bottomLeft);
  root->ScreenPointToLocal(Vector2(corners[1].x, corners[1].y), topLeft);
  const Rect rootRect = root->GetRect();
  const float width = own->GetRect().width;
  const int count = static_cast<int>(m_options.size());
  const float contentHeight = static_cast<float>(count) * m_itemHeight;
  const float inset = 4.0f;
  // Ten options of 30 units need 300 + 8 = 308; a maximum of 150 caps the list there and the rest
  // scrolls.
  const float height = Mathf::Min(contentHeight + 2.0f * inset, m_listMaxHeight);

  RectTransform* list = MakeRect("Dropdown List", rootTransform);
  // The root's pivot is its center too, so with these anchors the local points found above can
  // serve directly as anchored positions.
  list->SetAnchors(Vector2(0.5f, 0.5f), Vector2(0.5f, 0.5f));
  list->SetSizeDelta(Vector2(width, height));
  // Below the dropdown, or above it when there is no room below.
  if (bottomLeft.y - height >= rootRect.yMin()) {
    list->SetPivot(Vector2(0.0f, 1.0f));
    list->SetAnchoredPosition(bottomLeft);
  } else {
    list->SetPivot(Vector2(0.0f, 0.0f));
    list->SetAnchoredPosition(topLeft);
  }
  GameObject& listObject = list->GetGameObject();
  auto* listCanvas = listObject.AddComponent<Canvas>();
  listCanvas->SetOverrideSorting(true);
  listCanvas->SetSortingOrder(c_ListSortingOrder);
  auto* background = listObject.AddComponent<Image>();
  if (Sprite* sprite = m_listSprite.Get()) {
    background->SetSprite(m_listSprite.Shared());
    const Vector4& b = sprite->Border();
    // A sprite with a border is drawn sliced so that its edges keep their thickness at any list
    // size.
    if (b.x > 0.0f || b.y > 0.0f || b.z > 0.0f || b.w > 0.0f) background->SetType(Image::e_Type::Sliced);
  }
  background->SetColor(m_listColor);
  auto* scroll = listObject.AddComponent<ScrollRect>();
  scroll->SetHorizontal(false);
  scroll->SetMovementType(ScrollRect::e_MovementType::Clamped);

  RectTransform* viewport = MakeRect("Viewport", &list->GetTransform());
  Stretch(*viewport, inset);
  viewport->GetGameObject().AddComponent<RectMask2D>();
  viewport->GetGameObject().AddComponent<Image>()->SetColor(Color::Clear());

  RectTransform* content = MakeRect("Content", &viewport->GetTransform());
  // Pinned to the viewport's top edge at full width, with the pivot at the top, so the content
  // grows downward from the first row.
  content->SetAnchors(Vector2(0.0f, 1.0f), Vector2(1.0f, 1.0f));
  content->SetPivot(Vector2(0.5f, 1.0f));
  // Nothing else here fits the content to its rows, so its height is computed from the option
  // count.
  content->SetSizeDelta(Vector2(0.0f, contentHeight));
  content->SetAnchoredPosition(Vector2::Zero());
  auto* rows = content->GetGameObject().AddComponent<VerticalLayoutGroup>();
  // Rows keep the height from their LayoutElement instead of sharing out spare space.
  rows->SetChildForceExpandHeight(false);
  scroll->SetViewport(viewport);
  scroll->SetContent(content);

  Text* caption = m_captionText.Get();
  // Falls back from the dropdown's own setting to the caption's size, then to 14.
  const float fontSize = m_itemFontSize > 0.0f ? m_itemFontSize : (caption ? caption->FontSize() : 14.0f);
  std::vector<Toggle*> toggles;
  for (int i = 0; i < count; ++i) {
    const OptionData& option = m_options[static_cast<std::size_t>(i)];
    RectTransform* item = MakeRect("Item " + std::to_string(i) + ": " + option.text, &content->GetTransform());
    GameObject& itemObject = item->GetGameObject();
    auto* element = itemObject.AddComponent<LayoutElement>();
    // Equal minimum and preferred heights hold the row at exactly m_itemHeight, which
    // contentHeight counts on.
    element->SetMinHeight(m_itemHeight);
    element->SetPreferredHeight(m_itemHeight);
    auto* itemBackground = itemObject.AddComponent<Image>();

    RectTransform* mark = MakeRect("Item Checkmark", &item->GetTransform());
    mark->SetAnchors(Vector2(0.0f, 0.5f), Vector2(0.0f, 0.5f));
    mark->SetSizeDelta(Vector2(6.0f, m_itemHeight * 0.5f));
    mark->SetAnchoredPosition(Vector2(10.0f, 0.0f));
    auto* markImage = mark->GetGameObject().AddComponent<Image>();
    markImage->SetColor(m_itemTextColor);
    // The mark and the label ignore the pointer, so a click on them reaches the row's own
    // background.
    markImage->SetRaycastTarget(false);

    RectTransform* labelRect = MakeRect("Item Label", &item->GetTransform());
    Stretch(*labelRect);
    // Replaces the even stretch: 22 units on the left leave room for the mark, 6 on the right are
    // margin.
    labelRect->SetOffsetMin(Vector2(22.0f, 0.0f));
    labelRect->SetOffsetMax(Vector2(-6.0f, 0.0f));
    auto* label = labelRect->GetGameObject().AddComponent<Text>();
    if (caption) {
      label->SetFont(caption->SharedFont());
      // Each row gets a copy of the material, so changing it does not alter the caption.
      if (FontMaterial* material = caption->GetFontMaterial())
        label->SetFontMaterial(std::make_shared<FontMaterial>(*material));
    }
    label->SetFontSize(fontSize);
    label->SetColor(m_itemTextColor);
    label->SetAlignment(TextAnchor::MiddleLeft);
    label->SetHorizontalOverflow(Text::e_HorizontalOverflow::Overflow);
    label->SetVerticalOverflow(Text::e_VerticalOverflow::Overflow);
    label->SetRaycastTarget(false);
    label->SetText(option.text);

    auto* toggle = itemObject.AddComponent<Toggle>();
    ColorBlock colors;
    // The checked color stands in for the normal one only, so the chosen row still lights up when
    // highlighted or selected.
    colors.normalColor = i == m_value ? m_itemCheckedColor : m_itemColor;
    colors.highlightedColor = m_itemHighlightColor;
    colors.selectedColor = m_itemHighlightColor;
    colors.pressedColor = m_itemHighlightColor * 0.9f;
    // The factor of 0.9 is meant for the color alone, so alpha is set back to full.
    colors.pressedColor.a = 1.0f;
    toggle->SetTargetGraphic(itemBackground);
    toggle->SetColors(colors);
    toggle->SetCheckGraphic(markImage);
    // Set silently and before the listener is added, so building the list does not count as a
    // choice.
    toggle->SetIsOnWithoutNotify(i == m_value);
    Ref<Dropdown> self(this);
    // The new state is ignored: clicking the row that is already on turns its toggle off, and that
    // must also choose it and close the list.
    toggle->OnValueChanged().AddListener(*this, [self, i](bool) {
      if (Dropdown* d = self.Get()) d->ChooseItem(i);
    });
    itemObject.AddComponent<DropdownItem>()->owner = self;
    toggles.push_back(toggle);
  }
  // Up and down move through the rows only.
  for (int i = 0; i < count; ++i) {
    Navigation nav;
    // A second loop, because a row links to the one after it, which must exist first. The first
    // row has no upward link and the last no downward one, so movement does not wrap.
    nav.mode = Navigation::e_Mode::Explicit;
    if (i > 0) nav.selectOnUp.Reset(toggles[static_cast<std::size_t>(i - 1)]);
    if (i + 1 < count) nav.selectOnDown.Reset(toggles[static_cast<std::size_t>(i + 1)]);
    toggles[static_cast<std::size_t>(i)]->SetNavigation(nav);
  }
  m_list.Reset(&listObject);
  if (count > 1 && contentHeight > height) {
    // 1 is the top and 0 the bottom: value 3 of 7 options gives 1 - 3/6 = 0.5. The test above
    // rules out a zero divisor and skips lists that fit without scrolling.
    scroll->SetVerticalNormalizedPosition(1.0f - static_cast<float>(m_value) / static_cast<float>(count - 1));
  }
  if (EventSystem* events = EventSystem::Current(); events && m_value >= 0 && m_value < count) {
    // Selecting the current row lets keys or a pad start from it.
    events->SetSelectedGameObject(&toggles[static_cast<std::size_t>(m_value)]->GetGameObject());
  }
}

void Dropdown::Hide() {
  GameObject* list = m_list.Get();
  // Nothing is open, so repeated calls do no harm and leave the selection alone.
  if (!list && !m_blocker) return;
  EventSystem* events = EventSystem::Current();
  // Found out before the list is destroyed, while its hierarchy can still be asked.
  const bool selectionInList = events && events->CurrentSelectedGameObject() && list &&
                               events->CurrentSelectedGameObject()->GetTransform().IsChildOf(list->GetTransform());
  if (list) Object::Destroy(list);
  if (GameObject* blocker = m_blocker.Get()) Object::Destroy(blocker);
  m_list.Reset();
  m_blocker.Reset();
  // The selection returns to the dropdown only if it was inside the list; one that has moved
  // elsewhere stays. A dropdown that is inactive or disabled cannot hold it, so it is cleared.
  if (selectionInList) {
    if (IsActiveAndEnabled()) {
      events->SetSelectedGameObject(&GetGameObject());
    } else {
      events->SetSelectedGameObject(nullptr);
    }
  }
}

}  // namespace engine
