/*
 * Carries one advert request at a time from the pause of the game to the reward. ShowAd opens it
 * and starts a watch routine; Request loads at once or first waits for the service to initialise,
 * and the listener callbacks then move s_stage from Loading to Showing to Playing. Finish closes
 * the request and hands out the result, while a declined retry is closed in iErrorHandler without
 * going through it. While s_showAdComplete is false a request is open; together with s_stage it
 * decides which callbacks count.
 */
#include "online/Adverts.h"

#include <utility>

#include "combat/Player.h"
#include "engine/core/Application.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Reflection.h"
#include "engine/core/Time.h"
#include "engine/platform/AdvertService.h"
#include "engine/platform/Config.h"
#include "foundation/BuildInfo.h"
#include "foundation/GUIDebug.h"
#include "foundation/GameSettings.h"
#include "foundation/GameState.h"
#include "foundation/SingleInstance.h"
#include "online/WarBonds.h"
#include "ui/MenuBuyBonds.h"
#include "ui/MenuInfoDialog.h"
#include "ui/MenuMain.h"
#include "ui/MenuYesNoDialog.h"
#include "ui/TermCatalog.h"

using engine::AdvertCompletion;

namespace {

constexpr const char* c_ObjectName = "Adverts";

float RealTime() { return engine::Time::RealtimeSinceStartup(); }

engine::AdvertService& Service() { return engine::AdvertService::Instance(); }

}  // namespace

// --- State ----------------------------------------------------------------------------------------

std::string Adverts::GameID() { return engine::Config::Get("AdvertGameId", ""); }

Adverts* Adverts::Instance() {
  // A cached component that is no longer live is passed over and looked up again. The result can
  // be null, so callers test it.
  if (Adverts* cached = instance.Get(); cached && SingleInstance::IsLive(cached)) return cached;
  return SingleInstance::FindOrCreate(instance, c_ObjectName, false);
}

int Adverts::AdsWatched() {
  Adverts* adverts = Instance();
  return adverts ? adverts->m_adsWatched : 0;
}

void Adverts::AdsWatched(int value) {
  if (Adverts* adverts = Instance()) adverts->m_adsWatched = value;
}

Adverts::e_showVideoAds Adverts::ShowAds() {
  GameSettings* settings = GameSettings::Instance();
  // Without settings the answer is Ask, so no preference is assumed.
  return settings ? settings->m_showAds : e_showVideoAds::Ask;
}

void Adverts::ShowAds(e_showVideoAds value) {
  GameSettings* settings = GameSettings::Instance();
  if (!settings) return;
  // The new value stands in memory even if the save below fails; the failure is only logged.
  settings->m_showAds = value;
  if (engine::StorageResult saved = GameSettings::SaveSettings(); !saved)
    engine::Log::Warning("The advert preference was not saved: " + saved.message);
}

float Adverts::TimeSinceLastAdPlayed() {
  // Seconds become minutes with the fraction kept: 90 seconds give 1.5.
  return static_cast<float>(engine::DateTime::UtcNow().SecondsSince(s_timeLastAdPlayed) / 60.0);
}

// --- Operations -----------------------------------------------------------------------------------

void Adverts::Init() {
  // With the network blocked the service is not started from here, so a request waiting for it in
  // iInitAndShowAd can run into the timeout.
  if (GUIDebug::BlockNetwork()) return;
  // The game's id is the deployment's business: the line says which service, never which id.
  engine::Log::Info(std::string("Initialising the rewarded-advert service (test mode: ") +
                    (BuildInfo::Debug() ? "on" : "off") + ")");
  Service().Initialize(GameID(), BuildInfo::Debug(), this);
}

// Goes straight to the player's health: it opens no request and touches neither s_nextReward nor
// the stage.
void Adverts::ShowRewardAd() { Player::AddHealth(); }

void Adverts::ShowAd(e_reward reward) {
  if (!s_showAdComplete) {
    GUIDebug::LogWarning("An advert is already under way: the request is ignored");
    return;
  }
  Adverts* adverts = Instance();
  if (!adverts) return;
  s_nextReward = reward;
  s_showAdComplete = false;
  // The routines of this request carry this number and test it with IsOpen after each wait. A
  // retry keeps the same number, so the watch routine started below covers it too.
  ++s_request;
  s_pausedByAdvert = false;
  // Pauses only a fight that is running. If the player had already paused, s_pausedByAdvert stays
  // false and the end of the advert leaves that pause in place.
  if (GameState::State() == e_GameState::InCombat && !GameState::Paused()) {
    GameState::Pause();
    s_pausedByAdvert = true;
  }
  adverts->StartRoutine(adverts->iWatchRequest(s_request));
  adverts->Request();
}

void Adverts::Request() {
  if (Service().IsInitialized()) {
    // The stage is set before the call, because OnAdLoaded and OnAdFailedToLoad act only in
    // Loading; an answer given from inside Load would otherwise be dropped.
    EnterStage(e_stage::Loading);
    Service().Load(UnitID, this);
  } else {
    EnterStage(e_stage::Initialising);
    StartRoutine(iInitAndShowAd(s_request));
  }
}

// Restarts the clock with each stage, so the limits in iWatchRequest apply per stage and a retry
// gets its full time again.
void Adverts::EnterStage(e_stage stage) {
  s_stage = stage;
  s_stageStart = RealTime();
}

engine::Routine Adverts::iInitAndShowAd(long request) {
  Init();
  const float start = RealTime();
  // Polls the service once a frame, since OnInitializationComplete only logs and wakes nobody.
  // Once the service is ready, Request runs again and this time goes on to load.
  while (IsOpen(request)) {
    if (Service().IsInitialized()) {
      Request();
      co_return;
    }
    const float waited = RealTime() - start;
    if (waited > InitializationTimeout) break;
    GUIDebug::Log("Waiting for adverts to be initialized. {0}", {waited});
    co_await engine::NextFrame();
  }
  if (!IsOpen(request)) co_return;
  engine::Log::Error("Advert service initialisation failed: no answer within 5 seconds");
  // Asking has no limit in iWatchRequest, so the message can stay open as long as the player
  // likes.
  EnterStage(e_stage::Asking);
  co_await MenuInfoDialog::iShowInfo(TermCatalog::Translate("Error/AdServer"));
  // The request may have ended while the dialog was open, for example because this component was
  // destroyed.
  if (!IsOpen(request)) co_return;
  Finish(AdvertCompletion::Unknown);
  if (!GameState::InGame() && GameState::State() != e_GameState::BetweenWaves) MenuMain::Show();
}

// Serves failed loads and failed shows alike. It leaves the request open while it asks, so ShowAd
// keeps refusing new ones until the player has answered.
engine::Routine Adverts::iErrorHandler(long request) {
  engine::Log::Error(std::string("No fill for placement ") + UnitID + ": no advert could be fetched");
  EnterStage(e_stage::Asking);
  co_await MenuYesNoDialog::QueryUser(TermCatalog::Translate("Error/AdServer") + " " +
                                      TermCatalog::Translate("Error/Retry"));
  if (!IsOpen(request)) co_return;
  if (MenuYesNoDialog::Result == Menus::e_DialogResult::Yes) {
    // The same request again: whatever it brings is paid once.
    Request();
    co_return;
  }
  // Copied before the request is closed, because from then on a new ShowAd may overwrite
  // s_nextReward.
  const e_reward reward = s_nextReward;
  s_showAdComplete = true;
  s_stage = e_stage::None;
  if (s_pausedByAdvert) {
    s_pausedByAdvert = false;
    GameState::Unpause();
  }
  // A declined retry brings the bond screen up again with its old back menu, where Finish would
  // only make it interactable.
  if (reward == e_reward::Bonds) MenuBuyBonds::Show(MenuBuyBonds::s_backMenu);
}

// A service that stops answering must not leave the war-bond screen busy for ever.
engine::Routine Adverts::iWatchRequest(long request) {
  while (IsOpen(request)) {
    // Zero means no limit; it stays so for the stages that the switch does not name.
    float limit = 0.0f;
    switch (s_stage) {
      case e_stage::Loading:
        limit = c_LoadTimeoutSeconds;
        break;
      case e_stage::Showing:
        limit = c_ShowStartTimeoutSeconds;
        break;
      case e_stage::Playing:
        limit = c_PlayTimeoutSeconds;
        break;
      default:
        break;  // initialising has its own wait; a question waits for the player
    }
    if (limit > 0.0f && RealTime() - s_stageStart > limit) {
      engine::Log::Warning("The advert service did not answer in time: the advert request ends as failed");
      Finish(AdvertCompletion::Unknown);
      co_return;
    }
    co_await engine::NextFrame();
  }
}

void Adverts::Finish(AdvertCompletion completion) {
  // The first result wins. If the watch has already ended the request, a later call neither pays
  // nor unpauses a second time.
  if (s_showAdComplete) return;
  s_stage = e_stage::None;
  if (s_pausedByAdvert) {
    s_pausedByAdvert = false;
    GameState::Unpause();
  }
  HandleShowAdResultGlobal(completion);
  // Runs after the global handler, which has closed the request by then. Only a Bonds request has
  // a further step here.
  if (s_nextReward == e_reward::Bonds) HandleShowAdResultBonds(completion);
}

void Adverts::HandleShowAdResultGlobal(AdvertCompletion completion) {
  switch (completion) {
    case AdvertCompletion::Skipped:
      GUIDebug::LogWarning("Video ad was skipped.");
      break;
    case AdvertCompletion::Unknown:
      GUIDebug::LogError("Video ad failed to show.");
      break;
    case AdvertCompletion::Completed:
      GUIDebug::Log("Video ad finished.");
      // Reads the cached instance directly rather than through Instance(), so counting never
      // creates an object.
      if (Adverts* adverts = instance.Get()) ++adverts->m_adsWatched;
      s_timeLastAdPlayed = engine::DateTime::UtcNow();
      if (OnAdPlayed.SubscriberCount() > 0) OnAdPlayed.Raise();
      break;
  }
  // Set after OnAdPlayed is raised: while subscribers run inside that call, the request still
  // counts as open and ShowAd turns them away.
  s_showAdComplete = true;
}

void Adverts::HandleShowAdResultBonds(AdvertCompletion completion) {
  GUIDebug::Log("Bond result: {0}", {engine::AdvertCompletionName(completion)});
  // Skipped and Unknown both pay nothing, but the bond screen must become usable again.
  if (completion != AdvertCompletion::Completed) {
    MenuBuyBonds::Interactable(true);
    return;
  }
  GUIDebug::Log("Video ad completed. User rewarded with Bonds.");
  Player::Instance();  // an award made while no Player exists would be dropped
  Player::CoinsEarned(Player::CoinsEarned() + WarBonds::buyBondAmounts[0]);
  MenuBuyBonds::AddCoins();
}

// --- Listener callbacks ---------------------------------------------------------------------------

void Adverts::OnInitializationComplete() { engine::Log::Info("The advert service's initialisation is complete"); }

void Adverts::OnInitializationFailed(engine::AdvertInitError error, const std::string& message) {
  engine::Log::Warning("The advert service failed to initialise: " + std::string(engine::AdvertErrorName(error)) +
                       " - " + message);
}

void Adverts::OnAdLoaded(const std::string& placement) {
  // A load that arrives after a timeout, in another stage or for another placement must not start
  // a show.
  if (s_showAdComplete || s_stage != e_stage::Loading || placement != UnitID) return;
  EnterStage(e_stage::Showing);
  Service().Show(UnitID, this);
}

void Adverts::OnAdFailedToLoad(const std::string& placement, engine::AdvertLoadError error,
                               const std::string& message) {
  engine::Log::Warning("Error loading Ad Unit: " + placement + " - " + std::string(engine::AdvertErrorName(error)) +
                       " - " + message);
  // The warning above is logged even for a late failure, but only a request still loading may put
  // the retry question to the player.
  if (s_showAdComplete || s_stage != e_stage::Loading) return;
  StartRoutine(iErrorHandler(s_request));
}

void Adverts::OnAdShowFailure(const std::string& placement, engine::AdvertShowError error, const std::string& message) {
  engine::Log::Warning("Error showing Ad Unit " + placement + ": " + std::string(engine::AdvertErrorName(error)) +
                       " - " + message);
  if (s_showAdComplete || (s_stage != e_stage::Showing && s_stage != e_stage::Playing)) return;
  StartRoutine(iErrorHandler(s_request));
}

void Adverts::OnAdShowStart(const std::string& /*placement*/) {
  // Replaces the limit for starting with the one for playing, counted from now.
  if (!s_showAdComplete && s_stage == e_stage::Showing) EnterStage(e_stage::Playing);
}

void Adverts::OnAdShowClick(const std::string& /*placement*/) {}

void Adverts::OnAdShowComplete(const std::string& placement, AdvertCompletion completion) {
  // A completion for no open request (a duplicate, or one after a time-out) pays nothing.
  if (s_showAdComplete || (s_stage != e_stage::Showing && s_stage != e_stage::Playing)) {
    GUIDebug::LogWarning("An advert completion for no open request is ignored ({0})", {placement});
    return;
  }
  Finish(completion);
}

// --- Component ------------------------------------------------------------------------------------

void Adverts::Awake() {
  // Registers the clearing function once; ClearStatics lowers the flag so that a later Awake
  // registers again.
  if (!s_clearRegistered) {
    s_clearRegistered = true;
    engine::Application::RegisterStaticClear(&Adverts::ClearStatics);
  }
  // A copy that is not kept stops here and does not initialise the service a second time.
  if (!SingleInstance::KeepFirst(*this, instance)) return;
  Init();
}

void Adverts::OnDestroy() {
  // Destroying a surplus copy must not end a request that belongs to the registered one.
  if (instance == this) {
    instance.Reset();
    // Nobody is left to answer: a request under way ends, so nothing waits on it.
    s_showAdComplete = true;
    s_stage = e_stage::None;
  }
}

void Adverts::ClearStatics() {
  s_clearRegistered = false;
  instance.Reset();
  OnAdPlayed.Clear();
  s_timeLastAdPlayed = engine::DateTime();
  s_nextReward = e_reward::Bonds;
  // True is the idle state; left at false, ShowAd would refuse every request.
  s_showAdComplete = true;
  s_stage = e_stage::None;
  s_pausedByAdvert = false;
}

void Adverts::RegisterType() {
  engine::TypeRegistry::Register<Adverts>("Adverts").Base<engine::Component>().Field("m_adsWatched",
                                                                                     &Adverts::m_adsWatched);
}
