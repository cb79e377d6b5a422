// SpinUpNumber: a number on a results screen that counts up from where it stands with growing
// steps and a rising tick, optionally adding what it counts to the game score and carrying
// other numbers along (a wave total that grows while the lines count). Sits on a text label
// with an audio source (the looping tick).
//
//   co_await m_hitsSpinner->SpinUp(hits * pointsPerHit, QuickFinish);   // on the screen
//   SpinUpNumber::QuickFinishTrigger();                                 // every count jumps
//
// Whatever the pace, a count from 0 ends exactly at its end value, and the score and the
// dependents receive exactly the amount counted, hurried or not.
#pragma once

#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Ref.h"
#include "engine/core/Routine.h"

namespace engine {
class AudioSource;
class Text;
}  // namespace engine

class SpinUpNumber : public engine::Component {
 public:
  using QuickFinishCallback = engine::Event<>;
  // Raised to hurry every number's current count to its end.
  static inline QuickFinishCallback OnQuickFinish;

  int m_value = 0;
  bool m_formatNumbers = true;                 // group separators ("1,000")
  static constexpr float TimePerStep = 0.01f;  // seconds of real time between steps
  static constexpr int AmountPerStep = 1;      // the first step
  static constexpr float IncreasePerStep = 1.075f;
  static constexpr float HoldTime = 0.05f;  // seconds of game time after a count
  engine::Ref<engine::Text> m_text;
  std::vector<engine::Ref<SpinUpNumber>> m_dependents;  // receive every amount this one adds
  bool m_addsToScore = false;
  int m_addedPoints = 0;  // added by the current count
  engine::Ref<engine::AudioSource> m_audioSource;
  bool m_quickFinish = false;

  int Value() const { return m_value; }
  void Value(int value);
  // Back to 0 (shown plain); the count's bookkeeping and the dependents are left alone.
  void Reset();
  // The current count jumps to its end at its next step.
  void QuickFinish();
  static void QuickFinishTrigger();

  // Counts up to endValue over several frames; with quickFinish the count jumps there at once.
  engine::Routine SpinUp(int endValue, bool quickFinish);

  void Awake() override;
  static void RegisterType();

 private:
  void Add(int amount);
  void FindParts();
};
