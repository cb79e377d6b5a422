/*
 * Turns pointer and navigation input into a value from 0 to 1 and shows it by moving the handle's
 * anchors within its parent, the track. Drags, track presses and navigation moves end in Set,
 * which clamps, snaps, redraws and raises the event only for a changed value. The size affects
 * both how far the handle travels and how pointer positions map back to values.
 */
#include "engine/ui/Scrollbar.h"

#include <cmath>

#include "engine/core/Reflection.h"
#include "engine/ui/RectTransform.h"

namespace engine {

void Scrollbar::RegisterType() {
  TypeRegistry::RegisterEnum<e_Direction>(
      "Scrollbar.e_Direction", {{"LeftToRight", 0}, {"RightToLeft", 1}, {"BottomToTop", 2}, {"TopToBottom", 3}});
  TypeRegistry::Register<Scrollbar>("Scrollbar")
      .Base<Selectable>()
      .Field("handleRect", &Scrollbar::m_handleRect)
      .Field("direction", &Scrollbar::m_direction)
      .Field("value", &Scrollbar::m_value)
      .Field("size", &Scrollbar::m_size)
      .Field("numberOfSteps", &Scrollbar::m_numberOfSteps)
      .Field("onValueChanged", &Scrollbar::m_onValueChanged)
      .Method("SetValue", &Scrollbar::SetValue)
      .Method("SetValueWithoutNotify", &Scrollbar::SetValueWithoutNotify);
}

void Scrollbar::OnEnable() {
  Selectable::OnEnable();
  // A value filled in through the registered field may be out of range or between steps, so it is
  // corrected here without raising the event.
  m_value = Snap(Mathf::Clamp01(m_value));
  UpdateVisuals();
}

int Scrollbar::Axis() const {
  return (m_direction == e_Direction::LeftToRight || m_direction == e_Direction::RightToLeft) ? 0 : 1;
}

bool Scrollbar::Reversed() const {
  return m_direction == e_Direction::RightToLeft || m_direction == e_Direction::TopToBottom;
}

float Scrollbar::Snap(float value) const {
  if (m_numberOfSteps > 1) {
    // Both ends count as steps, so 5 steps lie 0.25 apart and 0.6 becomes round(2.4) / 4 = 0.5.
    const float steps = static_cast<float>(m_numberOfSteps - 1);
    return std::round(value * steps) / steps;
  }
  return value;
}

void Scrollbar::SetValue(float value) { Set(value, true); }
void Scrollbar::SetValueWithoutNotify(float value) { Set(value, false); }

void Scrollbar::Set(float value, bool notify) {
  const float v = Snap(Mathf::Clamp01(value));
  if (v == m_value) {
    UpdateVisuals();
    return;
  }
  // Stored before the event, so listeners that read Value() see the new one.
  m_value = v;
  UpdateVisuals();
  if (notify) m_onValueChanged.Invoke(m_value);
}

void Scrollbar::SetSize(float size) {
  const float s = Mathf::Clamp01(size);
  if (s == m_size) return;
  m_size = s;
  UpdateVisuals();
}

void Scrollbar::SetNumberOfSteps(int steps) {
  m_numberOfSteps = steps;
  Set(m_value, true);
}

void Scrollbar::SetDirection(e_Direction direction) {
  m_direction = direction;
  UpdateVisuals();
}

void Scrollbar::SetHandleRect(RectTransform* rect) {
  m_handleRect.Reset(rect);
  UpdateVisuals();
}

void Scrollbar::UpdateVisuals() {
  RectTransform* handle = m_handleRect.Get();
  if (!handle) return;
  const int axis = Axis();
  Vector2 min = Vector2::Zero();
  Vector2 max = Vector2::One();
  // The handle travels only over the part of the track it doesn't cover. Value 0.25 with size 0.2
  // moves it by 0.2, giving anchors 0.2..0.4, or 0.6..0.8 when reversed.
  const float movement = Mathf::Clamp01(m_value) * (1.0f - m_size);
  if (Reversed()) {
    min[axis] = 1.0f - movement - m_size;
    max[axis] = 1.0f - movement;
  } else {
    min[axis] = movement;
    max[axis] = movement + m_size;
  }
  handle->SetAnchors(min, max);
}

void Scrollbar::DragTo(const Vector2& screenPoint) {
  RectTransform* handle = m_handleRect.Get();
  RectTransform* track = handle ? handle->ParentRect() : nullptr;
  if (!track) return;
  Vector2 local;
  if (!track->ScreenPointToLocal(screenPoint, local)) return;
  const int axis = Axis();
  const Rect rect = track->GetRect();
  const float length = rect.size()[axis];
  const float free = length * (1.0f - m_size);
  // A handle that fills the track has nowhere to go, and free is a divisor below.
  if (free <= 0.0f) return;
  // Where the handle's lower edge would be, as a share of the free track.
  const float handleStart = local[axis] - m_grabOffset - length * m_size * 0.5f - rect.min()[axis];
  // On a track of 100 starting at 0, with size 0.2 and no grab offset, a pointer at 50 gives (50 -
  // 10) / 80 = 0.5.
  float v = Mathf::Clamp01(handleStart / free);
  if (Reversed()) v = 1.0f - v;
  SetValue(v);
}

void Scrollbar::OnPointerDown(PointerEventData& data) {
  if (!data.IsPrimary() || !IsInteractable()) return;
  Selectable::OnPointerDown(data);
  RectTransform* handle = m_handleRect.Get();
  if (!handle) return;
  // Stays zero for a press beside the handle, so a drag that follows centres the handle on the
  // pointer.
  m_grabOffset = 0.0f;
  if (handle->ContainsScreenPoint(data.position)) {
    RectTransform* track = handle->ParentRect();
    Vector2 local;
    if (track && track->ScreenPointToLocal(data.position, local)) {
      Vector3 corners[4];
      handle->GetWorldCorners(corners);
      Vector2 a, b;
      track->ScreenPointToLocal(Vector2(corners[0].x, corners[0].y), a);
      track->ScreenPointToLocal(Vector2(corners[2].x, corners[2].y), b);
      // Corners 0 and 2 are opposite, so their mean is the handle's centre. Keeping the distance
      // from it stops the handle jumping to the pointer when the drag begins.
      m_grabOffset = local[Axis()] - (a[Axis()] + b[Axis()]) * 0.5f;
    }
    return;
  }
  // A press on the track: a page towards it.
  Vector2 local;
  if (!handle->ScreenPointToLocal(data.position, local)) return;
  const Rect handleRect = handle->GetRect();
  const int axis = Axis();
  float towards = local[axis] < handleRect.min()[axis] ? -1.0f : 1.0f;
  if (Reversed()) towards = -towards;
  // A size of zero would give no movement, so the step is then 0.1.
  SetValue(m_value + towards * (m_size > 0.0f ? m_size : 0.1f));
}

void Scrollbar::OnBeginDrag(PointerEventData& data) {
  if (!data.IsPrimary() || !IsInteractable()) return;
}

void Scrollbar::OnDrag(PointerEventData& data) {
  if (!data.IsPrimary() || !IsInteractable()) return;
  DragTo(data.position);
}

void Scrollbar::OnInitializePotentialDrag(PointerEventData& data) { data.useDragThreshold = false; }

void Scrollbar::OnMove(AxisEventData& data) {
  const int axis = Axis();
  const float step = m_numberOfSteps > 1 ? 1.0f / static_cast<float>(m_numberOfSteps - 1) : 0.1f;
  const float sign = Reversed() ? -1.0f : 1.0f;
  if (IsInteractable() && axis == 0 && (data.moveDir == MoveDirection::Left || data.moveDir == MoveDirection::Right)) {
    // The move is consumed even at the end of the range, so focus doesn't leave an interactable
    // bar along its own axis; moves across it go to the base class to find a neighbour.
    SetValue(m_value + (data.moveDir == MoveDirection::Right ? step : -step) * sign);
    data.Use();
  } else if (IsInteractable() && axis == 1 &&
             (data.moveDir == MoveDirection::Up || data.moveDir == MoveDirection::Down)) {
    SetValue(m_value + (data.moveDir == MoveDirection::Up ? step : -step) * sign);
    data.Use();
  } else {
    Selectable::OnMove(data);
  }
}

}  // namespace engine
