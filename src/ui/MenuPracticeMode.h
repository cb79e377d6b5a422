// MenuPracticeMode: the practice settings (screen PracticeMode), reached from the pause menu of a
// practice game: how often enemy planes come, how fast they fly and how much they take, and the
// way to the plane-type and world lists. Each value is stored the moment it changes; the
// practice rules read them at the next launch.
#pragma once

#include <string>

#include "engine/core/Ref.h"
#include "ui/Menus.h"

namespace engine {
class Slider;
}

class MenuPracticeMode : public Menu {
 public:
  // What MenuGame::Show does: pause, HUD and toast hidden, the pause menu opened.
  static void Show();
  // The sliders from the stored values (no handler runs, nothing is stored again), and their labels.
  void Init() override;
  // Back to the pause menu.
  void Back() override;

  void SetPlaneFreqText();
  void SetPlaneSpeedText();
  void SetPlaneArmorText();

  void PlaneFreqChanged(float value);
  void PlaneSpeedChanged(float value);
  void PlaneArmorChanged(float value);
  void SelectPlanesClicked();
  void SelectWorldClicked();
  static void RegisterType();

  // The labels: a whole number of seconds, and multipliers with one decimal. Both round to the
  // nearest shown step before cutting, so 2.9999998 from a slider reads "3", not "2".
  static std::string WholeText(float value);
  static std::string OneDecimalText(float value);

  engine::Ref<engine::Slider> m_planeFreqSlider;
  engine::Ref<engine::Slider> m_planeSpeedSlider;
  engine::Ref<engine::Slider> m_armorSlider;

 private:
  void SetLabel(engine::Slider* slider, const std::string& text);
};
