/*
 * Shows and edits the control settings. Init fits the visible widgets to the input mode and fills
 * the mode list, then SetButtonText and FillLayoutLists write the current values. Handlers take a
 * list index or flip a flag, change the settings, save them and refill what the change affects.
 * The layout rules at the end work on their arguments alone and keep fire and power-up buttons
 * from being put on the same side. Routines that open a dialog over the screen put
 * Menus::PreviousMenu back afterwards, so that Back still leads where it did.
 */
#include "ui/MenuControls.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "combat/Gun.h"
#include "engine/core/Application.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Reflection.h"
#include "engine/core/Transform.h"
#include "engine/ui/Dropdown.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Toggle.h"
#include "foundation/Extensions.h"
#include "foundation/GameSettings.h"
#include "foundation/Hardware.h"
#include "input/ZuveZazInput.h"
#include "ui/ExtensionsUI.h"
#include "ui/MenuGyroCalibration.h"
#include "ui/MenuInfoDialog.h"
#include "ui/MenuYesNoDialog.h"
#include "ui/TermCatalog.h"

using e_Menu = Menus::e_Menu;
using e_FireButtons = HUD::e_FireButtons;
using e_PowerupButtonPosition = HUD::e_PowerupButtonPosition;

namespace {

// The result is the last part of a "Common/" translation key, so these strings must match the
// catalog. None shares the default branch with unknown values.
const char* FireName(e_FireButtons fire) {
  switch (fire) {
    case e_FireButtons::Both:
      return "Both";
    case e_FireButtons::Left:
      return "Left";
    case e_FireButtons::Right:
      return "Right";
    default:
      return "None";
  }
}

const char* PupName(e_PowerupButtonPosition position) {
  switch (position) {
    case e_PowerupButtonPosition::Bottom:
      return "Bottom";
    case e_PowerupButtonPosition::Side:
      return "Side";
    case e_PowerupButtonPosition::Left:
      return "Left";
    // Right has no case of its own, so an unknown value would be named Right too.
    default:
      return "Right";
  }
}

engine::Dropdown* DropdownOn(engine::GameObject* obj) { return obj ? obj->GetComponent<engine::Dropdown>() : nullptr; }

void Save() {
  // A failed write keeps the old stored values; the setting still holds for this run.
  if (engine::StorageResult result = GameSettings::SaveSettings(); !result) {
    engine::Log::Error("MenuControls: the settings could not be stored: " + result.message);
  }
}

}  // namespace

// --- Opening ---------------------------------------------------------------------------------------

MenuControls* MenuControls::Instance() { return s_instance.Get(); }

void MenuControls::Show() {
  // Filled before it is shown. Awake sets the instance, so before that the fill is skipped and
  // only the screen change is asked for.
  if (MenuControls* screen = Instance()) screen->Init();
  Menus::ShowMenu(e_Menu::Controls);
}

void MenuControls::Hide() { Menus::HideMenu(e_Menu::Controls); }

// --- Filling ---------------------------------------------------------------------------------------

void MenuControls::Init() {
  const e_inputMode mode = InputMode::Mode();
  const bool gyro = mode == e_inputMode::Gyro;
  const bool touch = mode == e_inputMode::Touch;
  const bool mouse = mode == e_inputMode::Mouse;
  const bool blaster = mode == e_inputMode::Blaster;

  // Gyro swaps the sensitivity slider for the calibration button; Blaster hides both, along with
  // the invert toggles. Touch and Mouse keep slider and toggles.
  if (engine::GameObject* obj = m_fireButtonsDDL.Get()) obj->SetActive(!InputMode::NoFireButtonsMode());
  if (engine::GameObject* obj = Find("btn_MouseButton")) obj->SetActive(mouse);
  if (engine::GameObject* obj = m_sensitivitySlider.Get()) obj->SetActive(!gyro && !blaster);
  if (engine::GameObject* obj = m_gyroCalibrateButton.Get()) obj->SetActive(gyro);
  if (engine::GameObject* obj = m_invertHorButton.Get()) obj->SetActive(!blaster);
  if (engine::GameObject* obj = m_invertVerButton.Get()) obj->SetActive(!blaster);

  // The range changes silently: clamping the old mode's value into the new range must not
  // store it as the new mode's sensitivity.
  if (engine::Slider* slider = SensitivitySlider()) {
    // Touch has a range of its own and every other mode gets the mouse range, which is seen only
    // in Mouse mode because the slider is hidden in the rest.
    const engine::Vector2 range = touch ? m_touchSensitivityRange : m_mouseSensitivityRange;
    slider->SetRangeWithoutNotify(range.x, range.y);
    ExtensionsUI::SetValue(*slider, GameSettings::Sensitivity());
  }

  if (engine::Dropdown* list = DropdownOn(Find("ddl_InputMode"))) {
    // Entry n of the list is mode n of AvailableInputModes. SelectInputMode turns the index back
    // into a mode through the same call, so the entries must not be sorted or filtered here.
    const std::vector<e_inputMode> modes = InputMode::AvailableInputModes();
    std::vector<std::string> entries;
    entries.reserve(modes.size());
    for (e_inputMode m : modes) entries.push_back(TermCatalog::Translate("SettingsMenu/Input" + ModeName(m)));
    list->SetOptions(entries);
    const auto at = std::find(modes.begin(), modes.end(), mode);
    // A mode that is not available on this device shows as the first entry; the stored mode is
    // left alone.
    ExtensionsUI::SetValue(*list, at == modes.end() ? 0 : static_cast<int>(at - modes.begin()));
  }

  Menus::NudgeCanvasOrder();
  SetButtonText();
}

// The lighter refresh: it updates values and layout lists but not which widgets are visible, so a
// change of input mode needs Init instead.
void MenuControls::SetButtonText() {
  MenuControls* screen = Instance();
  if (!screen) return;
  if (engine::Slider* slider = screen->SensitivitySlider()) {
    slider->SetValue(GameSettings::Sensitivity());
    // The number comes from the slider rather than the setting, so the text agrees with the handle
    // if the slider has limited the value to its range.
    screen->SetSensitivityText(slider->Value());
  }
  if (InputMode::MouseMode()) {
    Menus::SetButtonText(screen->Find("btn_MouseButton"),
                         TermCatalog::Translate(GameSettings::MouseButtonFires() ? "SettingsMenu/MouseButton1"
                                                                                 : "SettingsMenu/MouseButton2"),
                         "Text");
  }
  // InvertHor and InvertVer take no toggle state, they flip the stored one. A change event raised
  // by this fill and bound to them would therefore flip the setting again.
  if (engine::GameObject* obj = screen->m_invertHorButton.Get()) {
    if (auto* toggle = obj->GetComponent<engine::Toggle>()) ExtensionsUI::SetValue(*toggle, GameSettings::InvertHor());
  }
  if (engine::GameObject* obj = screen->m_invertVerButton.Get()) {
    if (auto* toggle = obj->GetComponent<engine::Toggle>()) ExtensionsUI::SetValue(*toggle, GameSettings::InvertVer());
  }
  screen->FillLayoutLists();
}

void MenuControls::FillLayoutLists() {
  GameSettings* settings = GameSettings::Instance();
  if (!settings) return;
  const e_inputMode mode = InputMode::Mode();
  // The options are kept because the handlers receive only an index into them. They depend on each
  // other's settings and must be rebuilt after every change: in Touch mode index 1 means Left
  // while the power-ups are at the bottom (Both, Left, Right), but Right once they are at the side
  // (Left, Right).
  m_fireLocOptions = FireLocOptions(mode, settings->m_powerupButtonPos);
  m_pupLocOptions = PupLocOptions(mode);

  if (engine::Dropdown* list = DropdownOn(m_fireButtonsDDL.Get())) {
    const std::string prefix = TermCatalog::Translate("SettingsMenu/FireButtons") + " ";
    std::vector<std::string> entries;
    for (e_FireButtons fire : m_fireLocOptions) {
      entries.push_back(prefix + TermCatalog::Translate(std::string("Common/") + FireName(fire)));
    }
    list->SetOptions(entries);
    const auto at = std::find(m_fireLocOptions.begin(), m_fireLocOptions.end(), settings->m_fireButtons);
    // A stored choice that is not on offer shows as the first entry without being changed.
    ExtensionsUI::SetValue(*list, at == m_fireLocOptions.end() ? 0 : static_cast<int>(at - m_fireLocOptions.begin()));
  }
  if (engine::Dropdown* list = DropdownOn(Find("ddl_powerupButtons"))) {
    const std::string prefix = TermCatalog::Translate("SettingsMenu/PowerupButtons") + " ";
    std::vector<std::string> entries;
    for (e_PowerupButtonPosition position : m_pupLocOptions) {
      entries.push_back(prefix + TermCatalog::Translate(std::string("Common/") + PupName(position)));
    }
    list->SetOptions(entries);
    ExtensionsUI::SetValue(*list, PupLocIndex(m_pupLocOptions, settings->m_powerupButtonPos));
  }
}

std::string MenuControls::SensitivityText(float value, e_inputMode mode) {
  // Touch values are shown ten times larger: 0.25 reads "2.50" in Touch mode and "0.25" in the
  // others. The stored value is not scaled.
  const double shown = static_cast<double>(value) * (mode == e_inputMode::Touch ? 10.0 : 1.0);
  char text[32];
  // Infinity and NaN are shown as "0.00". A number too long for the buffer is cut off by snprintf,
  // not written past its end.
  std::snprintf(text, sizeof text, "%.2f", std::isfinite(shown) ? shown : 0.0);
  return text;
}

void MenuControls::SetSensitivityText(float value) {
  Menus::SetButtonText(m_sensitivitySlider.Get(), SensitivityText(value, InputMode::Mode()), "Value");
}

// --- Handlers --------------------------------------------------------------------------------------

void MenuControls::SetSensitivity(float value) {
  GameSettings::Sensitivity(value);
  Save();
  // Only the number is redrawn. SetButtonText would write to the slider from within the slider's
  // own handler.
  SetSensitivityText(value);
}

void MenuControls::SetMouseButton() {
  GameSettings::MouseButtonFires(!GameSettings::MouseButtonFires());
  Save();
  SetButtonText();
}

void MenuControls::InvertHor() {
  GameSettings::InvertHor(!GameSettings::InvertHor());
  Save();
  Init();
}

void MenuControls::InvertVer() {
  GameSettings::InvertVer(!GameSettings::InvertVer());
  Save();
  Init();
}

void MenuControls::SelectInputMode(int idx) {
  const std::vector<e_inputMode> modes = InputMode::AvailableInputModes();
  // The modes are asked for anew, so an index from an older, longer list is dropped here.
  if (idx < 0 || idx >= static_cast<int>(modes.size())) return;
  const e_inputMode mode = modes[static_cast<std::size_t>(idx)];
  InputMode::Mode(mode);
  // Stops the gun so that fire held with the old controls does not carry on in the new mode, where
  // their release may not be noticed.
  Gun::Firing(false);
  Save();
  if (mode == e_inputMode::Blaster) {
    // Blaster needs the permission question first; the refill for the new mode then comes from the
    // Show at the end of that routine.
    StartRoutine(iWaitForPermissions());
  } else {
    Init();
  }
}

engine::Routine MenuControls::iWaitForPermissions() {
  // The permission question opens over this screen and would become the screen Back returns to.
  const e_Menu back = Menus::PreviousMenu;
  co_await ZuveZazInput::iGetAndroidPermissions();
  Menus::PreviousMenu = back;
  // The answer is not looked at here. Show runs Init, which fills the screen for whatever mode is
  // set by then.
  Show();
}

void MenuControls::SetFireButtons(int idx) {
  GameSettings* settings = GameSettings::Instance();
  // Before the first fill the option list is empty, so every index is refused.
  if (!settings || idx < 0 || idx >= static_cast<int>(m_fireLocOptions.size())) return;
  // Taken as a copy, because SetButtonText below rebuilds the option list and the value is needed
  // again after it.
  const e_FireButtons chosen = m_fireLocOptions[static_cast<std::size_t>(idx)];
  // The settings' fields are passed by reference and changed in place, the power-up position too
  // if it clashes. Save must therefore come after this call.
  ChooseFireButtons(chosen, settings->m_fireButtons, settings->m_powerupButtonPos);
  Save();
  SetButtonText();
  if ((chosen == e_FireButtons::Right || chosen == e_FireButtons::Both) && Hardware::SamsungHomeButton()) {
    // Runs on Menus rather than on this screen, which the info dialog takes the place of while it
    // waits.
    if (Menus* menus = Menus::Instance()) menus->StartRoutine(iSamsungWarning());
  }
}

engine::Routine MenuControls::iSamsungWarning() {
  // Kept for the same reason as in iWaitForPermissions: the dialog would otherwise become the
  // screen Back returns to.
  const e_Menu back = Menus::PreviousMenu;
  co_await MenuInfoDialog::iShowInfo(TermCatalog::Translate("SettingsMenu/SamsungFireButton"));
  Menus::PreviousMenu = back;
  Show();
}

void MenuControls::SetPowerupButtonLoc(int idx) {
  GameSettings* settings = GameSettings::Instance();
  if (!settings || idx < 0 || idx >= static_cast<int>(m_pupLocOptions.size())) return;
  // This can move the fire buttons as well, so the SetButtonText below refills both lists.
  ChoosePowerupPosition(m_pupLocOptions[static_cast<std::size_t>(idx)], settings->m_fireButtons,
                        settings->m_powerupButtonPos);
  Save();
  SetButtonText();
}

void MenuControls::GyroCalibration() { MenuGyroCalibration::Show(); }

void MenuControls::Back() {
  // Gyro mode on a device without a gyroscope would leave the player without steering, so leaving
  // the screen first asks about it.
  if (InputMode::GyroMode() && !InputDevices::Current().gyroscope) {
    StartRoutine(iInputModeWarning());
  } else {
    Menus::Back();
  }
}

engine::Routine MenuControls::iInputModeWarning() {
  // The question opens over this screen and would become the screen Back returns to.
  const e_Menu back = Menus::PreviousMenu;
  co_await MenuYesNoDialog::QueryUser(TermCatalog::Translate("Error/" + ModeName(InputMode::Mode())));
  // Yes switches to Touch and stores it; any other result keeps Gyro. The screen is left in both
  // cases.
  if (MenuYesNoDialog::Result == Menus::e_DialogResult::Yes) {
    InputMode::Mode(e_inputMode::Touch);
    Save();
  }
  Menus::PreviousMenu = back;
  // Calls Menus::Back and not this class's own Back, which would ask the same question again after
  // a No.
  Menus::Back();
}

// --- Layout rules ----------------------------------------------------------------------------------

std::vector<e_FireButtons> MenuControls::FireLocOptions(e_inputMode mode, e_PowerupButtonPosition powerups) {
  std::vector<e_FireButtons> options;
  // Both needs the two sides free, so it is offered only with the power-ups at the bottom. None is
  // offered only in Gyro mode: Gyro with Bottom gives Both, Left, Right, None.
  if (powerups == e_PowerupButtonPosition::Bottom) options.push_back(e_FireButtons::Both);
  options.push_back(e_FireButtons::Left);
  options.push_back(e_FireButtons::Right);
  if (mode == e_inputMode::Gyro) options.push_back(e_FireButtons::None);
  return options;
}

std::vector<e_PowerupButtonPosition> MenuControls::PupLocOptions(e_inputMode mode) {
  // Without fire buttons the player picks the exact side for the power-ups. With them there is a
  // single Side entry, since the fire buttons decide which side is left.
  const bool noFireButtons = mode == e_inputMode::Mouse || mode == e_inputMode::Blaster;
  if (noFireButtons) {
    return {e_PowerupButtonPosition::Bottom, e_PowerupButtonPosition::Left, e_PowerupButtonPosition::Right};
  }
  return {e_PowerupButtonPosition::Bottom, e_PowerupButtonPosition::Side};
}

void MenuControls::ChooseFireButtons(e_FireButtons chosen, e_FireButtons& fire, e_PowerupButtonPosition& powerups) {
  fire = chosen;
  // The last choice wins and the power-ups give way: choosing Right while they are at the right
  // moves them to the left, and the mirror case likewise. Both and None move nothing, nor do
  // power-ups stored as Bottom or Side.
  if (chosen == e_FireButtons::Right && powerups == e_PowerupButtonPosition::Right) {
    powerups = e_PowerupButtonPosition::Left;
  } else if (chosen == e_FireButtons::Left && powerups == e_PowerupButtonPosition::Left) {
    powerups = e_PowerupButtonPosition::Right;
  }
}

void MenuControls::ChoosePowerupPosition(e_PowerupButtonPosition chosen, e_FireButtons& fire,
                                         e_PowerupButtonPosition& powerups) {
  powerups = chosen;
  // Here the fire buttons give way. Left or Right sends them to the opposite side even if they
  // were Both or None. Side only has to break up Both, which becomes Right; a fire setting of Left
  // stays. Bottom leaves the fire setting alone.
  if (chosen == e_PowerupButtonPosition::Right) {
    fire = e_FireButtons::Left;
  } else if (chosen == e_PowerupButtonPosition::Left) {
    fire = e_FireButtons::Right;
  } else if (chosen == e_PowerupButtonPosition::Side && fire == e_FireButtons::Both) {
    fire = e_FireButtons::Right;
  }
}

int MenuControls::PupLocIndex(const std::vector<e_PowerupButtonPosition>& options, e_PowerupButtonPosition stored) {
  const bool sideOffered = std::find(options.begin(), options.end(), e_PowerupButtonPosition::Side) != options.end();
  // Left and Right count as Side where only Side is offered: stored Left with the options Bottom
  // and Side gives index 1. The parameter is a copy, so the setting keeps Left for the modes that
  // tell the two apart.
  if (sideOffered && (stored == e_PowerupButtonPosition::Left || stored == e_PowerupButtonPosition::Right)) {
    stored = e_PowerupButtonPosition::Side;
  }
  const auto at = std::find(options.begin(), options.end(), stored);
  // A stored Side in a mode that lists only Bottom, Left and Right is not found and shows as
  // Bottom, index 0.
  return at == options.end() ? 0 : static_cast<int>(at - options.begin());
}

// The names end the translation keys "SettingsMenu/Input" and "Error/", so changing one means
// changing the catalog. A value outside the four modes gives its number as text.
std::string MenuControls::ModeName(e_inputMode mode) {
  switch (mode) {
    case e_inputMode::Gyro:
      return "Gyro";
    case e_inputMode::Touch:
      return "Touch";
    case e_inputMode::Mouse:
      return "Mouse";
    case e_inputMode::Blaster:
      return "Blaster";
  }
  return std::to_string(static_cast<int>(mode));
}

// --- Component -------------------------------------------------------------------------------------

engine::Slider* MenuControls::SensitivitySlider() const {
  // The reference is to the whole slider row, which Init hides as one; the Slider component itself
  // is searched for in the row and below it.
  engine::GameObject* obj = m_sensitivitySlider.Get();
  return obj ? obj->GetComponentInChildren<engine::Slider>(true) : nullptr;
}

engine::GameObject* MenuControls::Find(const char* name) const {
  engine::Transform* child = Extensions::FindRecursive(GetTransform(), name);
  return child ? &child->GetGameObject() : nullptr;
}

void MenuControls::Awake() {
  if (!s_clearRegistered) {
    s_clearRegistered = true;
    engine::Application::RegisterStaticClear(&MenuControls::ClearStatics);
  }
  s_instance.Reset(this);
  // These references are not among the registered fields; they are found by object name anywhere
  // below the screen. If an object is renamed in the scene its reference stays empty, and the code
  // that uses it skips that widget without a message.
  m_sensitivitySlider.Reset(Find("sld_Sensitivity"));
  m_gyroCalibrateButton.Reset(Find("btn_GyroCalibration"));
  m_fireButtonsDDL.Reset(Find("ddl_fireButtons"));
  m_invertHorButton.Reset(Find("chk_invertHor"));
  m_invertVerButton.Reset(Find("chk_invertVer"));
}

void MenuControls::OnDestroy() {
  if (s_instance == this) s_instance.Reset();
}

void MenuControls::ClearStatics() {
  // Lets the next Awake register the clear function again.
  s_clearRegistered = false;
  s_instance.Reset();
}

void MenuControls::RegisterType() {
  engine::TypeRegistry::Register<MenuControls>("MenuControls")
      .Base<Menu>()
      .Field("m_touchSensitivityRange", &MenuControls::m_touchSensitivityRange)
      .Field("m_mouseSensitivityRange", &MenuControls::m_mouseSensitivityRange)
      .Method("SetSensitivity", &MenuControls::SetSensitivity)
      .Method("SetMouseButton", &MenuControls::SetMouseButton)
      .Method("InvertHor", &MenuControls::InvertHor)
      .Method("InvertVer", &MenuControls::InvertVer)
      .Method("SelectInputMode", &MenuControls::SelectInputMode)
      .Method("SetFireButtons", &MenuControls::SetFireButtons)
      .Method("SetPowerupButtonLoc", &MenuControls::SetPowerupButtonLoc)
      .Method("GyroCalibration", &MenuControls::GyroCalibration);
}
