// ExtensionsUI: sets a control's value without telling its listeners, so filling a screen from
// stored settings is not taken for the player's choice (and is not stored straight back).
#pragma once

#include <string>

namespace engine {
class Dropdown;
class InputField;
class Slider;
class Toggle;
}  // namespace engine

class ExtensionsUI {
 public:
  static void SetValue(engine::Toggle& toggle, bool value);
  static void SetValue(engine::Slider& slider, float value);
  static void SetValue(engine::InputField& field, const std::string& value);
  static void SetValue(engine::Dropdown& dropdown, int value);
};
