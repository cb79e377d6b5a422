// MenuSettings: the settings screen (screen Settings) — volume, music, tips, aim assist, graphics
// quality, the debug overlay (debug builds), deleting the saved games (from the main menu only)
// and the way to the controls screen. Each change is stored the moment it is made.
//
// The controls it fills are found by name under the screen: "Volume" (a direct child, with the
// label "Value"), "chk_music", "chk_tips", "ddl_aimAssist", "ddl_quality", "btn_ShowDebug" and
// "btn_DeleteSaves" (direct children).
#pragma once

#include <string>

#include "engine/core/Routine.h"
#include "engine/math/Vector2.h"
#include "ui/Menus.h"

class MenuSettings : public Menu {
 public:
  // Opens the settings screen (from the main menu, the pause menu, or after the delete question).
  static void Show();
  static void Hide();
  // Each time the screen opens: which buttons show, the drop-downs' options, every control's value.
  void Init() override;
  void LanguageChanged() override { Init(); }
  // Back to where the player came from: the pause menu during a game, else the main menu. (The
  // controls screen opens from here, so "the previous screen" would bounce between the two.)
  void Back() override;

  // Every control from the stored settings. Only the volume slider tells its handler, so the
  // volume is stored again.
  static void SetButtonText();
  // The label under "Volume": the volume as a whole percentage, cut (0.759 reads "75").
  static void SetVolumeText();
  // A 0..1 fraction as the whole percentage it shows, cut toward zero. A float stored from 0.53
  // is 0.52999997; it still reads "53".
  static std::string PercentText(float fraction);

  // Handlers, bound in data.
  void SetVolume(float newVolume);
  void ToggleMusic();
  void ToggleTips();
  void SetAimAssist(int idx);
  void SetQuality(int quality);
  void ToggleShowDebug();
  void DeleteSaves();
  void ChangeControls();
  static void RegisterType();

  // The delete question; Yes deletes the saved campaign, then the saved arcade game. Either
  // answer opens Settings again.
  static engine::Routine iDeleteSaves();

 private:
  // Shows the delete and debug buttons as asked, with their row of the sheet; one alone spans it.
  void ArrangeFooter(bool showDelete, bool showDebug);

  bool m_footerKnown = false;
  engine::Vector2 m_deletePos, m_deleteSize, m_debugPos, m_debugSize;
};
