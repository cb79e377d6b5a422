// MenuControls: the controls screen (screen Controls), opened from the settings screen. It edits
// the input settings of GameSettings — input mode, aiming sensitivity, what the mouse button does,
// the invert switches and where the fire and power-up buttons sit — and stores each change at once.
// Only the controls that mean something in the current input mode are shown.
//
// Contents: opening · filling · handlers bound in the template · layout rules · component.
#pragma once

#include <string>
#include <vector>

#include "engine/core/Ref.h"
#include "engine/core/Routine.h"
#include "engine/math/Vector2.h"
#include "input/InputMode.h"
#include "ui/HUD.h"
#include "ui/Menus.h"

namespace engine {
class GameObject;
class Slider;
}  // namespace engine

class MenuControls : public Menu {
 public:
  using e_FireButtons = HUD::e_FireButtons;
  using e_PowerupButtonPosition = HUD::e_PowerupButtonPosition;

  // --- Opening ----------------------------------------------------------------------------------
  // Fills the controls from the settings and opens the screen.
  static void Show();
  static void Hide();
  // The screen's component, set when it is made; nullptr without the screen.
  static MenuControls* Instance();

  // --- Filling ----------------------------------------------------------------------------------
  // What shows in the current mode, the slider's range and value, the input-mode list, then
  // SetButtonText.
  void Init() override;
  void LanguageChanged() override { Init(); }
  // The values of the controls: the slider (its change handler runs, storing the same value),
  // the mouse-button caption, the invert switches and both layout lists.
  static void SetButtonText();
  // The number under the slider: "0.00", ten times the value in touch mode (0.15 reads "1.50").
  void SetSensitivityText(float value);
  static std::string SensitivityText(float value, e_inputMode mode);

  // --- Handlers bound in the template (each stores the settings at once) ------------------------
  void SetSensitivity(float value);
  void SetMouseButton();
  void InvertHor();
  void InvertVer();
  void SelectInputMode(int idx);
  void SetFireButtons(int idx);
  void SetPowerupButtonLoc(int idx);
  void GyroCalibration();
  // In gyroscope mode on a device without a gyroscope, asks whether to aim by touch instead
  // first; then back to the screen this one was opened from. Escape comes here too: leaving
  // without the question would strand the player with nothing to aim with.
  void Back() override;

  // --- Layout rules -----------------------------------------------------------------------------
  // The fire layouts offered: Both only with the power-ups at the bottom, Left, Right, and None
  // only in gyroscope mode (touch always needs a button to fire with).
  static std::vector<e_FireButtons> FireLocOptions(e_inputMode mode, e_PowerupButtonPosition powerups);
  // The power-up places offered: Bottom, then Left and Right where there are no fire buttons to
  // dodge (mouse, blaster), else Side (the side the fire button leaves free).
  static std::vector<e_PowerupButtonPosition> PupLocOptions(e_inputMode mode);
  // A fire button and the power-up column never share a side: choosing one moves the other.
  static void ChooseFireButtons(e_FireButtons chosen, e_FireButtons& fire, e_PowerupButtonPosition& powerups);
  static void ChoosePowerupPosition(e_PowerupButtonPosition chosen, e_FireButtons& fire,
                                    e_PowerupButtonPosition& powerups);
  // Where the stored power-up place shows in `options`: Left or Right as Side when Side is
  // offered, anything else not offered as the first entry.
  static int PupLocIndex(const std::vector<e_PowerupButtonPosition>& options, e_PowerupButtonPosition stored);
  static std::string ModeName(e_inputMode mode);

  // --- Component --------------------------------------------------------------------------------
  void Awake() override;
  void OnDestroy() override;
  static void RegisterType();

  // Found by name below the screen at creation.
  engine::Ref<engine::GameObject> m_sensitivitySlider;    // "sld_Sensitivity"; its "Value" shows the number
  engine::Ref<engine::GameObject> m_gyroCalibrateButton;  // "btn_GyroCalibration"
  engine::Ref<engine::GameObject> m_fireButtonsDDL;       // "ddl_fireButtons"
  engine::Ref<engine::GameObject> m_invertHorButton;      // "chk_invertHor"
  engine::Ref<engine::GameObject> m_invertVerButton;      // "chk_invertVer"
  // Slider ranges: touch sensitivity is degrees per pixel of drag, the others a multiplier.
  engine::Vector2 m_touchSensitivityRange{0.01f, 0.5f};
  engine::Vector2 m_mouseSensitivityRange{0.25f, 4.0f};
  // What the two layout lists offer now, in list order.
  std::vector<e_FireButtons> m_fireLocOptions;
  std::vector<e_PowerupButtonPosition> m_pupLocOptions;

 private:
  static void ClearStatics();
  engine::Slider* SensitivitySlider() const;
  engine::GameObject* Find(const char* name) const;
  void FillLayoutLists();
  engine::Routine iWaitForPermissions();
  engine::Routine iInputModeWarning();
  static engine::Routine iSamsungWarning();

  static inline engine::Ref<MenuControls> s_instance;
  static inline bool s_clearRegistered = false;
};
