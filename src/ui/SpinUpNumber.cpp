#include "ui/SpinUpNumber.h"

#include <cmath>
#include <string>

#include "combat/Scorecard.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/GameObject.h"
#include "engine/core/Reflection.h"
#include "engine/i18n/TextFormat.h"
#include "engine/ui/Text.h"
#include "foundation/Extensions.h"

using namespace engine;

void SpinUpNumber::RegisterType() {
  TypeRegistry::Register<SpinUpNumber>("SpinUpNumber")
      .Base<Component>()
      .Field("m_value", &SpinUpNumber::m_value)
      .Field("m_formatNumbers", &SpinUpNumber::m_formatNumbers)
      .Field("m_dependents", &SpinUpNumber::m_dependents)
      .Field("m_addsToScore", &SpinUpNumber::m_addsToScore)
      .Method("Reset", &SpinUpNumber::Reset)
      .Method("QuickFinish", &SpinUpNumber::QuickFinish);
}

void SpinUpNumber::Awake() {
  FindParts();
  // For the number's whole life: a hurry request reaches whatever it is counting then.
  OnQuickFinish.Subscribe(*this, [this] { QuickFinish(); });
}

void SpinUpNumber::FindParts() {
  m_text = GetComponent<Text>();
  m_audioSource = GetComponent<AudioSource>();
}

void SpinUpNumber::Value(int value) {
  m_value = value;
  if (!m_text) return;
  m_text->SetText(m_formatNumbers ? TextFormat::Format("{0:N0}", {value}) : std::to_string(value));
}

void SpinUpNumber::Reset() {
  m_value = 0;
  if (m_text) m_text->SetText("0");
}

void SpinUpNumber::QuickFinish() { m_quickFinish = true; }

void SpinUpNumber::QuickFinishTrigger() { OnQuickFinish.Raise(); }

void SpinUpNumber::Add(int amount) {
  Value(m_value + amount);
  if (m_addsToScore) Scorecard::AddPoints(amount);
  m_addedPoints += amount;
  for (const Ref<SpinUpNumber>& dependent : m_dependents) {
    if (dependent) dependent->Value(dependent->m_value + amount);
  }
}

namespace {
// Stops the tick however the count ends — also when its routine is stopped half-way (a screen
// that hides), which would otherwise leave the looping tick playing.
struct TickGuard {
  Ref<AudioSource> source;
  ~TickGuard() {
    if (AudioSource* tick = source.Get()) tick->Stop();
  }
};
}  // namespace

Routine SpinUpNumber::SpinUp(int endValue, bool quickFinish) {
  if (!m_text) {
    co_await NextFrame();
    FindParts();
  }
  m_quickFinish = quickFinish;
  float stepSize = static_cast<float>(AmountPerStep);
  m_addedPoints = 0;
  const TickGuard tick{m_audioSource};
  if (m_audioSource) {
    m_audioSource->SetPitch(1.0f);
    m_audioSource->Play();
  }
  while (m_value < endValue) {
    if (m_quickFinish) {
      // The rest of the count at once, up to the end value: from a number that did not start
      // at 0 this hands on the same amount as the unhurried count, never the start again.
      Add(endValue - m_value);
      break;
    }
    const int step = static_cast<int>(std::ceil(stepSize));
    const int amount =
        stepSize + static_cast<float>(m_value) > static_cast<float>(endValue) ? endValue - m_value : step;
    Add(amount);
    if (m_audioSource)
      m_audioSource->SetPitch(1.0f + 0.5f * (static_cast<float>(m_value) / static_cast<float>(endValue)));
    co_await Extensions::WaitForSeconds(TimePerStep);
    stepSize *= IncreasePerStep;
  }
  if (m_audioSource) m_audioSource->Stop();
  if (!m_quickFinish) co_await WaitForSeconds(HoldTime);
}
