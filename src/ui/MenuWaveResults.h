// MenuWaveResults: the screen after a wave (screen WaveResults). It counts up the wave's points
// line by line, places a kill marker per plane shot down, pays war bonds, announces a promotion,
// saves or deletes the game in progress, then offers Continue (and Retry after a lost campaign
// wave).
//
// The results routine runs on the screen and sets Finished at its end; a touch or Continue
// before then only sets QuickFinish, which skips the remaining waits and sounds and makes every
// count-up started afterwards jump to its end.
//
// Contents: statics · operations · buttons · scene references · component.
#pragma once

#include <string>

#include "engine/core/Ref.h"
#include "engine/core/Routine.h"
#include "engine/core/Template.h"
#include "ui/Menus.h"

namespace engine {
class GameObject;
class GridLayoutGroup;
class Image;
class Text;
}  // namespace engine

class SpinUpNumber;

class MenuWaveResults : public Menu {
 public:
  // --- Statics --------------------------------------------------------------------------------
  // The screen the scene holds (set at creation); nullptr without one.
  static MenuWaveResults* Instance();
  // The sequence is done and the buttons show.
  static inline bool Finished = false;
  // The player asked to hurry.
  static inline bool QuickFinish = false;

  // --- Operations -----------------------------------------------------------------------------
  // Opens the wave-results screen for the current wave.
  static void Show();
  // Stops the count-ups and the results routine and hides the screen.
  static void Hide();
  // Pays war bonds earned on this screen (stored at once) and shows them.
  void AwardBonds(int count);
  // Plays the animation of the child named "LensFlare" of `obj`, if it has one, in real time.
  void LensFlare(engine::GameObject* obj);
  // The insignia of a rank at its natural size; above rank 0 it turns opaque white.
  void SetRankInsignia(int rankIdx);

  // Kill-marker grid for a wave of `planeCount` planes: square cell size and spacing, pixels.
  static float KillMarkerCellSize(int planeCount);
  static float KillMarkerSpacing(int planeCount);
  // Seconds between two kill markers: 0.1, or less above 50 kills so placing takes at most 5 s.
  static float KillMarkerInterval(int kills);
  // The campaign accuracy bonds: critical share of the hits × 2 × kills, to the nearest whole
  // number with halves to the even one; 0 without hits.
  static int AccuracyBonus(int hits, int critHits, int kills);
  // Waves 1..waveNum that include a special target.
  static int SpecialWavesSoFar(int waveNum);

  // --- Buttons --------------------------------------------------------------------------------
  void Button_QuickFinish();
  // Bound to the backdrop and the panel, so a touch anywhere off the buttons counts: it hurries
  // the count and, once finished with Continue the only way on, continues.
  void Button_Touched();
  void Button_Continue();
  void Button_Retry();

  // --- Scene references -----------------------------------------------------------------------
  engine::Ref<engine::Text> m_waveCompleteText;
  engine::Ref<engine::Text> m_waveMakeupText;
  engine::Ref<engine::Text> m_planeCountText;
  engine::Ref<engine::Text> m_hitsLabelText;
  engine::Ref<engine::Text> m_critHitsLabelText;
  engine::Ref<engine::Text> m_UFOLabelText;
  engine::Ref<SpinUpNumber> m_hitsSpinner;
  engine::Ref<SpinUpNumber> m_critHitsSpinner;
  engine::Ref<SpinUpNumber> m_waveBonusSpinner;
  engine::Ref<SpinUpNumber> m_waveWipeBonusSpinner;
  engine::Ref<SpinUpNumber> m_UFOBonusSpinner;
  engine::Ref<SpinUpNumber> m_waveTotalSpinner;
  engine::Ref<engine::GridLayoutGroup> m_killMarkerLayout;
  engine::TemplateRef m_killMarkerGerman;
  engine::TemplateRef m_killMarkerJapan;
  engine::TemplateRef m_killMarkerItaly;
  engine::Ref<engine::GameObject> m_rankFieldPromoText;
  engine::Ref<engine::Text> m_rankText;
  engine::Ref<engine::Image> m_rankInsignia;
  engine::Ref<engine::GameObject> m_coinsPanel;
  engine::Ref<engine::Text> m_coinsText;
  engine::Ref<engine::Text> m_coinsEarnedText;
  engine::Ref<engine::GameObject> m_retryButton;
  engine::Ref<engine::GameObject> m_continueButton;
  engine::Ref<engine::Text> m_continueButtonText;
  // "Tap to continue", shown once finished when a touch anywhere continues.
  engine::Ref<engine::GameObject> m_continueHint;
  engine::Ref<engine::GameObject> m_coinBonusCrits;
  engine::Ref<engine::GameObject> m_coinBonusWipe;
  engine::Ref<engine::GameObject> m_coinBonusUFO;
  engine::Ref<engine::Text> m_coinBonusCritsText;
  engine::Ref<engine::Text> m_coinBonusWipeText;
  engine::Ref<engine::Text> m_coinBonusUFOText;

  // --- Run time -------------------------------------------------------------------------------
  engine::RoutineHandle m_formFillCoroutine;
  engine::RoutineHandle m_spinUpCoroutine;
  int m_totalEarnedCoins = 0;

  // --- Component ------------------------------------------------------------------------------
  void Awake() override;
  void OnDestroy() override;
  static void RegisterType();

 private:
  engine::Routine iDisplayResults();
  engine::Routine iPlaceKillMarkers(int waveNum, int planeCount);
  engine::Routine iPromotion(int waveNum, bool won);
  // co_await-able: the count-up on this screen, told QuickFinish as it starts.
  engine::Routine iSpin(SpinUpNumber* spinner, int endValue);
  // Waits `seconds` of game time, ending at once when the player hurries.
  static engine::Routine iWait(float seconds);

  void ResetSpinners();
  void RemoveKillMarkers();
  // Gives the keyboard and pad focus to Continue once it shows.
  void FocusContinue();
  void SetRankLine(const std::string& captionKey, int rankIdx);
  static void ClearStatics();

  static inline engine::Ref<MenuWaveResults> instance;
};
