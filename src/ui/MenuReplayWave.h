// MenuReplayWave: the list of waves to replay (screen ReplayWave), opened from the pause menu of
// a campaign game. One row (ReplayWaveButton) per wave from the saved one down to wave 1, each
// naming the wave's aircraft and their number; choosing a row abandons the wave in progress and
// goes on from the chosen wave, through the pre-wave shop once the wave is late enough.
//
// Contents: ReplayWaveButton (row) · MenuReplayWave.
#pragma once

#include "engine/core/Ref.h"
#include "engine/core/Template.h"
#include "engine/math/Color.h"
#include "ui/Menus.h"

namespace engine {
class Text;
class Transform;
}  // namespace engine

// One wave of the list.
class ReplayWaveButton : public engine::Component {
 public:
  // The row for wave w: "<b>w:</b> name class (x count)", green for a bonus wave.
  void Prep(int w);
  // Bound to the row: abort the wave in progress, then play from m_waveNum.
  void ButtonPressed();

  void Awake() override;
  static void RegisterType();

  int m_waveNum = 0;
  engine::Ref<engine::Text> m_text;  // child "text_Title"

  static constexpr engine::Color c_BonusColor{0.2f, 0.52f, 0.16f, 1.0f};
};

class MenuReplayWave : public Menu {
 public:
  // The most rows the list builds. Far beyond any campaign played; a damaged save claiming
  // billions of waves still builds no more than this (from this wave down).
  static constexpr int c_MaxRows = 250;

  // Opens the list; fromResults: reached from the results rather than the pause menu.
  static void Show(bool fromResults);
  static void Hide();
  // The screen the scene holds (set at creation); nullptr without one.
  static MenuReplayWave* Instance();
  // The highest wave the list offers: the saved next wave, at least 1 and at most c_MaxRows.
  static int HighestWave();

  // Rebuilds the rows from the saved wave down to 1.
  void Init() override;
  // Back to the pause menu.
  void Back() override;

  void Awake() override;
  void OnDestroy() override;
  static void RegisterType();

  engine::TemplateRef m_waveButtonPrefab;                          // scene: a row
  static inline engine::Ref<engine::Transform> m_waveButtonsRoot;  // "ReplayWaveButtonsRoot"

 private:
  static inline engine::Ref<MenuReplayWave> s_instance;
  static inline bool s_fromResults = false;
};
