// Toggle: a check box (or, in a ToggleGroup, a radio button). Clicking it, or Return / pad A
// while selected, flips it; its checkmark graphic fades in when on. Setting the value from code
// tells the listeners unless set without notifying.
#pragma once

#include "engine/core/Ref.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/ValueEvent.h"

namespace engine {

class ToggleGroup;

class Toggle : public Selectable, public IPointerClickHandler, public ISubmitHandler {
 public:
  enum class e_ToggleTransition : std::uint8_t { None, Fade };

  ~Toggle() override;
  static void RegisterType();

  bool IsOn() const { return m_isOn; }
  // Tells onValueChanged when the value changes.
  void SetIsOn(bool on);
  void SetIsOnWithoutNotify(bool on);
  ValueEvent<bool>& OnValueChanged() { return m_onValueChanged; }

  // The checkmark: shown while on.
  Graphic* CheckGraphic() const { return m_graphic.Get(); }
  void SetCheckGraphic(Graphic* graphic);
  ToggleGroup* Group() const { return m_group.Get(); }
  void SetGroup(ToggleGroup* group);

  void OnPointerClick(PointerEventData& data) override;
  void OnSubmit(BaseEventData& data) override;
  void OnEnable() override;
  void OnDisable() override;
  void Start() override;

 private:
  friend class ToggleGroup;
  void Set(bool on, bool notify);
  void PlayEffect(bool instant);
  void Flip();

  bool m_isOn = false;
  Ref<Graphic> m_graphic;
  Ref<ToggleGroup> m_group;
  e_ToggleTransition m_toggleTransition = e_ToggleTransition::Fade;
  ValueEvent<bool> m_onValueChanged;
  Ref<ToggleGroup> m_registeredGroup;  // the group that lists this toggle (it may go first)
};

}  // namespace engine
