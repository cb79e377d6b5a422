// MenuGyroCalibration: the gyroscope calibration screen (screen GyroCalibration), opened from the
// controls screen. It shows how to hold the device, with a looping animation of a phone being
// levelled, and closes back to the controls screen.
//
// It opens and closes on its own rather than through the screen manager (its picture lives on
// "Canvas_GyroCalibration", switched on and off whole), but it names itself the current screen
// while open so Escape and the pad's back button close it like any other screen.
#pragma once

#include "engine/core/Ref.h"
#include "engine/core/Routine.h"
#include "ui/Menus.h"

namespace engine {
class Animation;
class GameObject;
}  // namespace engine

class MenuGyroCalibration : public Menu {
 public:
  // Hides the controls screen and the cover art, shows the picture and starts its animation.
  static void Show();
  // Hides the picture, brings the cover art back outside a game and opens the controls screen.
  static void Hide();
  // Whether the picture is up.
  static bool IsOpen();
  // The close button.
  void HideMenu();
  // Escape and the pad's back button: close.
  void Back() override;

  void Awake() override;
  void Update() override;
  void OnDestroy() override;
  static void RegisterType();

  static inline engine::Ref<MenuGyroCalibration> instance;
  // "Canvas_GyroCalibration" and the animation of its child "GyroCalibrationMesh".
  static inline engine::Ref<engine::GameObject> m_obj;
  static inline engine::Ref<engine::Animation> m_anim;

 private:
  static void ClearStatics();
  static inline bool s_clearRegistered = false;
  engine::RoutineHandle m_playing;
};
