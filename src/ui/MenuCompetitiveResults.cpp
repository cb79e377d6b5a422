/*
 * Runs the results screen of a match. Show writes the counts into the label rows, resets flags and
 * spinners, opens the screen and starts iDisplayResults, which spins up the points one category
 * after another. The static flags Finished and QuickFinish link that routine to MenuTouched: until
 * Finished is set a touch only hurries the counting, afterwards it hides the screen. Hiding runs
 * as a routine on Menus and may lead on to the main menu.
 */
#include "ui/MenuCompetitiveResults.h"

#include <cmath>

#include "combat/Competitive.h"
#include "combat/Scorecard.h"
#include "engine/core/Application.h"
#include "engine/core/GameObject.h"
#include "engine/core/Reflection.h"
#include "engine/core/Resources.h"
#include "engine/core/Transform.h"
#include "engine/i18n/TextFormat.h"
#include "engine/input/Input.h"
#include "engine/ui/Text.h"
#include "foundation/BuildInfo.h"
#include "foundation/GUIDebug.h"
#include "foundation/GameSettings.h"
#include "foundation/GameState.h"
#include "foundation/Music.h"
#include "foundation/SoundManager.h"
#include "ui/CovertArt.h"
#include "ui/HUD.h"
#include "ui/ResultsWait.h"
#include "ui/SpinUpNumber.h"
#include "ui/TermCatalog.h"
#include "ui/TermText.h"

using namespace engine;

namespace {
bool s_clearRegistered = false;
}

MenuCompetitiveResults* MenuCompetitiveResults::Instance() {
  if (!s_clearRegistered) {
    s_clearRegistered = true;
    Application::RegisterStaticClear(&MenuCompetitiveResults::ClearStatics);
  }
  // A search that finds nothing leaves the reference empty, so the next call searches again.
  if (MenuCompetitiveResults* cached = instance.Get()) return cached;
  MenuCompetitiveResults* found = GameObject::FindObjectOfType<MenuCompetitiveResults>(true);
  instance.Reset(found);
  return found;
}

void MenuCompetitiveResults::ClearStatics() {
  instance.Reset();
  Finished = false;
  QuickFinish = false;
}

void MenuCompetitiveResults::Awake() {
  // Instance may have found this screen before its Awake ran; a reference that is already set is
  // kept.
  if (!instance) instance.Reset(this);
}

void MenuCompetitiveResults::Start() { ResetNumbers(); }

// Submit counts only once Finished is set, so pressing it during the counting does not reach
// MenuTouched from here.
void MenuCompetitiveResults::Update() {
  // Return, Submit and pad A close a finished screen whatever has the focus.
  if (Finished && Menus::CurrentMenu == e_Menu::CompetitiveResults && Input::GetButtonDown("Submit")) MenuTouched();
}

void MenuCompetitiveResults::OnDestroy() {
  if (instance == this) instance.Reset();
}

void MenuCompetitiveResults::ResetNumbers() {
  for (const Ref<SpinUpNumber>* spinner :
       {&m_hitsSpinner, &m_critHitsSpinner, &m_killsSpinner, &m_timeBonusSpinner, &m_finalScoreSpinner}) {
    if (*spinner) (*spinner)->Reset();
  }
  if (m_continueHint) m_continueHint->SetActive(false);
}

void MenuCompetitiveResults::UpdateLabel(const std::string& key, const std::string& objName, int value) {
  // For objName "Hits" the path is "Panel_Results/Panel_Labels/Hits", so the names passed by Show
  // must match the objects in the scene, spaces included.
  Transform* row = GetTransform().Find(std::string(c_LabelPath) + objName);
  Text* label = row ? row->GetGameObject().GetComponent<Text>() : nullptr;
  if (!label) {
    GUIDebug::LogWarning("MenuCompetitiveResults.UpdateLabel: no label row {0}", {objName});
    return;
  }
  // The lambda holds copies of key and value, so it can still be run after UpdateLabel has
  // returned.
  TermText::Set(*label, [key, value] {
    return "(" + TextFormat::Format("{0:N0}", {value}) + ") " + TermCatalog::Translate("GameResults/" + key);
  });
}

void MenuCompetitiveResults::Show() {
  MenuCompetitiveResults* menu = Instance();
  if (!menu) {
    GUIDebug::LogWarning("MenuCompetitiveResults.Show: no competitive-results screen in the loaded scenes");
    return;
  }
  HUD::Hide();
  menu->UpdateLabel("TotalHits", "Hits", Scorecard::TotalHits());
  menu->UpdateLabel("TotalCritHits", "Critical Hits", Scorecard::TotalCritHits());
  menu->UpdateLabel("PlanesDestroyed", "Planes Destroyed", Scorecard::TotalKills());
  // This row shows the rounded bonus time, 12.5 becoming 13, while its spinner shows the points
  // that CalculateTimeBonus gives.
  menu->UpdateLabel("TimeBonus", "Time Bonus", static_cast<int>(std::round(Competitive::BonusTime())));
  // An earlier run is stopped before the flags and numbers are reset; if it went on, it could add
  // the bonus again or set Finished in the middle of the new count.
  menu->m_formFillCoroutine.Stop();
  Finished = false;
  QuickFinish = false;
  menu->ResetNumbers();
  Menus::ShowMenu(e_Menu::CompetitiveResults);
  menu->m_formFillCoroutine = menu->StartRoutine(menu->iDisplayResults());
  Resources::Current().UnloadUnusedAssets();
  SoundManager::PlayClip("GameEndStinger");
}

void MenuCompetitiveResults::Hide() {
  // The routine belongs to Menus because its first step closes this screen, and the wait after
  // that must not depend on it.
  if (Menus* menus = Menus::Instance()) menus->StartRoutine(iHide());
}

Routine MenuCompetitiveResults::iHide() {
  Menus::HideAllMenus();
  co_await WaitForSeconds(CovertArt::FadeTime);
  if (GameSettings::GameMode == e_GameMode::Competitive && BuildInfo::DevEnv()) {
    GameState::State(e_GameState::MainMenu);
    Music::Play();
  }
}

void MenuCompetitiveResults::MenuTouched() {
  // A key and the focused touch area can both ask in one frame; the second finds it closed.
  if (Menus::CurrentMenu != e_Menu::CompetitiveResults) return;
  if (Finished) {
    Hide();
    return;
  }
  // The flag stays set until the next Show, so counts that start later see it as well; the trigger
  // is for those already running.
  QuickFinish = true;
  SpinUpNumber::QuickFinishTrigger();
}

Routine MenuCompetitiveResults::iWait(float seconds) { return ResultsWait(seconds, QuickFinish); }

Routine MenuCompetitiveResults::iSpin(SpinUpNumber* spinner, int endValue) {
  // A missing spinner ends the step at once and the sequence goes on with the next category.
  if (spinner) co_await spinner->SpinUp(endValue, QuickFinish);
}

Routine MenuCompetitiveResults::iDisplayResults() {
  co_await iWait(0.5f);
  // One result serves both the spinner and the total: with a score of 5000 and a bonus of 300, the
  // spinner ends at 300 and 5300 is what gets saved.
  const int timeBonus = Competitive::CalculateTimeBonus();
  co_await iSpin(m_timeBonusSpinner.Get(), timeBonus);
  // Into the total before saving, so the best score holds the bonus too.
  Scorecard::TotalScore(Scorecard::TotalScore() + timeBonus);
  Scorecard::SaveScore();

  // Spinners show points, labels show counts: 40 hits at 10 points each would spin to 400 beside a
  // label reading (40).
  co_await iSpin(m_hitsSpinner.Get(), Scorecard::TotalHits() * GameSettings::PointsPerHit());
  co_await iSpin(m_critHitsSpinner.Get(), Scorecard::TotalCritHits() * GameSettings::PointsPerCritHit());
  co_await iSpin(m_killsSpinner.Get(), Scorecard::TotalKills() * Competitive::PointsPerKill());
  co_await iWait(1.0f);
  if (m_continueHint) m_continueHint->SetActive(true);
  // Set last, so MenuTouched cannot close the screen before the score is saved and all counts have
  // run.
  Finished = true;
  co_await NextFrame();
}

void MenuCompetitiveResults::RegisterType() {
  TypeRegistry::Register<MenuCompetitiveResults>("MenuCompetitiveResults")
      .Base<Menu>()
      .Field("m_hitsSpinner", &MenuCompetitiveResults::m_hitsSpinner)
      .Field("m_critHitsSpinner", &MenuCompetitiveResults::m_critHitsSpinner)
      .Field("m_killsSpinner", &MenuCompetitiveResults::m_killsSpinner)
      .Field("m_timeBonusSpinner", &MenuCompetitiveResults::m_timeBonusSpinner)
      .Field("m_finalScoreSpinner", &MenuCompetitiveResults::m_finalScoreSpinner)
      .Field("m_continueHint", &MenuCompetitiveResults::m_continueHint)
      .Method("MenuTouched", &MenuCompetitiveResults::MenuTouched);
}
