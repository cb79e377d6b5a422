/*
 * Holds the one installed advert service and implements the desktop version, which plays a timed
 * card instead of a real advert. Initialize, Load and Show never call a listener directly: they
 * queue a callback with a due time, and Tick runs what is due. A placement has to be initialised
 * for, then loaded, then shown, and a call out of order is answered with a queued failure. Forget
 * removes a dying listener from everything that could still call it, yet the queued events
 * themselves stay, since some of them also change the service's state.
 */
#include "engine/platform/AdvertService.h"

#include <algorithm>

#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/platform/DesktopAdvertService.h"

namespace engine {
namespace {

// Never destroyed: listeners may be destroyed during program exit and still reach it.
std::unique_ptr<AdvertService>& Installed() {
  // Only the pointer to this slot is static, so no destructor runs at exit, while the service
  // inside can still be replaced.
  static auto* service = new std::unique_ptr<AdvertService>(std::make_unique<DesktopAdvertService>());
  return *service;
}

// Unscaled time, so slowing or pausing the game's clock does not hold back callbacks or the card.
double Now() { return Time::UnscaledTimeAsDouble(); }

}  // namespace

std::string_view AdvertErrorName(AdvertInitError error) {
  switch (error) {
    case AdvertInitError::Unknown:
      return "UNKNOWN";
    case AdvertInitError::InternalError:
      return "INTERNAL_ERROR";
    case AdvertInitError::InvalidArgument:
      return "INVALID_ARGUMENT";
    case AdvertInitError::AdBlockerDetected:
      return "AD_BLOCKER_DETECTED";
  }
  // Reached only by a value outside the enum, such as one cast from an integer; the other name
  // functions end the same way.
  return "UNKNOWN";
}

std::string_view AdvertErrorName(AdvertLoadError error) {
  switch (error) {
    case AdvertLoadError::Unknown:
      return "UNKNOWN";
    case AdvertLoadError::Initialize:
      return "INITIALIZE_FAILED";
    case AdvertLoadError::Internal:
      return "INTERNAL_ERROR";
    case AdvertLoadError::InvalidArgument:
      return "INVALID_ARGUMENT";
    case AdvertLoadError::NoFill:
      return "NO_FILL";
    case AdvertLoadError::Timeout:
      return "TIMEOUT";
  }
  return "UNKNOWN";
}

std::string_view AdvertErrorName(AdvertShowError error) {
  switch (error) {
    case AdvertShowError::NotInitialized:
      return "NOT_INITIALIZED";
    case AdvertShowError::NotReady:
      return "NOT_READY";
    case AdvertShowError::VideoPlayerError:
      return "VIDEO_PLAYER_ERROR";
    case AdvertShowError::InvalidArgument:
      return "INVALID_ARGUMENT";
    case AdvertShowError::NoConnection:
      return "NO_CONNECTION";
    case AdvertShowError::AlreadyShowing:
      return "ALREADY_SHOWING";
    case AdvertShowError::InternalError:
      return "INTERNAL_ERROR";
    case AdvertShowError::Unknown:
      return "UNKNOWN";
  }
  return "UNKNOWN";
}

std::string_view AdvertCompletionName(AdvertCompletion completion) {
  switch (completion) {
    case AdvertCompletion::Skipped:
      return "SKIPPED";
    case AdvertCompletion::Completed:
      return "COMPLETED";
    case AdvertCompletion::Unknown:
      return "UNKNOWN";
  }
  return "UNKNOWN";
}

AdvertListener::~AdvertListener() {
  if (auto& service = Installed()) service->Forget(this);
}

// The slot starts filled and SetInstance never stores null, so there is a service to dereference.
AdvertService& AdvertService::Instance() { return *Installed(); }

void AdvertService::SetInstance(std::unique_ptr<AdvertService> service) {
  // The previous service is destroyed here, so a reference obtained earlier from Instance() must
  // not be kept across this call.
  Installed() = service ? std::move(service) : std::make_unique<DesktopAdvertService>();
}

bool AdvertService::HasInstance() { return static_cast<bool>(Installed()); }

// --- The desktop stand-in -------------------------------------------------------------------

void DesktopAdvertService::Schedule(float delaySeconds, AdvertListener* listener,
                                    std::function<void(AdvertListener*)> happen) {
  // Even a delay of 0 waits for a Tick, so callers can finish their own work before the listener
  // is called.
  m_pending.push_back({Now() + delaySeconds, listener, std::move(happen)});
}

void DesktopAdvertService::Initialize(std::string_view gameId, bool testMode, AdvertListener* listener) {
  m_gameId = std::string(gameId);
  m_testMode = testMode;
  if (m_initialized) {
    // A repeated initialisation still gets its completion callback, without the start-up delay.
    Schedule(0.0f, listener, [](AdvertListener* l) {
      if (l) l->OnInitializationComplete();
    });
    return;
  }
  if (m_options.outcome == e_Outcome::InitFails) {
    Schedule(m_options.initSeconds, listener, [](AdvertListener* l) {
      if (l) l->OnInitializationFailed(AdvertInitError::InternalError, "the desktop advert service was told to fail");
    });
    return;
  }
  Schedule(m_options.initSeconds, listener, [this](AdvertListener* l) {
    // Set only when the delay has passed, so a Load made before then fails; it is set even if the
    // listener has gone meanwhile.
    m_initialized = true;
    if (l) l->OnInitializationComplete();
  });
}

void DesktopAdvertService::Load(std::string_view placement, AdvertListener* listener) {
  // The callback runs after the caller's string_view may have expired, so it carries its own copy
  // of the name.
  const std::string name(placement);
  if (!m_initialized) {
    Schedule(0.0f, listener, [name](AdvertListener* l) {
      if (l) l->OnAdFailedToLoad(name, AdvertLoadError::Initialize, "the advert service is not initialised");
    });
    return;
  }
  if (m_options.outcome == e_Outcome::NotReady) {
    Schedule(m_options.loadSeconds, listener, [name](AdvertListener* l) {
      if (l) l->OnAdFailedToLoad(name, AdvertLoadError::NoFill, "no advert is available");
    });
    return;
  }
  Schedule(m_options.loadSeconds, listener, [this, name](AdvertListener* l) {
    // The placement becomes showable at this moment, not when Load is called; a Show in between is
    // answered with NotReady.
    m_loaded.insert(name);
    if (l) l->OnAdLoaded(name);
  });
}

void DesktopAdvertService::Show(std::string_view placement, AdvertListener* listener) {
  const std::string name(placement);
  auto fail = [&](AdvertShowError error, std::string message) {
    Schedule(0.0f, listener, [name, error, message](AdvertListener* l) {
      if (l) l->OnAdShowFailure(name, error, message);
    });
  };
  // The order of these checks decides which error is reported. Both earlier refusals leave a
  // loaded placement loaded, so it can be shown later.
  if (!m_initialized) return fail(AdvertShowError::NotInitialized, "the advert service is not initialised");
  if (m_showing) return fail(AdvertShowError::AlreadyShowing, "an advert is already showing");
  if (!m_loaded.contains(name)) return fail(AdvertShowError::NotReady, "the placement is not loaded");
  // One load pays for one show, and a show that fails to play uses it up too.
  m_loaded.erase(name);
  if (m_options.outcome == e_Outcome::ShowFails)
    return fail(AdvertShowError::VideoPlayerError, "the advert could not be played");

  // Set at once rather than at the start callback, so a second Show in the same frame is refused.
  m_showing = true;
  m_card = Card{name, 0.0f, m_options.cardSeconds, m_testMode};
  m_cardListener = listener;
  m_cardStart = Now();
  // A skipping player closes the card half way.
  const bool skips = m_options.outcome == e_Outcome::Skipped;
  // With cardSeconds 6 a skipping player's card ends after 3 seconds, though the card itself still
  // carries the full 6.
  m_cardEnd = m_cardStart + (skips ? m_options.cardSeconds * 0.5 : m_options.cardSeconds);
  m_cardOutcome = skips ? AdvertCompletion::Skipped : AdvertCompletion::Completed;
  Log::Infof("Showing a desktop advert card for '{}'", name);
  // Queued ahead of the completion that EndCard adds later, and Tick keeps queue order, so the
  // start is heard first even for a card of zero length.
  Schedule(0.0f, listener, [name](AdvertListener* l) {
    if (l) l->OnAdShowStart(name);
  });
}

void DesktopAdvertService::SkipCard() {
  if (!m_showing) return;
  m_cardOutcome = AdvertCompletion::Skipped;
  // Only moves the deadline; the next Tick ends the card and queues the completion.
  m_cardEnd = Now();
}

void DesktopAdvertService::EndCard(AdvertCompletion completion) {
  // Cleared before the completion callback runs, so a listener may show the next advert from
  // inside it.
  m_showing = false;
  AdvertListener* listener = m_cardListener;
  // From here the queued event carries the listener, and Forget can clear it there.
  m_cardListener = nullptr;
  const std::string name = m_card.placement;
  Schedule(0.0f, listener, [name, completion](AdvertListener* l) {
    if (l) l->OnAdShowComplete(name, completion);
  });
}

void DesktopAdvertService::Tick() {
  const double now = Now();
  if (m_showing) {
    m_card.secondsShown = static_cast<float>(now - m_cardStart);
    // The slack accepts a deadline missed by a tiny margin, which would otherwise cost another
    // frame.
    if (now + Time::c_DeadlineSlack >= m_cardEnd) EndCard(m_cardOutcome);
  }
  // Take what is due first: callbacks may schedule more, which waits for the next tick.
  std::vector<Pending> due;
  for (auto it = m_pending.begin(); it != m_pending.end();) {
    if (it->at <= now + Time::c_DeadlineSlack) {
      due.push_back(std::move(*it));
      it = m_pending.erase(it);
    } else {
      ++it;
    }
  }
  // Old entries must go before the callbacks run: a new listener may have been created at a
  // forgotten one's address and would be silenced.
  m_forgotten.clear();
  for (Pending& event : due) {
    // A listener destroyed by an earlier callback of this tick is not called.
    event.happen(m_forgotten.contains(event.listener) ? nullptr : event.listener);
  }
  m_forgotten.clear();
}

void DesktopAdvertService::Draw() {
  if (m_showing && m_drawer) m_drawer(m_card);
}

void DesktopAdvertService::Forget(const AdvertListener* listener) {
  for (Pending& event : m_pending) {
    // The event keeps its place with a null listener, so a pending load still marks its placement
    // as loaded.
    if (event.listener == listener) event.listener = nullptr;
  }
  // Events that Tick has already taken out of the queue are beyond the loop above; this set covers
  // them.
  m_forgotten.insert(listener);
  if (m_cardListener == listener) m_cardListener = nullptr;
}

}  // namespace engine
