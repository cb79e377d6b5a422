#include "ui/ExtensionsUI.h"

#include "engine/ui/Dropdown.h"
#include "engine/ui/InputField.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Toggle.h"

// The toolkit's silent setters put the value in place and redraw the control without raising
// the change event, which is all that swapping the event for an empty one would achieve.
void ExtensionsUI::SetValue(engine::Toggle& toggle, bool value) { toggle.SetIsOnWithoutNotify(value); }

void ExtensionsUI::SetValue(engine::Slider& slider, float value) { slider.SetValueWithoutNotify(value); }

void ExtensionsUI::SetValue(engine::InputField& field, const std::string& value) { field.SetTextWithoutNotify(value); }

void ExtensionsUI::SetValue(engine::Dropdown& dropdown, int value) { dropdown.SetValueWithoutNotify(value); }
