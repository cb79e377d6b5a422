/*
 * Runs the end-of-game screen as one routine steered by two static flags. Show clears the form and
 * starts iDisplayResults, which saves the score, counts the totals up in turn, reveals the rank
 * and then sets Finished. Touches and the Submit button both go through MenuTouched: before
 * Finished a touch only sets QuickFinish, which is handed to each wait and count-up; after it,
 * either one hides the screen.
 */
#include "ui/MenuGameResults.h"

#include <vector>

#include "combat/EnemyPlaneMgr.h"
#include "combat/Player.h"
#include "combat/Ranks.h"
#include "combat/Scorecard.h"
#include "engine/core/Application.h"
#include "engine/core/GameObject.h"
#include "engine/core/Reflection.h"
#include "engine/input/Input.h"
#include "engine/math/Color.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "foundation/GUIDebug.h"
#include "foundation/SoundManager.h"
#include "ui/MenuWaveResults.h"
#include "ui/ResultsWait.h"
#include "ui/SpinUpNumber.h"
#include "ui/TermCatalog.h"
#include "ui/TermText.h"

using namespace engine;

namespace {
bool s_clearRegistered = false;
}

MenuGameResults* MenuGameResults::Instance() {
  if (!s_clearRegistered) {
    s_clearRegistered = true;
    Application::RegisterStaticClear(&MenuGameResults::ClearStatics);
  }
  // The cached screen answers first; a search runs only when there is none, and its result is
  // cached. Without a screen to find, every call searches again.
  if (MenuGameResults* cached = instance.Get()) return cached;
  MenuGameResults* found = GameObject::FindObjectOfType<MenuGameResults>(true);
  instance.Reset(found);
  return found;
}

void MenuGameResults::ClearStatics() {
  instance.Reset();
  Finished = false;
  QuickFinish = false;
}

void MenuGameResults::Awake() {
  // The first screen to get here stays the instance. OnDestroy clears the reference only for that
  // one, so destroying a second copy leaves it in place.
  if (!instance) instance.Reset(this);
}

void MenuGameResults::Start() { ResetForm(); }

void MenuGameResults::Update() {
  // Return, Submit and pad A close a finished screen whatever has the focus.
  if (Finished && Menus::CurrentMenu == e_Menu::GameResults && Input::GetButtonDown("Submit")) MenuTouched();
}

void MenuGameResults::OnDestroy() {
  if (instance == this) instance.Reset();
}

void MenuGameResults::ResetForm() {
  for (const Ref<SpinUpNumber>* spinner :
       {&m_hitsSpinner, &m_critHitsSpinner, &m_wavesSurvivedSpinner, &m_planesDestroyedSpinner, &m_finalScoreSpinner}) {
    if (*spinner) (*spinner)->Reset();
  }
  if (m_rankText) m_rankText->SetText(" ");
  if (m_rankInsignia) {
    m_rankInsignia->SetSprite(nullptr);
    // Alpha 0 keeps the image invisible while it has no sprite; iDisplayResults turns it opaque
    // white again along with the insignia.
    m_rankInsignia->SetColor(Color(1.0f, 1.0f, 1.0f, 0.0f));
  }
  if (m_personalBestText) m_personalBestText->SetText("");
  if (m_personalBestSpacerText) m_personalBestSpacerText->SetText("");
  if (m_continueHint) m_continueHint->SetActive(false);
  Finished = false;
  QuickFinish = false;
}

void MenuGameResults::Show() {
  MenuGameResults* menu = Instance();
  if (!menu) {
    GUIDebug::LogWarning("MenuGameResults.Show: no game-results screen in the loaded scenes");
    return;
  }
  // After a lost campaign the wave results open this screen and the end-game flow asks again
  // once they close: starting over would count everything twice and lose the personal best.
  if (Menus::CurrentMenu == e_Menu::GameResults) return;
  // Stopped before the form is reset: an earlier routine still running would go on filling in
  // numbers and could set Finished during the new run.
  menu->m_formFillCoroutine.Stop();
  Finished = false;
  QuickFinish = false;
  menu->ResetForm();
  Menus::ShowMenu(e_Menu::GameResults);
  menu->m_formFillCoroutine = menu->StartRoutine(menu->iDisplayResults());
  SoundManager::PlayClip("GameEndStinger");
}

void MenuGameResults::Hide() { Menus::HideMenu(e_Menu::GameResults); }

void MenuGameResults::MenuTouched() {
  // A key and the focused touch area can both ask in one frame; the second finds it closed.
  if (Menus::CurrentMenu != e_Menu::GameResults) return;
  if (Finished) {
    Hide();
  } else {
    // The routine is not cut short. It still goes through its remaining steps, so the score is
    // saved and the rank filled in before a later touch can close the screen.
    QuickFinish = true;
  }
}

Routine MenuGameResults::iWait(float seconds) { return ResultsWait(seconds, QuickFinish); }

Routine MenuGameResults::iSpin(SpinUpNumber* spinner, int endValue) {
  // A missing spinner ends this at once, and the results go on with the next number.
  if (spinner) co_await spinner->SpinUp(endValue, QuickFinish);
}

Routine MenuGameResults::iDisplayResults() {
  // The final score is set outright instead of counted up, so it stands there from the start while
  // the other numbers climb.
  if (m_finalScoreSpinner) m_finalScoreSpinner->Value(Scorecard::TotalScore());
  co_await iWait(0.5f);

  // The result of saving decides whether the personal-best line appears. Without a wave-results
  // screen the line still shows and only its flare is left out.
  if (Scorecard::SaveScore()) {
    TermText::Set(m_personalBestText, [] { return TermCatalog::Translate("GameResults/PersonalBest"); });
    if (m_personalBestSpacerText) m_personalBestSpacerText->SetText(" ");
    if (MenuWaveResults* waveResults = MenuWaveResults::Instance(); waveResults && m_personalBestText) {
      waveResults->LensFlare(&m_personalBestText->GetGameObject());
    }
  }

  co_await iSpin(m_hitsSpinner.Get(), Scorecard::TotalHits());
  co_await iSpin(m_critHitsSpinner.Get(), Scorecard::TotalCritHits());
  // The wave number as the game left it: the wave results' Continue has already moved it past
  // the wave the game ended in, so a game lost in wave 5 counts 5.
  co_await iSpin(m_wavesSurvivedSpinner.Get(), EnemyPlaneMgr::WaveNumber() - 1);
  co_await iSpin(m_planesDestroyedSpinner.Get(), Scorecard::TotalKills());
  co_await iWait(1.0f);

  const int rankIdx = Player::Rank().Index;
  MenuWaveResults* flares = MenuWaveResults::Instance();
  if (m_rankText) {
    const std::vector<Ranks::Rank>& ranks = Ranks::AllRanks();
    // An index outside the list falls back on the name the player's rank carries itself: with 10
    // ranks, 0 to 9 read the list, while -1 and 10 do not.
    const bool known = rankIdx >= 0 && rankIdx < static_cast<int>(ranks.size());
    m_rankText->SetText(known ? ranks[static_cast<std::size_t>(rankIdx)].Name : Player::Rank().Name);
    m_rankText->GetGameObject().SetActive(true);
    if (flares) flares->LensFlare(&m_rankText->GetGameObject());
  }
  // Rank 0 shows its name but no insignia, so the image stays transparent as ResetForm left it.
  if (rankIdx > 0 && m_rankInsignia) {
    m_rankInsignia->SetSprite(Ranks::GetInsignia(rankIdx));
    m_rankInsignia->SetNativeSize();
    m_rankInsignia->SetColor(Color::White());
    if (flares) flares->LensFlare(&m_rankInsignia->GetGameObject());
  }
  if (m_continueHint) m_continueHint->SetActive(true);
  // Set in the same step as the hint, with no wait in between: once the hint is up, the next touch
  // closes the screen instead of hurrying it.
  Finished = true;
  co_await NextFrame();
}

void MenuGameResults::RegisterType() {
  TypeRegistry::Register<MenuGameResults>("MenuGameResults")
      .Base<Menu>()
      .Field("m_hitsSpinner", &MenuGameResults::m_hitsSpinner)
      .Field("m_critHitsSpinner", &MenuGameResults::m_critHitsSpinner)
      .Field("m_wavesSurvivedSpinner", &MenuGameResults::m_wavesSurvivedSpinner)
      .Field("m_planesDestroyedSpinner", &MenuGameResults::m_planesDestroyedSpinner)
      .Field("m_finalScoreSpinner", &MenuGameResults::m_finalScoreSpinner)
      .Field("m_rankText", &MenuGameResults::m_rankText)
      .Field("m_rankInsignia", &MenuGameResults::m_rankInsignia)
      .Field("m_personalBestText", &MenuGameResults::m_personalBestText)
      .Field("m_personalBestSpacerText", &MenuGameResults::m_personalBestSpacerText)
      .Field("m_continueHint", &MenuGameResults::m_continueHint)
      .Method("MenuTouched", &MenuGameResults::MenuTouched);
}
