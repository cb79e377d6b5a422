// Adverts: rewarded video adverts through the platform's advert service, and their rewards. The
// only advert offered is the war-bond screen's: a fully watched one pays 30 war bonds. The
// between-wave shield is granted without any advert (ShowRewardAd). The component is the
// service's listener; it counts the adverts completed in the game in progress and raises
// OnAdPlayed after each one.
//
// One request at a time, and it pays at most once: a second completion callback, a ShowAd while
// a request is open, or a callback for a request that has ended pays nothing. Loading, the start
// of showing and the advert itself each have a time-out in real time, after which the request
// ends as failed (the war-bond screen is usable again) and its late callbacks are ignored.
//
// Contents: enumerations · constants · state · operations · listener callbacks · component.
#pragma once

#include <string>

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Ref.h"
#include "engine/core/Routine.h"
#include "engine/platform/AdvertListener.h"
#include "engine/platform/DateTime.h"

class Adverts : public engine::Component, public engine::AdvertListener {
 public:
  // --- Enumerations ---------------------------------------------------------------------------
  // What an advert pays. Only Bonds is ever shown.
  enum class e_reward { Shield = 0, Bonds = 1, Practice = 2 };
  // Whether the player wants rewarded adverts offered: yes, no, or ask each time. Kept and
  // saved; no flow consults it.
  enum class e_showVideoAds { Yes = 0, No = 1, Ask = 2 };

  // --- Constants ------------------------------------------------------------------------------
  // The game's id at the advert service (the setting AdvertGameId); never logged.
  static std::string GameID();
  static constexpr const char* UnitID = "rewardedVideo";
  // Seconds of real time to wait for the service's initialisation (also while paused).
  static constexpr float InitializationTimeout = 5.0f;
  static constexpr float Timeout = 5.0f;
  // Seconds of real time for an advert to load, to start showing once asked, and to run.
  static constexpr float c_LoadTimeoutSeconds = 15.0f;
  static constexpr float c_ShowStartTimeoutSeconds = 10.0f;
  static constexpr float c_PlayTimeoutSeconds = 120.0f;

  // --- State ----------------------------------------------------------------------------------
  // Raised after every completed advert.
  static inline engine::Event<> OnAdPlayed;
  // False while a request is under way; true once it has ended in any way.
  static bool ShowAdComplete() { return s_showAdComplete; }
  static e_reward NextReward() { return s_nextReward; }

  // The cached instance; else the Adverts in the scene; else a new object "Adverts" (kept across
  // scene loads), which initialises the service.
  static Adverts* Instance();
  // Rewarded adverts completed in the game in progress (saved with the game, reset at its start).
  static int AdsWatched();
  static void AdsWatched(int value);
  // The stored preference (GameSettings "ShowAds"); setting it saves the settings.
  static e_showVideoAds ShowAds();
  static void ShowAds(e_showVideoAds value);
  // Minutes since the last advert of this run completed.
  static float TimeSinceLastAdPlayed();

  // --- Operations -----------------------------------------------------------------------------
  // Initialises the service with the game's id (test mode in debug builds), unless the debug
  // flag BlockNetwork is on.
  void Init();
  // The between-wave shield: one shield at once; no advert is shown.
  static void ShowRewardAd();
  // Starts showing one advert for `reward`. Ignored (logged) while another request is open.
  static void ShowAd(e_reward reward);

  // --- Listener callbacks ---------------------------------------------------------------------
  void OnInitializationComplete() override;
  void OnInitializationFailed(engine::AdvertInitError error, const std::string& message) override;
  void OnAdLoaded(const std::string& placement) override;
  void OnAdFailedToLoad(const std::string& placement, engine::AdvertLoadError error,
                        const std::string& message) override;
  void OnAdShowFailure(const std::string& placement, engine::AdvertShowError error,
                       const std::string& message) override;
  void OnAdShowStart(const std::string& placement) override;
  void OnAdShowClick(const std::string& placement) override;
  void OnAdShowComplete(const std::string& placement, engine::AdvertCompletion completion) override;

  // --- Component ------------------------------------------------------------------------------
  void Awake() override;
  void OnDestroy() override;
  static void RegisterType();

  int m_adsWatched = 0;

 private:
  // Where the open request stands; its time-outs run from the start of the stage.
  enum class e_stage { None, Initialising, Loading, Showing, Playing, Asking };

  // Asks the service for the advert of the open request (load, or initialise and wait).
  void Request();
  void EnterStage(e_stage stage);
  // Ends the open request with a completion, paying and counting as it says; once per request.
  void Finish(engine::AdvertCompletion completion);
  static void HandleShowAdResultGlobal(engine::AdvertCompletion completion);
  static void HandleShowAdResultBonds(engine::AdvertCompletion completion);
  engine::Routine iInitAndShowAd(long request);
  engine::Routine iErrorHandler(long request);
  engine::Routine iWatchRequest(long request);
  bool IsOpen(long request) const { return !s_showAdComplete && request == s_request; }
  static void ClearStatics();

  static inline engine::Ref<Adverts> instance;
  static inline engine::DateTime s_timeLastAdPlayed;
  static inline e_reward s_nextReward = e_reward::Bonds;
  static inline bool s_showAdComplete = true;
  static inline long s_request = 0;
  static inline e_stage s_stage = e_stage::None;
  static inline float s_stageStart = 0.0f;
  // Whether the open request paused the game, so that only that pause is undone.
  static inline bool s_pausedByAdvert = false;
  static inline bool s_clearRegistered = false;
};
