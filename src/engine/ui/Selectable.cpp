/*
 * Derives one visual state from hover, press, selection and interactability, and finds the
 * neighbour that navigation moves to. The event handlers change a flag and then call RefreshState,
 * which asks CurrentState for the result and applies tint and focus ring when it differs from the
 * state last applied. Select only asks the event system for the selection; the flag behind the
 * Selected state is raised in OnSelect. OnMove goes through the direction finders to
 * FindSelectable, which searches a list shared by all instances that OnEnable fills and OnDisable
 * empties.
 */
#include "engine/ui/Selectable.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/core/Reflection.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Image.h"
#include "engine/ui/LayoutElement.h"
#include "engine/ui/RectTransform.h"

namespace engine {
namespace {
// Plain pointers that own nothing, so an entry must leave the list before its control is gone.
std::vector<Selectable*> s_selectables;
}  // namespace

Selectable::Selectable() = default;
// Erases again in case the control is destroyed while still listed; when OnDisable has already
// removed it, this finds nothing and does no harm.
Selectable::~Selectable() { std::erase(s_selectables, this); }

void Selectable::RegisterType() {
  TypeRegistry::Register<ColorBlock>("ColorBlock")
      .Field("normalColor", &ColorBlock::normalColor)
      .Field("highlightedColor", &ColorBlock::highlightedColor)
      .Field("pressedColor", &ColorBlock::pressedColor)
      .Field("selectedColor", &ColorBlock::selectedColor)
      .Field("disabledColor", &ColorBlock::disabledColor)
      .Field("colorMultiplier", &ColorBlock::colorMultiplier)
      .Field("fadeDuration", &ColorBlock::fadeDuration);
  // The numbers repeat the order of the enumerators in the header, so a mode inserted there must
  // be renumbered here too.
  TypeRegistry::RegisterEnum<Navigation::e_Mode>(
      "Navigation.e_Mode", {{"None", 0}, {"Horizontal", 1}, {"Vertical", 2}, {"Automatic", 3}, {"Explicit", 4}});
  TypeRegistry::Register<Navigation>("Navigation")
      .Field("mode", &Navigation::mode)
      .Field("selectOnUp", &Navigation::selectOnUp)
      .Field("selectOnDown", &Navigation::selectOnDown)
      .Field("selectOnLeft", &Navigation::selectOnLeft)
      .Field("selectOnRight", &Navigation::selectOnRight);
  TypeRegistry::RegisterEnum<e_Transition>("Selectable.e_Transition", {{"None", 0}, {"ColorTint", 1}});
  TypeRegistry::Register<Selectable>("Selectable")
      .Base<Component>()
      .Field("interactable", &Selectable::m_interactable)
      .Field("transition", &Selectable::m_transition)
      .Field("colors", &Selectable::m_colors)
      .Field("targetGraphic", &Selectable::m_targetGraphic)
      .Field("navigation", &Selectable::m_navigation)
      .Method("SetInteractable", &Selectable::SetInteractable)
      .Method("Select", &Selectable::Select);
}

// Hands out the live list, not a copy: enabling or disabling a control while looping over it
// changes the vector and can invalidate the loop's iterators.
const std::vector<Selectable*>& Selectable::AllSelectables() { return s_selectables; }

void Selectable::Awake() {
  // A graphic assigned beforehand wins; otherwise the one on the same object is tinted, if there
  // is one.
  if (!m_targetGraphic) m_targetGraphic.Reset(GetComponent<Graphic>());
}

void Selectable::OnEnable() {
  // Keeps each control in the list once, even if it is enabled again without a disable in between.
  if (std::find(s_selectables.begin(), s_selectables.end(), this) == s_selectables.end()) {
    s_selectables.push_back(this);
  }
  RefreshState(true);
}

void Selectable::OnDisable() {
  std::erase(s_selectables, this);
  // Forget the pointer, so that a control disabled under it does not come back pressed or
  // highlighted.
  m_pointerDown = false;
  m_pointerInside = false;
  if (m_hasSelection) {
    // Clears the global selection only while it still points at this object, so a selection that
    // has already moved elsewhere is left alone.
    if (EventSystem* events = EventSystem::Current();
        events && events->CurrentSelectedGameObject() == &GetGameObject()) {
      events->SetSelectedGameObject(nullptr);
    }
  }
  m_hasSelection = false;
  RefreshState(true);
}

// Polls every update; RefreshState returns early while the state is unchanged, so no fade is
// restarted.
void Selectable::Update() { RefreshState(false); }

void Selectable::SetInteractable(bool interactable) {
  if (interactable == m_interactable) return;
  m_interactable = interactable;
  // Drops a press in progress, so making the control interactable again does not show it as
  // pressed. Hover is kept, since the pointer may still be over it.
  if (!interactable) m_pointerDown = false;
  RefreshState(false);
}

bool Selectable::IsInteractable() const {
  return m_interactable && IsActiveAndEnabled() && CanvasGroup::InteractableInHierarchy(GetGameObject());
}

void Selectable::SetTargetGraphic(Graphic* graphic) {
  m_targetGraphic.Reset(graphic);
  RefreshState(true);
}

void Selectable::SetColors(const ColorBlock& colors) {
  m_colors = colors;
  RefreshState(true);
}

// The order of the tests is the priority. A selected control under the pointer shows Selected
// rather than Highlighted, and one that is also held down shows Pressed.
Selectable::e_State Selectable::CurrentState() const {
  if (!IsInteractable()) return e_State::Disabled;
  if (m_pointerDown) return e_State::Pressed;
  if (m_hasSelection) return e_State::Selected;
  if (m_pointerInside) return e_State::Highlighted;
  return e_State::Normal;
}

void Selectable::RefreshState(bool instant) {
  const e_State state = CurrentState();
  // m_appliedState starts as Normal before anything was tinted, so m_stateApplied lets the first
  // call through. An instant call also passes with an unchanged state, which is how new colours or
  // a new graphic take effect.
  if (m_stateApplied && state == m_appliedState && !instant) return;
  m_appliedState = state;
  m_stateApplied = true;
  // Comes before the exit for untinted controls, so a ring that already exists is still switched
  // on or off for them.
  ShowFocusRing(m_hasSelection && state != e_State::Disabled);
  Graphic* graphic = m_targetGraphic.Get();
  if (m_transition != e_Transition::ColorTint || !graphic) return;
  Color color = m_colors.normalColor;
  switch (state) {
    case e_State::Normal:
      break;
    case e_State::Highlighted:
      color = m_colors.highlightedColor;
      break;
    case e_State::Pressed:
      color = m_colors.pressedColor;
      break;
    case e_State::Selected:
      color = m_colors.selectedColor;
      break;
    case e_State::Disabled:
      color = m_colors.disabledColor;
      break;
  }
  graphic->CrossFadeColor(color * m_colors.colorMultiplier, instant ? 0.0f : m_colors.fadeDuration);
}

// Builds the ring the first time it is needed and afterwards only toggles it. Asking to hide a
// ring that was never made creates nothing.
void Selectable::ShowFocusRing(bool show) {
  if (GameObject* ring = m_focusRing.Get()) {
    if (ring->ActiveSelf() != show) ring->SetActive(show);
    return;
  }
  if (!show || m_transition != e_Transition::ColorTint || !m_targetGraphic) return;
  // Stretches the object over its parent and grows it by the outset on each side, hence the
  // doubled size. With an outset of 9, a control of 100 x 40 gets an outer ring of 118 x 58.
  auto ringImage = [](GameObject& object, float outset, const Color& color) {
    auto* rect = object.AddComponent<RectTransform>();
    rect->SetAnchorMin(Vector2::Zero());
    rect->SetAnchorMax(Vector2::One());
    rect->SetPivot(Vector2(0.5f, 0.5f));
    rect->SetAnchoredPosition(Vector2::Zero());
    rect->SetSizeDelta(Vector2(outset * 2.0f, outset * 2.0f));
    auto* image = object.AddComponent<Image>();
    image->SetSpritePath("UI/Builtin/FocusRing");
    image->SetType(Image::e_Type::Sliced);
    image->SetColor(color);
    // The ring reaches beyond the control and lies over it, so it must not catch pointer hits
    // meant for what is below.
    image->SetRaycastTarget(false);
  };
  GameObject* ring = GameObject::Create("FocusRing", &GetTransform());
  // The ring is a child of the control; without this, a layout group on the control would count it
  // as content and arrange it.
  ring->AddComponent<LayoutElement>()->SetIgnoreLayout(true);
  ringImage(*ring, 9.0f, Color(0.07f, 0.07f, 0.09f, 0.9f));
  GameObject* inner = GameObject::Create("Inner", &ring->GetTransform());
  // The inner ring is 4 units inside the outer one, so the two bands touch.
  auto* innerRect = inner->AddComponent<RectTransform>();
  innerRect->SetAnchorMin(Vector2::Zero());
  innerRect->SetAnchorMax(Vector2::One());
  innerRect->SetPivot(Vector2(0.5f, 0.5f));
  // Negative, so it shrinks: inside the 118 x 58 ring of the example the inner one is 110 x 50,
  // still 5 units outside the control on each side.
  innerRect->SetSizeDelta(Vector2(-8.0f, -8.0f));
  auto* innerImage = inner->AddComponent<Image>();
  innerImage->SetSpritePath("UI/Builtin/FocusRing");
  innerImage->SetType(Image::e_Type::Sliced);
  innerImage->SetColor(Color(1.0f, 0.86f, 0.3f, 1.0f));
  innerImage->SetRaycastTarget(false);
  m_focusRing.Reset(ring);
}

// Does nothing when there is no current event system.
void Selectable::Select() {
  if (EventSystem* events = EventSystem::Current()) events->SetSelectedGameObject(&GetGameObject());
}

void Selectable::OnPointerEnter(PointerEventData&) {
  m_pointerInside = true;
  RefreshState(false);
}

void Selectable::OnPointerExit(PointerEventData&) {
  m_pointerInside = false;
  RefreshState(false);
}

void Selectable::OnPointerDown(PointerEventData& data) {
  if (!data.IsPrimary()) return;
  EventSystem* events = EventSystem::Current();
  if (IsInteractable() && m_navigation.mode != Navigation::e_Mode::None && events && events->SelectOnPointerPress()) {
    Select();
  }
  // Recorded even when the control is not interactable; CurrentState tests for Disabled first, so
  // such a press does not show.
  m_pointerDown = true;
  RefreshState(false);
}

void Selectable::OnPointerUp(PointerEventData& data) {
  if (!data.IsPrimary()) return;
  // The control falls back to Selected if the press selected it, otherwise to Highlighted or
  // Normal depending on the hover flag.
  m_pointerDown = false;
  RefreshState(false);
}

void Selectable::OnSelect(BaseEventData&) {
  m_hasSelection = true;
  RefreshState(false);
}

void Selectable::OnDeselect(BaseEventData&) {
  m_hasSelection = false;
  RefreshState(false);
}

void Selectable::OnMove(AxisEventData& data) {
  Selectable* next = nullptr;
  switch (data.moveDir) {
    case MoveDirection::Left:
      next = FindSelectableOnLeft();
      break;
    case MoveDirection::Right:
      next = FindSelectableOnRight();
      break;
    case MoveDirection::Up:
      next = FindSelectableOnUp();
      break;
    case MoveDirection::Down:
      next = FindSelectableOnDown();
      break;
    case MoveDirection::None:
      break;
  }
  // An explicit neighbour comes straight from the navigation data and may be inactive, so it is
  // checked here. The event is marked used only when the selection is passed on.
  if (next && next->IsActiveAndEnabled()) {
    next->Select();
    data.Use();
  }
}

namespace {
// Explicit is absent from both helpers because the finders deal with it before asking them.
bool AllowsHorizontal(Navigation::e_Mode mode) {
  return mode == Navigation::e_Mode::Horizontal || mode == Navigation::e_Mode::Automatic;
}
bool AllowsVertical(Navigation::e_Mode mode) {
  return mode == Navigation::e_Mode::Vertical || mode == Navigation::e_Mode::Automatic;
}
}  // namespace

Selectable* Selectable::FindSelectableOnLeft() const {
  // An explicit link is final: when it is empty there is no neighbour, and no search takes its
  // place.
  if (m_navigation.mode == Navigation::e_Mode::Explicit) return m_navigation.selectOnLeft.Get();
  return AllowsHorizontal(m_navigation.mode) ? FindSelectable(Vector2(-1.0f, 0.0f)) : nullptr;
}
Selectable* Selectable::FindSelectableOnRight() const {
  if (m_navigation.mode == Navigation::e_Mode::Explicit) return m_navigation.selectOnRight.Get();
  return AllowsHorizontal(m_navigation.mode) ? FindSelectable(Vector2(1.0f, 0.0f)) : nullptr;
}
Selectable* Selectable::FindSelectableOnUp() const {
  if (m_navigation.mode == Navigation::e_Mode::Explicit) return m_navigation.selectOnUp.Get();
  return AllowsVertical(m_navigation.mode) ? FindSelectable(Vector2(0.0f, 1.0f)) : nullptr;
}
Selectable* Selectable::FindSelectableOnDown() const {
  if (m_navigation.mode == Navigation::e_Mode::Explicit) return m_navigation.selectOnDown.Get();
  return AllowsVertical(m_navigation.mode) ? FindSelectable(Vector2(0.0f, -1.0f)) : nullptr;
}

// Scores the listed controls lying ahead of this one and returns the best, or nullptr when none
// qualifies.
Selectable* Selectable::FindSelectable(const Vector2& direction) const {
  const RectTransform* own = GetComponent<RectTransform>();
  if (!own) return nullptr;
  const Vector2 dir = direction.Normalized();
  const Rect rect = own->WorldRect();
  // Measure from the edge of this control that faces the direction.
  const float reach = Mathf::Max(Mathf::Abs(dir.x), Mathf::Abs(dir.y));
  // Dividing by the larger component carries the direction out to the rectangle's border. For a
  // 100 x 40 control centred on the origin, right gives (50, 0) and an exact diagonal gives the
  // corner (50, 20). The fallback of 1 avoids dividing by zero.
  const Vector2 from = rect.center() + Vector2::Scale(rect.size(), dir / (reach > 0.0f ? reach : 1.0f) * 0.5f);
  float bestScore = 0.0f;
  Selectable* best = nullptr;
  for (Selectable* other : s_selectables) {
    if (other == this || !other->IsInteractable() || other->m_navigation.mode == Navigation::e_Mode::None) continue;
    const RectTransform* otherRect = other->GetComponent<RectTransform>();
    if (!otherRect) continue;
    const Vector2 to = otherRect->WorldRect().center() - from;
    const float along = Vector2::Dot(dir, to);
    // A centre level with the starting edge or behind it does not count as being in that
    // direction.
    if (along <= 0.0f) continue;
    // Near and straight ahead beats far or off to the side.
    const float score = along / Mathf::Max(to.SqrMagnitude(), 1e-4f);
    // The score is the distance ahead over the squared distance. A centre 100 straight ahead
    // scores 100 / 10000 = 0.01; one 100 ahead and 100 aside scores 100 / 20000 = 0.005 and loses.
    // On a tie the control enabled earlier stays.
    if (score > bestScore) {
      bestScore = score;
      best = other;
    }
  }
  return best;
}

}  // namespace engine
