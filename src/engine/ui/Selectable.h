// Selectable: the base of every control (Button, Toggle, Slider, Scrollbar, Dropdown,
// InputField). It tracks hover, press and selection, tints its target graphic for each state
// (normal, highlighted, pressed, selected, disabled), and moves the selection to a neighbour
// when the keyboard or a pad navigates. A control is interactable when its own flag and every
// CanvasGroup above it allow it.
#pragma once

#include <cstdint>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/math/Color.h"
#include "engine/ui/EventHandlers.h"

namespace engine {

class Graphic;
class RectTransform;

struct ColorBlock {
  Color normalColor = Color::White();
  Color highlightedColor{0.96f, 0.96f, 0.96f, 1.0f};
  Color pressedColor{0.78f, 0.78f, 0.78f, 1.0f};
  Color selectedColor{0.96f, 0.96f, 0.96f, 1.0f};
  Color disabledColor{0.78f, 0.78f, 0.78f, 0.5f};
  float colorMultiplier = 1.0f;
  float fadeDuration = 0.1f;  // real seconds
};

class Selectable;

struct Navigation {
  enum class e_Mode : std::uint8_t { None, Horizontal, Vertical, Automatic, Explicit };
  e_Mode mode = e_Mode::Automatic;
  Ref<Selectable> selectOnUp;
  Ref<Selectable> selectOnDown;
  Ref<Selectable> selectOnLeft;
  Ref<Selectable> selectOnRight;
};

class Selectable : public Component,
                   public IPointerEnterHandler,
                   public IPointerExitHandler,
                   public IPointerDownHandler,
                   public IPointerUpHandler,
                   public ISelectHandler,
                   public IDeselectHandler,
                   public IMoveHandler {
 public:
  enum class e_Transition : std::uint8_t { None, ColorTint };
  enum class e_State : std::uint8_t { Normal, Highlighted, Pressed, Selected, Disabled };

  Selectable();
  ~Selectable() override;
  static void RegisterType();

  bool Interactable() const { return m_interactable; }
  void SetInteractable(bool interactable);
  // Its own flag and every canvas group above it; false while inactive or disabled.
  bool IsInteractable() const;

  Graphic* TargetGraphic() const { return m_targetGraphic.Get(); }
  void SetTargetGraphic(Graphic* graphic);
  const ColorBlock& Colors() const { return m_colors; }
  void SetColors(const ColorBlock& colors);
  e_Transition Transition() const { return m_transition; }
  void SetTransition(e_Transition transition) { m_transition = transition; }
  const Navigation& GetNavigation() const { return m_navigation; }
  void SetNavigation(const Navigation& navigation) { m_navigation = navigation; }

  e_State CurrentState() const;
  bool IsHighlighted() const { return m_pointerInside; }
  bool IsPressed() const { return m_pointerDown; }
  // The ring that marks the keyboard focus, made on first focus; nullptr until then.
  GameObject* FocusRing() const { return m_focusRing.Get(); }

  // Makes this the event system's selected object.
  void Select();
  // The neighbour in a direction (x right, y up; screen space) that navigation would move to.
  Selectable* FindSelectable(const Vector2& direction) const;
  Selectable* FindSelectableOnLeft() const;
  Selectable* FindSelectableOnRight() const;
  Selectable* FindSelectableOnUp() const;
  Selectable* FindSelectableOnDown() const;

  // Every enabled selectable on an active object, in the order they were enabled.
  static const std::vector<Selectable*>& AllSelectables();

  void OnPointerEnter(PointerEventData& data) override;
  void OnPointerExit(PointerEventData& data) override;
  void OnPointerDown(PointerEventData& data) override;
  void OnPointerUp(PointerEventData& data) override;
  void OnSelect(BaseEventData& data) override;
  void OnDeselect(BaseEventData& data) override;
  void OnMove(AxisEventData& data) override;

  void Awake() override;
  void OnEnable() override;
  void OnDisable() override;
  // Keeps the tint in step with states that change without an event (a canvas group locking).
  void Update() override;

 protected:
  // Applies the tint for the current state; `instant` skips the fade.
  void RefreshState(bool instant);
  // The keyboard focus is marked by a two-tone ring around the control (dark outside, light
  // inside), since a tint alone vanishes on dark buttons. Controls without a tint (full-screen
  // touch areas) show none.
  void ShowFocusRing(bool show);

  bool m_interactable = true;
  e_Transition m_transition = e_Transition::ColorTint;
  ColorBlock m_colors;
  Ref<Graphic> m_targetGraphic;
  Navigation m_navigation;
  bool m_pointerInside = false;
  bool m_pointerDown = false;
  bool m_hasSelection = false;

 private:
  e_State m_appliedState = e_State::Normal;
  bool m_stateApplied = false;
  Ref<GameObject> m_focusRing;
};

}  // namespace engine
