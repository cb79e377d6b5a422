#include "ui/MenuWaveResults.h"

#include <algorithm>
#include <cmath>
#include <memory>
#include <string>
#include <utility>

#include "combat/Campaign.h"
#include "combat/EnemyPlane.h"
#include "combat/EnemyPlaneMgr.h"
#include "combat/Player.h"
#include "combat/Ranks.h"
#include "combat/Scorecard.h"
#include "combat/Wave.h"
#include "engine/anim/Animation.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Application.h"
#include "engine/core/GameObject.h"
#include "engine/core/Random.h"
#include "engine/core/Reflection.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/math/Color.h"
#include "engine/math/Quaternion.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/GridLayoutGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "foundation/AirplaneSpec.h"
#include "foundation/BuildInfo.h"
#include "foundation/Extensions.h"
#include "foundation/GUIDebug.h"
#include "scenery/LensFlare.h"
#include "foundation/GameSettings.h"
#include "foundation/GameState.h"
#include "foundation/SaveGame.h"
#include "foundation/SoundManager.h"
#include "foundation/World.h"
#include "ui/HUD.h"
#include "ui/MenuGameResults.h"
#include "ui/MenuPreWave.h"
#include "ui/PowerupIntro.h"
#include "ui/ResultsWait.h"
#include "ui/SpinUpNumber.h"
#include "ui/TermCatalog.h"
#include "ui/TermText.h"

using namespace engine;

namespace {

// Keeps ClearStatics from being registered again on later calls of Instance.
bool s_clearRegistered = false;

void SetLabel(const Ref<Text>& label, const std::string& text) {
  if (label) label->SetText(text);
}
// For labels built from terms: they follow a language change while the screen stays up.
void SetTermLabel(const Ref<Text>& label, TermText::Builder build) { TermText::Set(label, std::move(build)); }
void SetVisible(const Ref<GameObject>& obj, bool visible) {
  if (obj) obj->SetActive(visible);
}
std::string T(std::string_view key) { return TermCatalog::Translate(key); }

}  // namespace

// --- Statics ------------------------------------------------------------------------------------

MenuWaveResults* MenuWaveResults::Instance() {
  // Registration happens on the first call of Instance, not in Awake, because the statics can be
  // in use before this screen has ever been switched on.
  if (!s_clearRegistered) {
    s_clearRegistered = true;
    Application::RegisterStaticClear(&MenuWaveResults::ClearStatics);
  }
  if (MenuWaveResults* cached = instance.Get()) return cached;
  // Looked up on each show when nothing is cached: the screen may sit switched off in the scene.
  MenuWaveResults* found = GameObject::FindObjectOfType<MenuWaveResults>(true);
  instance.Reset(found);
  return found;
}

// Resets only what is static. The routine handles and the earned total belong to the screen
// object.
void MenuWaveResults::ClearStatics() {
  instance.Reset();
  Finished = false;
  QuickFinish = false;
}

void MenuWaveResults::Awake() {
  // Instance may have cached a screen before its Awake ran; a cached screen that still exists is
  // kept.
  if (!instance) instance.Reset(this);
}

void MenuWaveResults::OnDestroy() {
  // Only the cached screen clears the reference, so destroying a second one leaves the first in
  // use.
  if (instance == this) instance.Reset();
}

// --- Rules of the screen --------------------------------------------------------------------------

float MenuWaveResults::KillMarkerCellSize(int planeCount) {
  // Fuller waves get smaller markers: up to 21 planes 60, from 22 to 40 planes 40, from 41 planes
  // 30.
  if (planeCount > 40) return 30.0f;
  if (planeCount < 22) return 60.0f;
  return 40.0f;
}

// The tighter gap goes with the middle cell size only, so these limits must match those in
// KillMarkerCellSize. Cell plus gap gives 70 for 10 planes, 48 for 30 planes and 40 for 50 planes.
float MenuWaveResults::KillMarkerSpacing(int planeCount) { return planeCount >= 22 && planeCount <= 40 ? 8.0f : 10.0f; }

// The two formulas meet at 50 kills, where 0.1 s each makes 5 s. With 100 kills the interval is
// 0.05 s, again 5 s in all.
float MenuWaveResults::KillMarkerInterval(int kills) { return kills > 50 ? 5.0f / static_cast<float>(kills) : 0.1f; }

int MenuWaveResults::AccuracyBonus(int hits, int critHits, int kills) {
  // Also guards the division below.
  if (hits <= 0) return 0;
  // Example with a factor of 2: 40 hits, 10 of them critical, and 5 kills give 0.25 * 10 = 2.5.
  // std::round makes that 3, but it is an exact half, so the correction gives 2 * round(1.25) = 2.
  // A value of 3.5 becomes 4.
  const double value = static_cast<double>(critHits) / static_cast<double>(hits) *
                       (static_cast<double>(Campaign::accuracyBonus) * static_cast<double>(kills));
  double rounded = std::round(value);
  // Halves go to the even neighbour (std::round takes them away from zero).
  if (std::abs(value - std::trunc(value)) == 0.5) rounded = 2.0 * std::round(value / 2.0);
  return static_cast<int>(rounded);
}

// Counts afresh from wave 1 on each call, so no counter has to be kept or saved. If waves 4 and 8
// were the special ones, wave 9 would give 2; a wave number below 1 gives 0.
int MenuWaveResults::SpecialWavesSoFar(int waveNum) {
  int count = 0;
  for (int w = 1; w <= waveNum; ++w) count += Wave::IncludeSpecial(w) ? 1 : 0;
  return count;
}

// --- Showing and hiding -------------------------------------------------------------------------

void MenuWaveResults::Show() {
  MenuWaveResults* menu = Instance();
  if (!menu) {
    GUIDebug::LogWarning("MenuWaveResults.Show: no wave-results screen in the loaded scenes");
    return;
  }
  // Shown again (the state machine re-enters BetweenWaves): the earlier sequence must not go on
  // counting into the new one.
  menu->m_spinUpCoroutine.Stop();
  menu->m_formFillCoroutine.Stop();
  Finished = false;
  QuickFinish = false;
  menu->ResetSpinners();
  menu->RemoveKillMarkers();
  if (menu->m_rankInsignia) menu->m_rankInsignia->SetColor(Color(1.0f, 1.0f, 1.0f, 0.0f));

  const bool campaign = GameSettings::CampaignMode();
  const bool shieldsLeft = Player::Health() > 0;
  menu->m_totalEarnedCoins = 0;
  SetLabel(menu->m_coinsEarnedText, "");
  SetVisible(menu->m_coinsPanel, campaign);

  const int waveNum = EnemyPlaneMgr::WaveNumber();
  if (shieldsLeft && waveNum > Player::LastCompletedWave()) Player::LastCompletedWave(waveNum);

  if (campaign) SetLabel(menu->m_coinsText, std::to_string(Player::Coins()));
  // "Continue campaign" is a campaign's caption only; other modes go on to the next wave, or
  // after a loss to the game results. Every mode sets it, so no caption outlives its game.
  SetTermLabel(menu->m_continueButtonText, [campaign, shieldsLeft] {
    if (campaign) return shieldsLeft ? T("Difficulty/Continue") : T("Common/Exit");
    return shieldsLeft ? T("WaveResults/NextWave") : T("GameSelect/Continue");
  });

  SetVisible(menu->m_continueButton, false);
  SetVisible(menu->m_retryButton, false);
  SetVisible(menu->m_continueHint, false);
  SetVisible(menu->m_coinBonusCrits, false);
  SetVisible(menu->m_coinBonusWipe, false);
  SetVisible(menu->m_coinBonusUFO, false);

  Menus::ShowMenu(e_Menu::WaveResults);
  menu->m_formFillCoroutine = menu->StartRoutine(menu->iDisplayResults());
  SoundManager::PlayClip("WaveEndStinger");
}

void MenuWaveResults::Hide() {
  MenuWaveResults* menu = Instance();
  if (!menu) return;
  // Finished and QuickFinish keep their values after hiding; the next Show resets them.
  menu->m_spinUpCoroutine.Stop();
  menu->m_formFillCoroutine.Stop();
  Menus::HideMenu(e_Menu::WaveResults);
}

void MenuWaveResults::ResetSpinners() {
  for (const Ref<SpinUpNumber>* spinner : {&m_hitsSpinner, &m_critHitsSpinner, &m_waveBonusSpinner,
                                           &m_waveWipeBonusSpinner, &m_UFOBonusSpinner, &m_waveTotalSpinner}) {
    if (*spinner) (*spinner)->Reset();
  }
}

void MenuWaveResults::RemoveKillMarkers() {
  // Destroys everything under the layout, so nothing but markers should be placed there.
  if (m_killMarkerLayout) Extensions::DestroyChildren(m_killMarkerLayout->GetGameObject());
}

// --- Bonds, flares, insignia ----------------------------------------------------------------------

void MenuWaveResults::AwardBonds(int count) {
  // Two figures change together: the total earned on this screen, shown with a plus sign, and the
  // player's balance, read back after the payment. Three kills at 2 bonds and then an accuracy
  // bonus of 4 show +2, +4, +6 and +10.
  Player::CoinsEarned(Player::CoinsEarned() + count);
  m_totalEarnedCoins += count;
  SetLabel(m_coinsEarnedText, "+" + std::to_string(m_totalEarnedCoins));
  SetLabel(m_coinsText, std::to_string(Player::Coins()));
}

void MenuWaveResults::LensFlare(GameObject* obj) {
  if (!obj) return;
  Transform* flare = Extensions::FindRecursive(obj->GetTransform(), "LensFlare");
  // The flare plays itself, in real time and on past this screen's closing.
  if (auto* lensFlare = flare ? flare->GetGameObject().GetComponent<::LensFlare>() : nullptr) lensFlare->Play();
}

void MenuWaveResults::SetRankInsignia(int rankIdx) {
  if (!m_rankInsignia) return;
  m_rankInsignia->SetSprite(Ranks::GetInsignia(rankIdx));
  m_rankInsignia->SetNativeSize();
  // Undoes the transparency set in Show, but only above rank 0.
  if (rankIdx > 0) m_rankInsignia->SetColor(Color::White());
}

void MenuWaveResults::SetRankLine(const std::string& captionKey, int rankIdx) {
  SetTermLabel(m_rankText, [captionKey, rankIdx] {
    return T(captionKey) + ": " + T("WaveResults/Rank" + std::to_string(rankIdx));
  });
}

// --- The results routine ------------------------------------------------------------------------

Routine MenuWaveResults::iWait(float seconds) { return ResultsWait(seconds, QuickFinish); }

Routine MenuWaveResults::iSpin(SpinUpNumber* spinner, int endValue) {
  // Without a spinner the step ends at once and the sequence continues. Otherwise the count-up is
  // stored in m_spinUpCoroutine before it is awaited, so that Show or Hide can stop it midway.
  if (!spinner) co_return;
  m_spinUpCoroutine = StartRoutine(spinner->SpinUp(endValue, QuickFinish));
  co_await m_spinUpCoroutine;
}

Routine MenuWaveResults::iDisplayResults() {
  const std::shared_ptr<Wave> wave = EnemyPlaneMgr::CurrentWave();
  const int waveNum = EnemyPlaneMgr::WaveNumber();
  const bool won = Player::Health() > 0;
  const bool campaign = GameSettings::CampaignMode();

  // 1. The title.
  const bool bonus = wave && wave->Bonus();
  SetTermLabel(m_waveCompleteText, [bonus, waveNum, won] {
    return T(bonus ? "HUD/BonusWave" : "HUD/Wave") + " " + std::to_string(waveNum) + " " +
           T(won ? "HUD/Complete" : "WaveResults/Ended");
  });
  if (!wave && BuildInfo::Debug()) {
    GUIDebug::Log("MenuWaveResults.iDisplayResults: EnemyPlaneMgr.CurrentWave == null. WaveNumber: {0}", {waveNum});
  }

  // 2. The best score, while the game still runs.
  if (GameState::State() != e_GameState::GameOver) Scorecard::SaveScore();

  // 3. The rank line.
  SetVisible(m_rankFieldPromoText, false);
  const int rankIdx = Player::Rank().Index;
  SetRankLine("WaveResults/Rank", rankIdx);
  SetRankInsignia(rankIdx);

  // 4. Captions and the make-up of the wave.
  const int hits = Scorecard::LevelHits();
  const int critHits = Scorecard::LevelCritHits();
  const int kills = Scorecard::LevelKills();
  const int specialKills = Scorecard::LevelSpecialKills();
  const int pointsPerHit = GameSettings::PointsPerHit();
  SetTermLabel(m_hitsLabelText, [pointsPerHit, hits] {
    return T("WaveResults/Hits") + (pointsPerHit > 1 ? " (" + std::to_string(hits) + "):" : ":");
  });
  SetTermLabel(m_critHitsLabelText,
               [critHits] { return T("WaveResults/CritHits") + " (" + std::to_string(critHits) + "):"; });
  const int planeCount = wave ? wave->PlaneCount() : 0;
  std::string planeName;
  if (EnemyPlane* type = wave ? wave->PlaneType() : nullptr; type && type->HasSpec()) {
    planeName = type->Spec().Name;
  } else if (EnemyPlane* info = Wave::GetPlaneInfo(waveNum); info && info->HasSpec()) {
    planeName = info->Spec().Name;  // nothing was launched: the type the wave number gives
  }
  SetLabel(m_waveMakeupText, planeName + ": ");
  SetLabel(m_planeCountText, "0 / " + std::to_string(planeCount));

  // 5. The special-target line shows only for a wave that has one.
  const bool specialShown = wave && Wave::IncludeSpecial(waveNum);
  if (m_UFOLabelText) m_UFOLabelText->GetGameObject().SetActive(specialShown);
  if (m_UFOBonusSpinner) m_UFOBonusSpinner->GetGameObject().SetActive(specialShown);

  co_await iWait(1.0f);

  // 7. The kill markers, all placed before the points count.
  m_spinUpCoroutine = StartRoutine(iPlaceKillMarkers(waveNum, planeCount));
  co_await m_spinUpCoroutine;
  co_await iWait(0.5f);

  // 9. Hits and critical hits (already in the score: their numbers only show them).
  co_await iSpin(m_hitsSpinner.Get(), hits * pointsPerHit);
  co_await iSpin(m_critHitsSpinner.Get(), critHits * GameSettings::PointsPerCritHit());

  // 10. The campaign accuracy bonds.
  if (campaign) {
    const int accuracy = AccuracyBonus(hits, critHits, kills);
    if (accuracy > 0) {
      SetVisible(m_coinBonusCrits, true);
      SetLabel(m_coinBonusCritsText, std::to_string(accuracy));
      AwardBonds(accuracy);
      LensFlare(m_coinBonusCrits.Get());
    }
  }

  // 11. The wave and wipe bonuses, for a won wave only.
  if (won) {
    co_await iSpin(m_waveBonusSpinner.Get(), GameSettings::WaveBonus * waveNum);
    // A wave without planes (none was made) is not a wipe.
    if (planeCount > 0 && kills >= planeCount) {
      co_await iSpin(m_waveWipeBonusSpinner.Get(), GameSettings::WaveWipeBonus * waveNum);
      if (campaign) {
        SetVisible(m_coinBonusWipe, true);
        SetLabel(m_coinBonusWipeText, std::to_string(Campaign::bondsWaveWipeBonus));
        AwardBonds(Campaign::bondsWaveWipeBonus);
        LensFlare(m_coinBonusWipe.Get());
      }
    }
  }

  // 12. Special targets: worth more the more special-target waves the game has had.
  if (specialShown && specialKills > 0) {
    co_await iSpin(m_UFOBonusSpinner.Get(),
                   SpecialWavesSoFar(waveNum) * GameSettings::SpecialTargetValue * specialKills);
    if (campaign) {
      const int bonds = Campaign::coinsPerSpecial * specialKills;
      SetVisible(m_coinBonusUFO, true);
      SetLabel(m_coinBonusUFOText, std::to_string(bonds));
      AwardBonds(bonds);
      LensFlare(m_coinBonusUFO.Get());
    }
  }

  // 13. Promotion.
  co_await iPromotion(waveNum, won);

  // 14. The game in progress: kept after a won wave; a lost arcade game is over for good, a
  // lost campaign game may be retried.
  if (won) {
    SaveGame::Save();
  } else if (GameSettings::GameMode == e_GameMode::Arcade) {
    SaveGame::Delete();
  }

  co_await iWait(0.5f);

  SetVisible(m_continueButton, true);
  if (campaign && !won) SetVisible(m_retryButton, true);
  // With Retry beside Continue a stray touch must not choose for the player.
  SetVisible(m_continueHint, !(campaign && !won));
  FocusContinue();
  Finished = true;
}

void MenuWaveResults::FocusContinue() {
  // Until now the only control was the hurry backdrop, so that is where the keyboard and pad
  // started; left there, Return would only hurry a finished screen and never move on.
  EventSystem* events = EventSystem::Current();
  GameObject* button = m_continueButton.Get();
  if (!events || !button) return;
  events->SetFirstSelectedGameObject(button);
  events->SetSelectedGameObject(button);
}

Routine MenuWaveResults::iPlaceKillMarkers(int waveNum, int planeCount) {
  const int kills = Scorecard::LevelKills();
  // The pace follows the kills, while the grid size below follows the planes in the wave, so the
  // grid does not change as markers arrive.
  const float interval = KillMarkerInterval(kills);
  if (m_killMarkerLayout) {
    const float cell = KillMarkerCellSize(planeCount), spacing = KillMarkerSpacing(planeCount);
    m_killMarkerLayout->SetCellSize(Vector2(cell, cell));
    m_killMarkerLayout->SetSpacing(Vector2(spacing, spacing));
  }

  // The plane type the wave number gives sets the bonds per kill and the markers' nation.
  int bondsPerKill = 0;
  // The German marker also serves any nation without a case below and a wave whose plane type is
  // unknown. In the latter case the kills pay 0 bonds.
  const TemplateRef* marker = &m_killMarkerGerman;
  if (EnemyPlane* info = Wave::GetPlaneInfo(waveNum); info && info->HasSpec()) {
    bondsPerKill = info->Spec().BondsPerKill;
    switch (info->Spec().Nation) {
      case EnemyPlane::e_nation::Italy:
        marker = &m_killMarkerItaly;
        break;
      case EnemyPlane::e_nation::Japan:
        marker = &m_killMarkerJapan;
        break;
      default:
        break;
    }
  }

  // Each marker has its own moment from the first one on, so the pace holds at any frame rate
  // (several markers may land in one long frame).
  const double start = Time::TimeAsDouble();
  for (int k = 1; k <= kills; ++k) {
    // The first marker appears at once; at 0.1 s the fourth is due 0.3 s after the start. Due
    // times are counted from the start and not from the previous marker, so late frames do not add
    // up. After a quick finish the remaining markers are placed without waiting.
    if (k > 1 && !QuickFinish) {
      const double due = start + static_cast<double>(k - 1) * static_cast<double>(interval);
      co_await WaitUntil([due] { return QuickFinish || Time::Reached(due); });
    }
    // A missing layout or template costs only the picture: the count and the bonds below still go
    // on. Each copy is tilted by up to 2 degrees either way.
    if (m_killMarkerLayout && *marker) {
      GameObject* copy = Instantiate(**marker, &m_killMarkerLayout->GetTransform());
      if (copy) copy->GetTransform().SetLocalEulerAngles(Vector3(0.0f, 0.0f, Random::Range(-2.0f, 2.0f)));
    }
    SetLabel(m_planeCountText, std::to_string(k) + "/" + std::to_string(planeCount));
    // Paid kill by kill, so the shown total climbs with the markers. A quick finish skips the
    // waits and the sound but not the payment.
    AwardBonds(bondsPerKill);
    if (!QuickFinish) SoundManager::PlayClip("GunFire");
  }
  // The last marker's interval passes too, as every other one does.
  if (kills > 0 && !QuickFinish) {
    // With 10 kills at 0.1 s the last marker lands at 0.9 s and this wait ends at 1.0 s.
    const double end = start + static_cast<double>(kills) * static_cast<double>(interval);
    co_await WaitUntil([end] { return QuickFinish || Time::Reached(end); });
  }
}

Routine MenuWaveResults::iPromotion(int waveNum, bool won) {
  // A lost wave never promotes, even if its number is one that brings a new rank.
  if (!won || !Ranks::PromotionAtWave(waveNum)) co_return;
  co_await iWait(1.0f);

  SetVisible(m_rankFieldPromoText, true);
  // The old rank is hidden before the new one is written, so the line reappears already changed,
  // together with its flare.
  if (m_rankText) m_rankText->GetGameObject().SetActive(false);
  LensFlare(m_rankFieldPromoText.Get());
  if (!QuickFinish) SoundManager::PlayClip("RankUp");

  // The new rank is stored first and its index read back, so text and insignia show what the
  // player now holds.
  Player::Rank(Ranks::RankAtWave(waveNum));
  const int rankIdx = Player::Rank().Index;
  SetRankLine("WaveResults/NewRank", rankIdx);
  if (m_rankText) {
    m_rankText->GetGameObject().SetActive(true);
    LensFlare(&m_rankText->GetGameObject());
  }
  SetRankInsignia(rankIdx);
  if (m_rankInsignia) LensFlare(&m_rankInsignia->GetGameObject());
  co_await NextFrame();
}

// --- Buttons ------------------------------------------------------------------------------------

void MenuWaveResults::Button_QuickFinish() { QuickFinish = true; }

void MenuWaveResults::Button_Touched() {
  if (Menus::CurrentMenu != e_Menu::WaveResults) return;
  if (!Finished) {
    QuickFinish = true;
    return;
  }
  if (m_retryButton && m_retryButton->ActiveSelf()) return;
  Button_Continue();
}

void MenuWaveResults::Button_Continue() {
  if (!Finished) {
    QuickFinish = true;
    return;
  }
  const int waveNum = EnemyPlaneMgr::WaveNumber();
  const int next = waveNum + 1;
  const bool campaign = GameSettings::CampaignMode();
  const bool shieldsLeft = Player::Health() > 0;
  const bool preWave = campaign && GameSettings::AddPowerupEvery() + 1 < next;

  if (shieldsLeft && waveNum > 0 && Wave::AwardPowerup(next)) {
    Hide();
    PowerupIntro::Show(Wave::GetPowerupUnlock(next), preWave);
    EnemyPlaneMgr::WaveNumber(next);
    World::LoadNext();
  } else {
    // After a loss too: the game results show the wave number less one as waves survived, and
    // the best score and the leaderboard store it so, which makes a game lost in wave 5 read 5.
    // The next world loads nothing in GameOver.
    EnemyPlaneMgr::WaveNumber(next);
    World::LoadNext();
    if (!campaign) {
      Hide();
    } else if (!shieldsLeft) {
      Hide();
      MenuGameResults::Show();
    } else if (preWave) {
      MenuPreWave::Show(false);
    } else {
      Hide();
      HUD::Show();
    }
  }
  ResetSpinners();
  RemoveKillMarkers();
}

void MenuWaveResults::Button_Retry() {
  // From GameOver, so the state machine opens nothing for BetweenWaves.
  GameState::State(e_GameState::BetweenWaves);
  // Full health is restored before the wave is flown again. The wave number needs no change, since
  // a loss never raised it.
  Player::Health(GameSettings::PlayerHP);
  // The same threshold as in Button_Continue, but with the current wave number, because that is
  // the wave to be flown again.
  if (GameSettings::AddPowerupEvery() + 1 < EnemyPlaneMgr::WaveNumber()) {
    MenuPreWave::Show(true);
  } else {
    Hide();
    // Only the direct way back sets this state here; with the pre-wave screen it is still
    // BetweenWaves when this method ends.
    GameState::State(e_GameState::GameContinuing);
  }
}

void MenuWaveResults::RegisterType() {
  TypeRegistry::Register<MenuWaveResults>("MenuWaveResults")
      .Base<Menu>()
      .Field("m_waveCompleteText", &MenuWaveResults::m_waveCompleteText)
      .Field("m_waveMakeupText", &MenuWaveResults::m_waveMakeupText)
      .Field("m_planeCountText", &MenuWaveResults::m_planeCountText)
      .Field("m_hitsLabelText", &MenuWaveResults::m_hitsLabelText)
      .Field("m_critHitsLabelText", &MenuWaveResults::m_critHitsLabelText)
      .Field("m_UFOLabelText", &MenuWaveResults::m_UFOLabelText)
      .Field("m_hitsSpinner", &MenuWaveResults::m_hitsSpinner)
      .Field("m_critHitsSpinner", &MenuWaveResults::m_critHitsSpinner)
      .Field("m_waveBonusSpinner", &MenuWaveResults::m_waveBonusSpinner)
      .Field("m_waveWipeBonusSpinner", &MenuWaveResults::m_waveWipeBonusSpinner)
      .Field("m_UFOBonusSpinner", &MenuWaveResults::m_UFOBonusSpinner)
      .Field("m_waveTotalSpinner", &MenuWaveResults::m_waveTotalSpinner)
      .Field("m_killMarkerLayout", &MenuWaveResults::m_killMarkerLayout)
      .Field("m_killMarkerGerman", &MenuWaveResults::m_killMarkerGerman)
      .Field("m_killMarkerJapan", &MenuWaveResults::m_killMarkerJapan)
      .Field("m_killMarkerItaly", &MenuWaveResults::m_killMarkerItaly)
      .Field("m_rankFieldPromoText", &MenuWaveResults::m_rankFieldPromoText)
      .Field("m_rankText", &MenuWaveResults::m_rankText)
      .Field("m_rankInsignia", &MenuWaveResults::m_rankInsignia)
      .Field("m_coinsPanel", &MenuWaveResults::m_coinsPanel)
      .Field("m_coinsText", &MenuWaveResults::m_coinsText)
      .Field("m_coinsEarnedText", &MenuWaveResults::m_coinsEarnedText)
      .Field("m_retryButton", &MenuWaveResults::m_retryButton)
      .Field("m_continueButton", &MenuWaveResults::m_continueButton)
      .Field("m_continueButtonText", &MenuWaveResults::m_continueButtonText)
      .Field("m_continueHint", &MenuWaveResults::m_continueHint)
      .Field("m_coinBonusCrits", &MenuWaveResults::m_coinBonusCrits)
      .Field("m_coinBonusWipe", &MenuWaveResults::m_coinBonusWipe)
      .Field("m_coinBonusUFO", &MenuWaveResults::m_coinBonusUFO)
      .Field("m_coinBonusCritsText", &MenuWaveResults::m_coinBonusCritsText)
      .Field("m_coinBonusWipeText", &MenuWaveResults::m_coinBonusWipeText)
      .Field("m_coinBonusUFOText", &MenuWaveResults::m_coinBonusUFOText)
      .Method("Button_QuickFinish", &MenuWaveResults::Button_QuickFinish)
      .Method("Button_Touched", &MenuWaveResults::Button_Touched)
      .Method("Button_Continue", &MenuWaveResults::Button_Continue)
      .Method("Button_Retry", &MenuWaveResults::Button_Retry);
}
