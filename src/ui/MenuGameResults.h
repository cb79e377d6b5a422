// MenuGameResults: the screen at the end of a game (screen GameResults) — hits, critical hits,
// waves survived and planes destroyed count up one after another under the final score, then the
// rank reached shows; a new personal best is noted. A touch hurries it; once finished, the next
// touch closes it. The end-game flow waits while it is open.
#pragma once

#include "engine/core/Ref.h"
#include "engine/core/Routine.h"
#include "ui/Menus.h"

namespace engine {
class GameObject;
class Image;
class Text;
}  // namespace engine

class SpinUpNumber;

class MenuGameResults : public Menu {
 public:
  // The screen the scene holds (set at creation); nullptr without one.
  static MenuGameResults* Instance();
  // The results routine has ended.
  static inline bool Finished = false;
  // The player touched the screen before the end: waits are skipped, later count-ups jump.
  static inline bool QuickFinish = false;

  static void Show();
  static void Hide();
  // Bound to the full-screen touch area, which lies over the whole screen, panel included.
  void MenuTouched();

  engine::Ref<SpinUpNumber> m_hitsSpinner;
  engine::Ref<SpinUpNumber> m_critHitsSpinner;
  engine::Ref<SpinUpNumber> m_wavesSurvivedSpinner;
  engine::Ref<SpinUpNumber> m_planesDestroyedSpinner;
  engine::Ref<SpinUpNumber> m_finalScoreSpinner;
  engine::Ref<engine::Text> m_rankText;
  engine::Ref<engine::Image> m_rankInsignia;
  engine::Ref<engine::Text> m_personalBestText;
  engine::Ref<engine::Text> m_personalBestSpacerText;
  // "Tap to continue": shown once finished, so the player knows the screen waits for them.
  engine::Ref<engine::GameObject> m_continueHint;

  engine::RoutineHandle m_formFillCoroutine;

  void Awake() override;
  void Start() override;
  void Update() override;
  void OnDestroy() override;
  static void RegisterType();

 private:
  void ResetForm();
  engine::Routine iDisplayResults();
  engine::Routine iSpin(SpinUpNumber* spinner, int endValue);
  static engine::Routine iWait(float seconds);
  static void ClearStatics();

  static inline engine::Ref<MenuGameResults> instance;
};
