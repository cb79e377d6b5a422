// MenuCompetitiveResults: the results of a competitive or blitz match (screen
// CompetitiveResults). It adds the time bonus to the score before the best score is saved, then
// counts up the points per category. A touch makes every running count jump to its end; once
// finished, the next touch closes it.
#pragma once

#include <string>
#include <string_view>

#include "engine/core/Ref.h"
#include "engine/core/Routine.h"
#include "ui/Menus.h"

namespace engine {
class GameObject;
}

class SpinUpNumber;

class MenuCompetitiveResults : public Menu {
 public:
  // The label rows live under this path below the screen, one per category.
  static constexpr std::string_view c_LabelPath = "Panel_Results/Panel_Labels/";

  // The screen the scene holds (set at creation); nullptr without one.
  static MenuCompetitiveResults* Instance();
  static inline bool Finished = false;
  static inline bool QuickFinish = false;

  static void Show();
  // Closes every screen and, after the cover-art fade, goes back to the menu in the development
  // environment (a tournament build leaves that to the tournament platform).
  static void Hide();
  // Bound to the full-screen touch area, which lies over the whole screen, panel included.
  void MenuTouched();
  // The row objName becomes "(value) " and the translation of "GameResults/" + key.
  void UpdateLabel(const std::string& key, const std::string& objName, int value);

  engine::Ref<SpinUpNumber> m_hitsSpinner;
  engine::Ref<SpinUpNumber> m_critHitsSpinner;
  engine::Ref<SpinUpNumber> m_killsSpinner;
  engine::Ref<SpinUpNumber> m_timeBonusSpinner;
  engine::Ref<SpinUpNumber> m_finalScoreSpinner;
  // "Tap to continue": shown once finished, so the player knows the screen waits for them.
  engine::Ref<engine::GameObject> m_continueHint;

  engine::RoutineHandle m_formFillCoroutine;

  void Awake() override;
  void Start() override;
  void Update() override;
  void OnDestroy() override;
  static void RegisterType();

 private:
  void ResetNumbers();
  engine::Routine iDisplayResults();
  engine::Routine iSpin(SpinUpNumber* spinner, int endValue);
  static engine::Routine iWait(float seconds);
  static engine::Routine iHide();
  static void ClearStatics();

  static inline engine::Ref<MenuCompetitiveResults> instance;
};
