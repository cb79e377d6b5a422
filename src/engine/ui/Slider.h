// Slider: a value between a minimum and a maximum (optionally whole numbers), set by dragging or
// clicking along it, or by the arrow keys / d-pad along its direction while selected. It shows
// the value by stretching its fill rectangle and placing its handle. Setting the value or the
// range from code tells the listeners only when asked to.
#pragma once

#include "engine/core/Ref.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/ValueEvent.h"

namespace engine {

class RectTransform;

class Slider : public Selectable, public IDragHandler, public IInitializePotentialDragHandler {
 public:
  enum class e_Direction : std::uint8_t { LeftToRight, RightToLeft, BottomToTop, TopToBottom };

  static void RegisterType();

  float Value() const { return m_value; }
  // Clamped to the range (and rounded for whole numbers); tells onValueChanged if it changed.
  void SetValue(float value);
  void SetValueWithoutNotify(float value);
  // 0..1 along the range.
  float NormalizedValue() const;
  void SetNormalizedValue(float value);
  ValueEvent<float>& OnValueChanged() { return m_onValueChanged; }

  float MinValue() const { return m_minValue; }
  float MaxValue() const { return m_maxValue; }
  // A new range re-clamps the value, telling listeners if that changed it.
  void SetMinValue(float value);
  void SetMaxValue(float value);
  void SetRange(float min, float max);
  void SetRangeWithoutNotify(float min, float max);
  bool WholeNumbers() const { return m_wholeNumbers; }
  void SetWholeNumbers(bool whole);
  e_Direction Direction() const { return m_direction; }
  void SetDirection(e_Direction direction);

  RectTransform* FillRect() const { return m_fillRect.Get(); }
  void SetFillRect(RectTransform* rect);
  RectTransform* HandleRect() const { return m_handleRect.Get(); }
  void SetHandleRect(RectTransform* rect);

  void OnPointerDown(PointerEventData& data) override;
  void OnDrag(PointerEventData& data) override;
  void OnInitializePotentialDrag(PointerEventData& data) override;
  void OnMove(AxisEventData& data) override;
  void OnEnable() override;

 private:
  float Clamp(float value) const;
  void Set(float value, bool notify);
  void UpdateVisuals();
  void UpdateDrag(const PointerEventData& data);
  int Axis() const;
  bool Reversed() const;

  Ref<RectTransform> m_fillRect;
  Ref<RectTransform> m_handleRect;
  e_Direction m_direction = e_Direction::LeftToRight;
  float m_minValue = 0.0f;
  float m_maxValue = 1.0f;
  bool m_wholeNumbers = false;
  float m_value = 0.0f;
  ValueEvent<float> m_onValueChanged;
  Vector2 m_grabOffset;  // where on the handle the press landed (handle units)
};

}  // namespace engine
