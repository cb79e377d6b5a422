// Scrollbar: a handle sliding along a track, its length the visible share of what it scrolls
// (size 0..1) and its place the value 0..1 (a vertical bar from the bottom: 1 is the top).
// Dragging the handle moves it; a press on the track jumps a page towards the press. A
// ScrollRect keeps its scrollbars in step and scrolls when they move.
#pragma once

#include "engine/core/Ref.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/ValueEvent.h"

namespace engine {

class RectTransform;

class Scrollbar : public Selectable,
                  public IBeginDragHandler,
                  public IDragHandler,
                  public IInitializePotentialDragHandler {
 public:
  enum class e_Direction : std::uint8_t { LeftToRight, RightToLeft, BottomToTop, TopToBottom };

  static void RegisterType();

  float Value() const { return m_value; }
  void SetValue(float value);
  void SetValueWithoutNotify(float value);
  ValueEvent<float>& OnValueChanged() { return m_onValueChanged; }
  float Size() const { return m_size; }
  void SetSize(float size);
  // 0: continuous; n > 1: the value snaps to n evenly spaced steps.
  int NumberOfSteps() const { return m_numberOfSteps; }
  void SetNumberOfSteps(int steps);
  e_Direction Direction() const { return m_direction; }
  void SetDirection(e_Direction direction);
  RectTransform* HandleRect() const { return m_handleRect.Get(); }
  void SetHandleRect(RectTransform* rect);

  void OnPointerDown(PointerEventData& data) override;
  void OnBeginDrag(PointerEventData& data) override;
  void OnDrag(PointerEventData& data) override;
  void OnInitializePotentialDrag(PointerEventData& data) override;
  void OnMove(AxisEventData& data) override;
  void OnEnable() override;

 private:
  void Set(float value, bool notify);
  float Snap(float value) const;
  void UpdateVisuals();
  void DragTo(const Vector2& screenPoint);
  int Axis() const;
  bool Reversed() const;

  Ref<RectTransform> m_handleRect;
  e_Direction m_direction = e_Direction::LeftToRight;
  float m_value = 0.0f;
  float m_size = 0.2f;
  int m_numberOfSteps = 0;
  ValueEvent<float> m_onValueChanged;
  float m_grabOffset = 0.0f;  // along the axis, from the handle's centre (container units)
};

}  // namespace engine
