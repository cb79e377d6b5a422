/*
 * Shows three practice values on sliders and writes each change back at once. GameSettings holds
 * the working copy: Init copies it to the sliders and labels, and a change handler takes the
 * slider's new value, puts it in GameSettings, stores it in PlainStore and then redraws the label
 * from GameSettings. Labels are thus never read from the slider, and the setting has to be written
 * before its label is refreshed.
 */
#include "ui/MenuPracticeMode.h"

#include <cmath>
#include <cstdio>

#include "engine/core/GameObject.h"
#include "engine/core/Reflection.h"
#include "engine/storage/PlainStore.h"
#include "engine/ui/Slider.h"
#include "foundation/GameSettings.h"
#include "ui/ExtensionsUI.h"
#include "ui/MenuGame.h"
#include "ui/MenuSelectPlanes.h"
#include "ui/MenuSelectWorld.h"

using e_Menu = Menus::e_Menu;

namespace {

// A slider's float lands a hair under a whole step (0.3 reads back as 0.29999998); cutting that
// straight to the shown precision drops a step.
constexpr double c_StepTolerance = 1e-4;

}  // namespace

void MenuPracticeMode::Show() { MenuGame::Show(); }

std::string MenuPracticeMode::WholeText(float value) {
  // The nudge goes away from zero, so both signs behave alike: 2.9999998 becomes 3.0000998 and is
  // cut to "3", -2.9999998 to "-3". Values further from a step are cut, not rounded: 2.9 reads
  // "2".
  const double whole = std::trunc(static_cast<double>(value) + (value < 0.0f ? -c_StepTolerance : c_StepTolerance));
  return std::to_string(static_cast<long long>(whole));
}

std::string MenuPracticeMode::OneDecimalText(float value) {
  // Tenths as a whole number first, so the printed digit is the rounded one and never a
  // truncated binary fraction.
  const long long tenths = std::llround(static_cast<double>(value) * 10.0);
  // The sign is printed apart because integer division would lose it: -3 tenths / 10 is 0, yet the
  // label must read "-0.3". A value such as -0.04 rounds to 0 tenths and reads "0.0" without a
  // sign.
  const long long magnitude = tenths < 0 ? -tenths : tenths;
  char text[32];
  std::snprintf(text, sizeof text, "%s%lld.%lld", tenths < 0 ? "-" : "", magnitude / 10, magnitude % 10);
  return text;
}

void MenuPracticeMode::Init() {
  const GameSettings* settings = GameSettings::Instance();
  // Without settings the sliders and labels keep what they show.
  if (!settings) return;
  if (engine::Slider* slider = m_planeFreqSlider.Get()) ExtensionsUI::SetValue(*slider, settings->m_practicePlaneFreq);
  if (engine::Slider* slider = m_planeSpeedSlider.Get()) {
    ExtensionsUI::SetValue(*slider, settings->m_practicePlaneSpeedMult);
  }
  if (engine::Slider* slider = m_armorSlider.Get()) ExtensionsUI::SetValue(*slider, settings->m_practicePlaneArmorMult);
  SetPlaneFreqText();
  SetPlaneSpeedText();
  SetPlaneArmorText();
}

void MenuPracticeMode::Back() { Menus::ShowMenu(e_Menu::Game); }

void MenuPracticeMode::SetLabel(engine::Slider* slider, const std::string& text) {
  // Callers pass Ref::Get() unchecked, so a slider the scene does not bind ends here.
  if (!slider) return;
  Menus::SetButtonText(&slider->GetGameObject(), text, "Value");
}

void MenuPracticeMode::SetPlaneFreqText() {
  if (const GameSettings* settings = GameSettings::Instance()) {
    SetLabel(m_planeFreqSlider.Get(), WholeText(settings->m_practicePlaneFreq));
  }
}

void MenuPracticeMode::SetPlaneSpeedText() {
  if (const GameSettings* settings = GameSettings::Instance()) {
    SetLabel(m_planeSpeedSlider.Get(), OneDecimalText(settings->m_practicePlaneSpeedMult));
  }
}

void MenuPracticeMode::SetPlaneArmorText() {
  if (const GameSettings* settings = GameSettings::Instance()) {
    SetLabel(m_armorSlider.Get(), OneDecimalText(settings->m_practicePlaneArmorMult));
  }
}

void MenuPracticeMode::PlaneFreqChanged(float value) {
  // The value is stored below even when there is no GameSettings; the label then stays as it was.
  if (GameSettings* settings = GameSettings::Instance()) settings->m_practicePlaneFreq = value;
  engine::PlainStore::Instance().SetFloat("PracticePlaneFreq", value);
  SetPlaneFreqText();
}

void MenuPracticeMode::PlaneSpeedChanged(float value) {
  if (GameSettings* settings = GameSettings::Instance()) settings->m_practicePlaneSpeedMult = value;
  engine::PlainStore::Instance().SetFloat("PracticePlaneSpeed", value);
  SetPlaneSpeedText();
}

void MenuPracticeMode::PlaneArmorChanged(float value) {
  if (GameSettings* settings = GameSettings::Instance()) settings->m_practicePlaneArmorMult = value;
  engine::PlainStore::Instance().SetFloat("PracticePlaneArmor", value);
  SetPlaneArmorText();
}

void MenuPracticeMode::SelectPlanesClicked() { MenuSelectPlanes::Show(); }
void MenuPracticeMode::SelectWorldClicked() { MenuSelectWorld::Show(); }

void MenuPracticeMode::RegisterType() {
  // The strings are the names the fields and handlers are registered under; renaming a member in
  // C++ leaves them unchanged.
  engine::TypeRegistry::Register<MenuPracticeMode>("MenuPracticeMode")
      .Base<Menu>()
      .Field("m_planeFreqSlider", &MenuPracticeMode::m_planeFreqSlider)
      .Field("m_planeSpeedSlider", &MenuPracticeMode::m_planeSpeedSlider)
      .Field("m_armorSlider", &MenuPracticeMode::m_armorSlider)
      .Method("PlaneFreqChanged", &MenuPracticeMode::PlaneFreqChanged)
      .Method("PlaneSpeedChanged", &MenuPracticeMode::PlaneSpeedChanged)
      .Method("PlaneArmorChanged", &MenuPracticeMode::PlaneArmorChanged)
      .Method("SelectPlanesClicked", &MenuPracticeMode::SelectPlanesClicked)
      .Method("SelectWorldClicked", &MenuPracticeMode::SelectWorldClicked);
}
