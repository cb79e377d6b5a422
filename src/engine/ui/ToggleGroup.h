// ToggleGroup: makes its toggles act as radio buttons — turning one on turns the others off.
// With allowSwitchOff false one of them always stays on.
#pragma once

#include <vector>

#include "engine/core/Component.h"

namespace engine {

class Toggle;

class ToggleGroup final : public Component {
 public:
  static void RegisterType();

  bool AllowSwitchOff() const { return m_allowSwitchOff; }
  void SetAllowSwitchOff(bool allow) { m_allowSwitchOff = allow; }

  void RegisterToggle(Toggle& toggle);
  void UnregisterToggle(Toggle& toggle);
  // `toggle` turned on: the others turn off (telling their listeners when `notify`).
  void NotifyToggleOn(Toggle& toggle, bool notify = true);
  bool AnyTogglesOn() const;
  void GetActiveToggles(std::vector<Toggle*>& out) const;
  void SetAllTogglesOff(bool notify = true);

 private:
  bool m_allowSwitchOff = false;
  std::vector<Toggle*> m_toggles;
};

}  // namespace engine
