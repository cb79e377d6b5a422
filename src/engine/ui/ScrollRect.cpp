/*
 * Moves a content rectangle inside a view in answer to drags, the wheel, scrollbars and direct
 * calls. UpdateBounds measures both rectangles in the viewport's space, and CalculateOffset uses
 * them to tell how far the content has left its limits, so the bounds must be fresh before it is
 * asked. Input handlers place the content at once; LateUpdate then does the springing and gliding,
 * samples the drag speed, and reports changes to the scrollbars and listeners. Scrollbars feed
 * back through SetNormalized, while updates to them are made without notification so the two don't
 * drive each other.
 */
#include "engine/ui/ScrollRect.h"

#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Reflection.h"
#include "engine/core/Time.h"
#include "engine/ui/LayoutRebuilder.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Scrollbar.h"

namespace engine {
namespace {

// How far content pulled `overStretching` past its end shows, for a view `viewSize` long.
float RubberDelta(float overStretching, float viewSize) {
  // The result nears viewSize but doesn't reach it, so a pull grows stiffer with distance: 100
  // units past the end of a 100-unit view show as about 35.5. The sign follows the input.
  return (1.0f - 1.0f / ((Mathf::Abs(overStretching) * 0.55f / viewSize) + 1.0f)) * viewSize *
         Mathf::Sign(overStretching);
}

}  // namespace

void ScrollRect::RegisterType() {
  // The numbers repeat the order of the enumerators in the header and must change with it.
  TypeRegistry::RegisterEnum<e_MovementType>("ScrollRect.e_MovementType",
                                             {{"Unrestricted", 0}, {"Elastic", 1}, {"Clamped", 2}});
  TypeRegistry::RegisterEnum<e_ScrollbarVisibility>("ScrollRect.e_ScrollbarVisibility",
                                                    {{"Permanent", 0}, {"AutoHide", 1}});
  TypeRegistry::Register<ScrollRect>("ScrollRect")
      .Base<Component>()
      .Field("content", &ScrollRect::m_content)
      .Field("viewport", &ScrollRect::m_viewport)
      .Field("horizontal", &ScrollRect::m_horizontal)
      .Field("vertical", &ScrollRect::m_vertical)
      .Field("movementType", &ScrollRect::m_movementType)
      .Field("elasticity", &ScrollRect::m_elasticity)
      .Field("inertia", &ScrollRect::m_inertia)
      .Field("decelerationRate", &ScrollRect::m_decelerationRate)
      .Field("scrollSensitivity", &ScrollRect::m_scrollSensitivity)
      .Field("horizontalScrollbar", &ScrollRect::m_horizontalScrollbar)
      .Field("verticalScrollbar", &ScrollRect::m_verticalScrollbar)
      .Field("horizontalScrollbarVisibility", &ScrollRect::m_horizontalVisibility)
      .Field("verticalScrollbarVisibility", &ScrollRect::m_verticalVisibility)
      .Field("onValueChanged", &ScrollRect::m_onValueChanged)
      .Method("SetVerticalNormalizedPosition", &ScrollRect::SetVerticalNormalizedPosition)
      .Method("SetHorizontalNormalizedPosition", &ScrollRect::SetHorizontalNormalizedPosition);
}

RectTransform* ScrollRect::Viewport() const {
  if (RectTransform* v = m_viewport.Get()) return v;
  return RectTransform::Of(GetGameObject());
}

void ScrollRect::OnEnable() { HookScrollbars(); }

// Listeners come off the bars that were actually hooked, which may differ from the configured
// ones. Clearing those references makes HookScrollbars subscribe again on the next enable.
void ScrollRect::OnDisable() {
  if (Scrollbar* s = m_hookedHorizontal.Get()) s->OnValueChanged().RemoveListener(m_horizontalToken);
  if (Scrollbar* s = m_hookedVertical.Get()) s->OnValueChanged().RemoveListener(m_verticalToken);
  m_hookedHorizontal.Reset();
  m_hookedVertical.Reset();
  m_dragging = false;
  m_velocity = Vector2::Zero();
}

// Compares the bar in use with the one wanted and does nothing when they match, so it can run
// every frame. That is how LateUpdate picks up a reference that was changed without the setters.
void ScrollRect::HookScrollbars() {
  if (m_hookedHorizontal.Get() != m_horizontalScrollbar.Get()) {
    // The token belongs to the old bar, so it has to be used before the next subscription
    // overwrites it.
    if (Scrollbar* s = m_hookedHorizontal.Get()) s->OnValueChanged().RemoveListener(m_horizontalToken);
    m_hookedHorizontal = m_horizontalScrollbar;
    if (Scrollbar* s = m_hookedHorizontal.Get()) {
      m_horizontalToken = s->OnValueChanged().AddListener(*this, [this](float v) { SetNormalized(v, 0); });
    }
  }
  if (m_hookedVertical.Get() != m_verticalScrollbar.Get()) {
    if (Scrollbar* s = m_hookedVertical.Get()) s->OnValueChanged().RemoveListener(m_verticalToken);
    m_hookedVertical = m_verticalScrollbar;
    if (Scrollbar* s = m_hookedVertical.Get()) {
      m_verticalToken = s->OnValueChanged().AddListener(*this, [this](float v) { SetNormalized(v, 1); });
    }
  }
}

void ScrollRect::SetHorizontalScrollbar(Scrollbar* scrollbar) {
  m_horizontalScrollbar.Reset(scrollbar);
  // While the component is inactive only the reference is stored; OnEnable does the hooking.
  if (IsActiveAndEnabled()) HookScrollbars();
}

void ScrollRect::SetVerticalScrollbar(Scrollbar* scrollbar) {
  m_verticalScrollbar.Reset(scrollbar);
  if (IsActiveAndEnabled()) HookScrollbars();
}

// Refreshes m_viewBounds and m_contentBounds together. Layout or other code can move either
// rectangle at any time, so the methods here call this before relying on them.
void ScrollRect::UpdateBounds() {
  RectTransform* view = Viewport();
  RectTransform* content = m_content.Get();
  m_viewBounds = view ? view->GetRect() : Rect();
  if (!content || !view) {
    m_contentBounds = Rect();
    return;
  }
  // The content's corners in the viewport's space.
  Vector3 corners[4];
  content->GetWorldCorners(corners);
  // The range starts inside out so that the first converted corner replaces both ends. If no
  // corner converts, min stays above max and the content is treated as empty below.
  Vector2 min(1e30f, 1e30f);
  Vector2 max(-1e30f, -1e30f);
  for (const Vector3& c : corners) {
    Vector2 local;
    if (!view->ScreenPointToLocal(Vector2(c.x, c.y), local)) continue;
    min = Vector2::Min(min, local);
    max = Vector2::Max(max, local);
  }
  if (min.x > max.x) {
    m_contentBounds = Rect();
    return;
  }
  Rect bounds = Rect::MinMaxRect(min.x, min.y, max.x, max.y);
  // Content smaller than the view counts as the view's size, kept at the content's pivot.
  const Vector2 pivot = content->Pivot();
  for (int axis = 0; axis < 2; ++axis) {
    const float excess = m_viewBounds.size()[axis] - bounds.size()[axis];
    if (excess > 0.0f) {
      // Grows the content about its pivot. Content from -10 to 50 in a view from -50 to 50 with
      // pivot 1 has excess 40, so its centre moves from 20 to 0 and the top edge stays at 50.
      const float center = bounds.center()[axis] - excess * (pivot[axis] - 0.5f);
      const float size = m_viewBounds.size()[axis];
      if (axis == 0) {
        bounds.x = center - size * 0.5f;
        bounds.width = size;
      } else {
        bounds.y = center - size * 0.5f;
        bounds.height = size;
      }
    }
  }
  m_contentBounds = bounds;
}

// Gives the shift that would bring the content back to its limits after a move by `delta`, or zero
// where no correction is needed. Nothing is moved here, and an axis that is switched off gets no
// correction.
Vector2 ScrollRect::CalculateOffset(const Vector2& delta) const {
  Vector2 offset = Vector2::Zero();
  if (m_movementType == e_MovementType::Unrestricted) return offset;
  Vector2 min = m_contentBounds.min();
  Vector2 max = m_contentBounds.max();
  if (m_horizontal) {
    min.x += delta.x;
    max.x += delta.x;
    // A positive maxOffset is a gap at the far end, a negative minOffset one at the near end. With
    // a view of 0..100 and content of 0..300 moved by 20, minOffset is -20, which is the way back.
    const float maxOffset = m_viewBounds.xMax() - max.x;
    const float minOffset = m_viewBounds.xMin() - min.x;
    // The small margin keeps rounding noise from counting as an overshoot and restarting the
    // spring.
    if (minOffset < -0.001f) {
      offset.x = minOffset;
    } else if (maxOffset > 0.001f) {
      offset.x = maxOffset;
    }
  }
  if (m_vertical) {
    min.y += delta.y;
    max.y += delta.y;
    const float maxOffset = m_viewBounds.yMax() - max.y;
    const float minOffset = m_viewBounds.yMin() - min.y;
    if (maxOffset > 0.001f) {
      offset.y = maxOffset;
    } else if (minOffset < -0.001f) {
      offset.y = minOffset;
    }
  }
  return offset;
}

// Holds a switched-off axis where it is, and measures again only after a real move, so the bounds
// match the position when this returns.
void ScrollRect::SetContentAnchoredPosition(Vector2 position) {
  RectTransform* content = m_content.Get();
  if (!content) return;
  const Vector2 current = content->AnchoredPosition();
  if (!m_horizontal) position.x = current.x;
  if (!m_vertical) position.y = current.y;
  if (!position.ExactlyEquals(current)) {
    content->SetAnchoredPosition(position);
    UpdateBounds();
  }
}

void ScrollRect::OnInitializePotentialDrag(PointerEventData& data) {
  if (!data.IsPrimary()) return;
  // Stops a glide before any drag starts, so pressing on moving content catches it.
  m_velocity = Vector2::Zero();
}

void ScrollRect::OnBeginDrag(PointerEventData& data) {
  if (!data.IsPrimary() || !IsActiveAndEnabled() || !m_content) return;
  UpdateBounds();
  // Stays zero if the pointer can't be converted to the view's space.
  m_pointerStart = Vector2::Zero();
  if (RectTransform* view = Viewport()) view->ScreenPointToLocal(data.position, m_pointerStart);
  // OnDrag works from this starting pair and not from step-by-step changes, so rounding and
  // damping don't build up over a long drag.
  m_contentStart = m_content->AnchoredPosition();
  m_dragging = true;
}

void ScrollRect::OnDrag(PointerEventData& data) {
  if (!m_dragging || !data.IsPrimary() || !IsActiveAndEnabled() || !m_content) return;
  RectTransform* view = Viewport();
  Vector2 local;
  if (!view || !view->ScreenPointToLocal(data.position, local)) return;
  UpdateBounds();
  Vector2 position = m_contentStart + (local - m_pointerStart);
  // m_contentBounds describes the content where it is now, so the offset is asked for the step
  // from there, not for the whole drag.
  const Vector2 offset = CalculateOffset(position - m_content->AnchoredPosition());
  position += offset;
  // The content has just been put back at its limit; Elastic lets it out again by the damped
  // amount. An offset of -100 in a 100-unit view leaves it about 35.5 past the end. Clamped stays
  // at the limit.
  if (m_movementType == e_MovementType::Elastic) {
    if (offset.x != 0.0f) position.x -= RubberDelta(offset.x, m_viewBounds.width);
    if (offset.y != 0.0f) position.y -= RubberDelta(offset.y, m_viewBounds.height);
  }
  SetContentAnchoredPosition(position);
}

void ScrollRect::OnEndDrag(PointerEventData& data) {
  if (!data.IsPrimary()) return;
  // The velocity is left alone, so LateUpdate can carry on with the glide.
  m_dragging = false;
}

void ScrollRect::OnScroll(PointerEventData& data) {
  if (!IsActiveAndEnabled() || !m_content) return;
  UpdateBounds();
  Vector2 delta = data.scrollDelta;
  // The wheel away from the player scrolls towards the top, which moves the content down.
  delta.y *= -1.0f;
  if (m_vertical && !m_horizontal) {
    // A view that scrolls one way takes whichever wheel axis is stronger, so a sideways wheel also
    // moves a vertical list.
    if (Mathf::Abs(delta.x) > Mathf::Abs(delta.y)) delta.y = delta.x;
    delta.x = 0.0f;
  }
  if (m_horizontal && !m_vertical) {
    if (Mathf::Abs(delta.y) > Mathf::Abs(delta.x)) delta.x = delta.y;
    delta.y = 0.0f;
  }
  Vector2 position = m_content->AnchoredPosition() + delta * m_scrollSensitivity;
  // Only Clamped is corrected here. Elastic content may overshoot, and LateUpdate springs it back.
  if (m_movementType == e_MovementType::Clamped) position += CalculateOffset(position - m_content->AnchoredPosition());
  SetContentAnchoredPosition(position);
  // Tells the next LateUpdate to use a softer spring; it is cleared there.
  m_scrolling = true;
}

void ScrollRect::LateUpdate() {
  RectTransform* content = m_content.Get();
  if (!content) return;
  HookScrollbars();
  UpdateBounds();
  const float dt = Time::UnscaledDeltaTime();
  Vector2 offset = CalculateOffset(Vector2::Zero());
  // A held drag owns the position, so neither spring nor glide may run against it. The dt test
  // also skips frames in which no time has passed.
  if (!m_dragging && dt > 0.0f &&
      (!offset.ExactlyEquals(Vector2::Zero()) || !m_velocity.ExactlyEquals(Vector2::Zero()))) {
    Vector2 position = content->AnchoredPosition();
    for (int axis = 0; axis < 2; ++axis) {
      if (m_movementType == e_MovementType::Elastic && offset[axis] != 0.0f) {
        float speed = m_velocity[axis];
        const float smoothTime = m_scrolling ? m_elasticity * 3.0f : m_elasticity;
        // The target is the nearest limit, and 1e30 leaves the speed practically uncapped.
        // SmoothDamp updates `speed`, which is carried to the next frame through m_velocity.
        position[axis] = Mathf::SmoothDamp(position[axis], position[axis] + offset[axis], speed, smoothTime, 1e30f, dt);
        // Speeds below one unit per second are dropped, so the movement comes to rest instead of
        // creeping on.
        if (Mathf::Abs(speed) < 1.0f) speed = 0.0f;
        m_velocity[axis] = speed;
      } else if (m_inertia) {
        // The power makes the slowdown independent of frame rate: at 0.135 a glide keeps 13.5% of
        // its speed after one second, however many frames that took.
        m_velocity[axis] *= std::pow(m_decelerationRate, dt);
        if (Mathf::Abs(m_velocity[axis]) < 1.0f) m_velocity[axis] = 0.0f;
        position[axis] += m_velocity[axis] * dt;
      } else {
        m_velocity[axis] = 0.0f;
      }
    }
    if (m_movementType == e_MovementType::Clamped) {
      // The glide may have carried the content past its end in this very frame, so the new
      // position is checked before it is applied.
      offset = CalculateOffset(position - content->AnchoredPosition());
      position += offset;
    }
    SetContentAnchoredPosition(position);
  }
  if (m_dragging && m_inertia && dt > 0.0f) {
    // Measures the drag's speed from the last recorded position. Blending smooths out uneven
    // pointer steps, about a sixth of the way per frame at 60 frames a second, and lets the speed
    // fade while the pointer is held still.
    const Vector2 fresh = (content->AnchoredPosition() - m_prevPosition) / dt;
    m_velocity = Vector2::Lerp(m_velocity, fresh, dt * 10.0f);
  }
  const Vector2 position = content->AnchoredPosition();
  // Bars and listeners hear only of changes, apart from the first pass, which always reports.
  if (!m_hasPrev || !(m_viewBounds == m_prevViewBounds) || !(m_contentBounds == m_prevContentBounds) ||
      !position.ExactlyEquals(m_prevPosition)) {
    UpdateScrollbars(offset);
    m_onValueChanged.Invoke(NormalizedPosition());
    m_prevViewBounds = m_viewBounds;
    m_prevContentBounds = m_contentBounds;
    // Read again instead of reusing `position`, since a listener may have moved the content.
    m_prevPosition = content->AnchoredPosition();
    m_hasPrev = true;
  }
  m_scrolling = false;
}

void ScrollRect::UpdateScrollbars(const Vector2& offset) {
  // A bar that hides itself shows only while the content is larger than the view; a bar filled
  // by its handle says nothing but that there is nothing to scroll.
  auto showIf = [](Scrollbar* bar, e_ScrollbarVisibility visibility, float content, float view) {
    if (visibility != e_ScrollbarVisibility::AutoHide) return;
    // The half-unit margin keeps a bar from flickering when content and view are almost the same
    // size.
    const bool scrolls = content > view + 0.5f;
    if (bar->GetGameObject().ActiveSelf() != scrolls) bar->GetGameObject().SetActive(scrolls);
  };
  if (Scrollbar* bar = m_horizontalScrollbar.Get()) {
    showIf(bar, m_horizontalVisibility, m_contentBounds.width, m_viewBounds.width);
  }
  if (Scrollbar* bar = m_verticalScrollbar.Get()) {
    showIf(bar, m_verticalVisibility, m_contentBounds.height, m_viewBounds.height);
  }
  if (Scrollbar* bar = m_horizontalScrollbar.Get()) {
    // The handle shows the visible share: a view of 100 over content of 400 gives 0.25. An
    // overshoot of 20 shrinks it to 0.2.
    bar->SetSize(m_contentBounds.width > 0.0f
                     ? Mathf::Clamp01((m_viewBounds.width - Mathf::Abs(offset.x)) / m_contentBounds.width)
                     : 1.0f);
    // A notification here would come back through SetNormalized, which zeroes the velocity and
    // would end every glide.
    bar->SetValueWithoutNotify(GetNormalized(0));
  }
  if (Scrollbar* bar = m_verticalScrollbar.Get()) {
    bar->SetSize(m_contentBounds.height > 0.0f
                     ? Mathf::Clamp01((m_viewBounds.height - Mathf::Abs(offset.y)) / m_contentBounds.height)
                     : 1.0f);
    bar->SetValueWithoutNotify(GetNormalized(1));
  }
}

float ScrollRect::GetNormalized(int axis) {
  UpdateBounds();
  const float contentSize = m_contentBounds.size()[axis];
  const float viewSize = m_viewBounds.size()[axis];
  // Content that fits leaves nothing to divide by, so the answer is simply one end or the other.
  if (contentSize <= viewSize + 0.001f)
    return m_viewBounds.min()[axis] > m_contentBounds.min()[axis] + 0.001f ? 1.0f : 0.0f;
  // The hidden part before the view's lower edge over all that is hidden: a view of 0..100 and
  // content of -150..250 give 150 / 300 = 0.5. Not clamped, so an overshoot reads below 0 or above
  // 1.
  return (m_viewBounds.min()[axis] - m_contentBounds.min()[axis]) / (contentSize - viewSize);
}

// Places the content directly, so it works even on an axis that is switched off for dragging.
// `value` is not clamped.
void ScrollRect::SetNormalized(float value, int axis) {
  RectTransform* content = m_content.Get();
  if (!content) return;
  // The content may have just been filled: its layout must be right before it is placed.
  LayoutRebuilder::ForceRebuildLayoutImmediate(*content);
  UpdateBounds();
  const float hidden = m_contentBounds.size()[axis] - m_viewBounds.size()[axis];
  // The wanted lower edge of the content: with 300 units hidden and the view starting at 0, value
  // 1 puts it at -300, which lines up the upper edges.
  const float contentMin = m_viewBounds.min()[axis] - value * hidden;
  Vector2 position = content->AnchoredPosition();
  // Shifts the anchored position by the distance between the wanted and the present edge, so
  // anchors and pivot need no handling of their own.
  const float target = position[axis] + contentMin - m_contentBounds.min()[axis];
  if (Mathf::Abs(target - position[axis]) > 0.01f) {
    position[axis] = target;
    content->SetAnchoredPosition(position);
  }
  // A leftover glide or spring would otherwise carry the content away from the place just set.
  m_velocity[axis] = 0.0f;
  UpdateBounds();
}

Vector2 ScrollRect::NormalizedPosition() { return Vector2(GetNormalized(0), GetNormalized(1)); }
void ScrollRect::SetNormalizedPosition(const Vector2& position) {
  // The second call reads the position again, so it keeps the x that the first one set.
  SetNormalized(position.x, 0);
  SetNormalized(position.y, 1);
}
float ScrollRect::HorizontalNormalizedPosition() { return GetNormalized(0); }
float ScrollRect::VerticalNormalizedPosition() { return GetNormalized(1); }
void ScrollRect::SetHorizontalNormalizedPosition(float value) { SetNormalized(value, 0); }
void ScrollRect::SetVerticalNormalizedPosition(float value) { SetNormalized(value, 1); }

}  // namespace engine
