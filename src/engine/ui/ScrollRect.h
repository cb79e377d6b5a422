// ScrollRect: a scroll view. Its content (usually taller or wider than the viewport, and often
// sized by a layout group and a ContentSizeFitter) moves inside the viewport when dragged or
// wheeled, keeps gliding after a flick, and springs back (Elastic) or stops (Clamped) at its
// ends. Optional scrollbars follow it and scroll it. Normalised positions run 0..1; vertically
// 1 is the top. It moves in real time, so lists scroll while the game is paused.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/math/Rect.h"
#include "engine/ui/EventHandlers.h"
#include "engine/ui/ValueEvent.h"

namespace engine {

class RectTransform;
class Scrollbar;

class ScrollRect : public Component,
                   public IInitializePotentialDragHandler,
                   public IBeginDragHandler,
                   public IDragHandler,
                   public IEndDragHandler,
                   public IScrollHandler {
 public:
  enum class e_MovementType : std::uint8_t { Unrestricted, Elastic, Clamped };
  // AutoHide: the scrollbar's object is switched off while the content fits in the view.
  enum class e_ScrollbarVisibility : std::uint8_t { Permanent, AutoHide };

  static void RegisterType();

  RectTransform* Content() const { return m_content.Get(); }
  void SetContent(RectTransform* content) { m_content.Reset(content); }
  // The visible area; its own RectTransform when none is set.
  RectTransform* Viewport() const;
  void SetViewport(RectTransform* viewport) { m_viewport.Reset(viewport); }
  bool Horizontal() const { return m_horizontal; }
  bool Vertical() const { return m_vertical; }
  void SetHorizontal(bool on) { m_horizontal = on; }
  void SetVertical(bool on) { m_vertical = on; }
  e_MovementType MovementType() const { return m_movementType; }
  void SetMovementType(e_MovementType type) { m_movementType = type; }
  // Content units moved per wheel step.
  float ScrollSensitivity() const { return m_scrollSensitivity; }
  void SetScrollSensitivity(float units) { m_scrollSensitivity = units; }
  bool Inertia() const { return m_inertia; }
  void SetInertia(bool inertia) { m_inertia = inertia; }
  Scrollbar* HorizontalScrollbar() const { return m_horizontalScrollbar.Get(); }
  Scrollbar* VerticalScrollbar() const { return m_verticalScrollbar.Get(); }
  void SetHorizontalScrollbar(Scrollbar* scrollbar);
  void SetVerticalScrollbar(Scrollbar* scrollbar);
  e_ScrollbarVisibility VerticalScrollbarVisibility() const { return m_verticalVisibility; }
  void SetVerticalScrollbarVisibility(e_ScrollbarVisibility visibility) { m_verticalVisibility = visibility; }
  void SetHorizontalScrollbarVisibility(e_ScrollbarVisibility visibility) { m_horizontalVisibility = visibility; }

  // 0..1 on each axis (x: 0 left; y: 0 bottom, 1 top).
  Vector2 NormalizedPosition();
  void SetNormalizedPosition(const Vector2& position);
  float HorizontalNormalizedPosition();
  float VerticalNormalizedPosition();
  void SetHorizontalNormalizedPosition(float value);
  void SetVerticalNormalizedPosition(float value);
  // Content units per second.
  const Vector2& Velocity() const { return m_velocity; }
  void StopMovement() { m_velocity = Vector2::Zero(); }
  ValueEvent<Vector2>& OnValueChanged() { return m_onValueChanged; }

  void OnInitializePotentialDrag(PointerEventData& data) override;
  void OnBeginDrag(PointerEventData& data) override;
  void OnDrag(PointerEventData& data) override;
  void OnEndDrag(PointerEventData& data) override;
  void OnScroll(PointerEventData& data) override;

  void OnEnable() override;
  void OnDisable() override;
  void LateUpdate() override;

 private:
  void UpdateBounds();
  Vector2 CalculateOffset(const Vector2& delta) const;
  void SetContentAnchoredPosition(Vector2 position);
  void SetNormalized(float value, int axis);
  float GetNormalized(int axis);
  void UpdateScrollbars(const Vector2& offset);
  void HookScrollbars();

  Ref<RectTransform> m_content;
  Ref<RectTransform> m_viewport;
  bool m_horizontal = true;
  bool m_vertical = true;
  e_MovementType m_movementType = e_MovementType::Elastic;
  float m_elasticity = 0.1f;
  bool m_inertia = true;
  float m_decelerationRate = 0.135f;
  float m_scrollSensitivity = 30.0f;
  Ref<Scrollbar> m_horizontalScrollbar;
  Ref<Scrollbar> m_verticalScrollbar;
  e_ScrollbarVisibility m_horizontalVisibility = e_ScrollbarVisibility::Permanent;
  e_ScrollbarVisibility m_verticalVisibility = e_ScrollbarVisibility::Permanent;
  ValueEvent<Vector2> m_onValueChanged;

  Rect m_viewBounds;
  Rect m_contentBounds;
  Rect m_prevViewBounds;
  Rect m_prevContentBounds;
  Vector2 m_prevPosition;
  bool m_hasPrev = false;
  Vector2 m_velocity;
  bool m_dragging = false;
  bool m_scrolling = false;
  Vector2 m_pointerStart;
  Vector2 m_contentStart;
  Ref<Scrollbar> m_hookedHorizontal;
  Ref<Scrollbar> m_hookedVertical;
  EventToken m_horizontalToken = 0;
  EventToken m_verticalToken = 0;
};

}  // namespace engine
