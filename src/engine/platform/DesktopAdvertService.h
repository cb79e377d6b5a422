// DesktopAdvertService: the advert service of a desktop build. It initialises and loads after
// short delays and "shows" an advert as a full-screen card for a few seconds of real time (a
// pause does not stop it), then reports the outcome chosen for it: completed (the default),
// skipped, failing to show, no advert to load, or failing to initialise — so every road of the
// advert flow can be played and tested.
//
// The card itself is drawn by whoever sets a card drawer (the UI or renderer), called during
// rendering while the card is up; without one (headless) the card is only timed.
#pragma once

#include <functional>
#include <set>
#include <string>
#include <vector>

#include "engine/platform/AdvertService.h"

namespace engine {

class DesktopAdvertService final : public AdvertService {
 public:
  enum class e_Outcome { Completed, Skipped, ShowFails, NotReady, InitFails };

  struct Options {
    float initSeconds = 0.5f;
    float loadSeconds = 0.25f;
    float cardSeconds = 3.0f;
    e_Outcome outcome = e_Outcome::Completed;
  };

  struct Card {
    std::string placement;
    float secondsShown = 0.0f;
    float durationSeconds = 0.0f;
    bool testMode = false;
  };
  using CardDrawer = std::function<void(const Card&)>;

  DesktopAdvertService() : DesktopAdvertService(Options{}) {}
  explicit DesktopAdvertService(Options options) : m_options(options) {}

  void SetOutcome(e_Outcome outcome) { m_options.outcome = outcome; }
  const Options& GetOptions() const { return m_options; }
  void SetCardDrawer(CardDrawer drawer) { m_drawer = std::move(drawer); }
  // The card on screen now, or nullptr.
  const Card* CurrentCard() const { return m_showing ? &m_card : nullptr; }
  // The player closes the card early: the advert ends as skipped at the next tick.
  void SkipCard();

  const std::string& GameId() const { return m_gameId; }
  bool TestMode() const { return m_testMode; }

  void Initialize(std::string_view gameId, bool testMode, AdvertListener* listener) override;
  bool IsInitialized() const override { return m_initialized; }
  void Load(std::string_view placement, AdvertListener* listener) override;
  void Show(std::string_view placement, AdvertListener* listener) override;
  void Tick() override;
  void Draw() override;
  void Forget(const AdvertListener* listener) override;

 private:
  // What happens at a time: the service's own change of state, then the listener's callback
  // (the listener may be gone by then: nullptr).
  struct Pending {
    double at = 0.0;  // Time::UnscaledTimeAsDouble()
    AdvertListener* listener = nullptr;
    std::function<void(AdvertListener*)> happen;
  };
  void Schedule(float delaySeconds, AdvertListener* listener, std::function<void(AdvertListener*)> happen);
  void EndCard(AdvertCompletion completion);

  Options m_options;
  CardDrawer m_drawer;
  std::string m_gameId;
  bool m_testMode = false;
  bool m_initialized = false;
  std::set<std::string, std::less<>> m_loaded;
  std::vector<Pending> m_pending;
  std::set<const AdvertListener*> m_forgotten;  // during a tick

  bool m_showing = false;
  Card m_card;
  AdvertListener* m_cardListener = nullptr;
  double m_cardStart = 0.0;
  double m_cardEnd = 0.0;
  AdvertCompletion m_cardOutcome = AdvertCompletion::Completed;
};

}  // namespace engine
