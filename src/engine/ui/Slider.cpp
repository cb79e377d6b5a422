/*
 * Keeps one number inside a range and mirrors it in the anchors of a fill and a handle rectangle.
 * Presses, drags, arrow moves and range changes end in Set, which clamps, stores, redraws and only
 * then tells listeners. Enabling is the exception: it clamps the stored field directly and stays
 * silent. A press has to come before a drag, because it sets the grab offset that the drag
 * subtracts.
 */
#include "engine/ui/Slider.h"

#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Reflection.h"
#include "engine/ui/RectTransform.h"

namespace engine {

void Slider::RegisterType() {
  TypeRegistry::RegisterEnum<e_Direction>(
      "Slider.e_Direction", {{"LeftToRight", 0}, {"RightToLeft", 1}, {"BottomToTop", 2}, {"TopToBottom", 3}});
  TypeRegistry::Register<Slider>("Slider")
      .Base<Selectable>()
      .Field("fillRect", &Slider::m_fillRect)
      .Field("handleRect", &Slider::m_handleRect)
      .Field("direction", &Slider::m_direction)
      .Field("minValue", &Slider::m_minValue)
      .Field("maxValue", &Slider::m_maxValue)
      .Field("wholeNumbers", &Slider::m_wholeNumbers)
      .Field("value", &Slider::m_value)
      .Field("onValueChanged", &Slider::m_onValueChanged)
      .Method("SetValue", &Slider::SetValue)
      .Method("SetValueWithoutNotify", &Slider::SetValueWithoutNotify);
}

void Slider::OnEnable() {
  Selectable::OnEnable();
  // The value and its bounds are registered fields that can be filled in without Set, so they may
  // disagree until this clamp.
  m_value = Clamp(m_value);
  UpdateVisuals();
}

int Slider::Axis() const {
  return (m_direction == e_Direction::LeftToRight || m_direction == e_Direction::RightToLeft) ? 0 : 1;
}

bool Slider::Reversed() const {
  return m_direction == e_Direction::RightToLeft || m_direction == e_Direction::TopToBottom;
}

// Sorting the bounds lets a range run backwards: with minValue 10 and maxValue 0, an input of 12
// gives 10.
float Slider::Clamp(float value) const {
  float v = Mathf::Clamp(value, Mathf::Min(m_minValue, m_maxValue), Mathf::Max(m_minValue, m_maxValue));
  if (m_wholeNumbers) v = std::round(v);
  return v;
}

float Slider::NormalizedValue() const {
  // An empty range has no length to divide by, so its value counts as the start.
  if (Mathf::Approximately(m_minValue, m_maxValue)) return 0.0f;
  return Mathf::InverseLerp(m_minValue, m_maxValue, m_value);
}

void Slider::SetNormalizedValue(float value) { SetValue(Mathf::Lerp(m_minValue, m_maxValue, value)); }

void Slider::SetValue(float value) { Set(value, true); }
void Slider::SetValueWithoutNotify(float value) { Set(value, false); }

void Slider::Set(float value, bool notify) {
  const float clamped = Clamp(value);
  // An unchanged value still redraws, since a new range moves the handle without changing the
  // number: 5 sits at 0.5 in 0..10 but at 0.25 in 0..20. Not notifying also stops a loop when a
  // listener writes the same value back.
  if (clamped == m_value) {
    UpdateVisuals();
    return;
  }
  m_value = clamped;
  UpdateVisuals();
  if (notify) m_onValueChanged.Invoke(m_value);
}

void Slider::SetMinValue(float value) { SetRange(value, m_maxValue); }
void Slider::SetMaxValue(float value) { SetRange(m_minValue, value); }

// Both bounds are stored before the single clamp. Taking a value of 5 from 0..10 to 20..30 gives
// 20 and one notification; SetMinValue(20) and then SetMaxValue(30) would pass through 10 and
// notify twice.
void Slider::SetRange(float min, float max) {
  m_minValue = min;
  m_maxValue = max;
  Set(m_value, true);
}

void Slider::SetRangeWithoutNotify(float min, float max) {
  m_minValue = min;
  m_maxValue = max;
  Set(m_value, false);
}

void Slider::SetWholeNumbers(bool whole) {
  m_wholeNumbers = whole;
  Set(m_value, true);
}

void Slider::SetDirection(e_Direction direction) {
  m_direction = direction;
  UpdateVisuals();
}

void Slider::SetFillRect(RectTransform* rect) {
  m_fillRect.Reset(rect);
  UpdateVisuals();
}

void Slider::SetHandleRect(RectTransform* rect) {
  m_handleRect.Reset(rect);
  UpdateVisuals();
}

void Slider::UpdateVisuals() {
  const int axis = Axis();
  const float n = NormalizedValue();
  const bool reversed = Reversed();
  if (RectTransform* fill = m_fillRect.Get()) {
    Vector2 min = Vector2::Zero();
    Vector2 max = Vector2::One();
    if (reversed) {
      // A reversed fill grows from the far end: n = 0.25 spans 0.75..1 here, 0..0.25 otherwise.
      min[axis] = 1.0f - n;
    } else {
      max[axis] = n;
    }
    fill->SetAnchors(min, max);
  }
  if (RectTransform* handle = m_handleRect.Get()) {
    Vector2 min = Vector2::Zero();
    Vector2 max = Vector2::One();
    min[axis] = max[axis] = reversed ? 1.0f - n : n;
    handle->SetAnchors(min, max);
  }
}

void Slider::UpdateDrag(const PointerEventData& data) {
  // The area the value runs over: the handle's parent, else the fill's.
  RectTransform* area = nullptr;
  if (RectTransform* handle = m_handleRect.Get()) area = handle->ParentRect();
  if (!area) {
    if (RectTransform* fill = m_fillRect.Get()) area = fill->ParentRect();
  }
  if (!area) return;
  const Rect rect = area->GetRect();
  const int axis = Axis();
  Vector2 local;
  if (!area->ScreenPointToLocal(data.position, local)) return;
  const float length = rect.size()[axis];
  if (length <= 0.0f) return;
  // For an area 200 long starting at -100, a local 50 with no grab offset gives 0.75, or 0.25 once
  // reversed.
  float n = Mathf::Clamp01((local[axis] - m_grabOffset[axis] - rect.min()[axis]) / length);
  if (Reversed()) n = 1.0f - n;
  SetNormalizedValue(n);
}

void Slider::OnPointerDown(PointerEventData& data) {
  if (!data.IsPrimary() || !IsInteractable()) return;
  Selectable::OnPointerDown(data);
  m_grabOffset = Vector2::Zero();
  // A press on the handle keeps the handle where it was grabbed; elsewhere the value jumps.
  RectTransform* handle = m_handleRect.Get();
  if (handle && handle->ContainsScreenPoint(data.position)) {
    Vector2 local;
    if (handle->ScreenPointToLocal(data.position, local)) m_grabOffset = local - handle->GetRect().center();
    return;
  }
  UpdateDrag(data);
}

void Slider::OnDrag(PointerEventData& data) {
  // Checked on each drag event, so a slider locked during a drag stops following the pointer.
  if (!data.IsPrimary() || !IsInteractable()) return;
  UpdateDrag(data);
}

void Slider::OnInitializePotentialDrag(PointerEventData& data) { data.useDragThreshold = false; }

void Slider::OnMove(AxisEventData& data) {
  if (!IsInteractable()) {
    Selectable::OnMove(data);
    return;
  }
  const int axis = Axis();
  const float step = m_wholeNumbers ? 1.0f : (m_maxValue - m_minValue) * 0.1f;
  const float sign = Reversed() ? -1.0f : 1.0f;
  if (axis == 0 && (data.moveDir == MoveDirection::Left || data.moveDir == MoveDirection::Right)) {
    // The sign makes the handle follow the key: on a RightToLeft slider over 0..1, Right takes 0.5
    // to 0.4. Even at the end of the range the move is used up here and not passed on to
    // navigation.
    SetValue(m_value + (data.moveDir == MoveDirection::Right ? step : -step) * sign);
    data.Use();
  } else if (axis == 1 && (data.moveDir == MoveDirection::Up || data.moveDir == MoveDirection::Down)) {
    SetValue(m_value + (data.moveDir == MoveDirection::Up ? step : -step) * sign);
    data.Use();
  } else {
    Selectable::OnMove(data);
  }
}

}  // namespace engine
