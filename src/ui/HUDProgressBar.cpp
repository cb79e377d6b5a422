/*
 * Shows one number as a bar. Init binds the child images and label, and from then on every change
 * goes through Value(float), which stores the number and derives fill, background, colour,
 * percentage and warning from it. The flash is a routine that Value only starts. The routine
 * watches m_value itself, so storing a recovered number is enough to end it.
 */
#include "ui/HUDProgressBar.h"

#include <cmath>
#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/Reflection.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "foundation/Extensions.h"
#include "scenery/Gradients.h"

using namespace engine;

void HUDProgressBar::Init() {
  Transform& self = GetTransform();
  Transform* bg = self.Find("BG");
  Transform* fill = Extensions::FindRecursive(self, "FillBar");
  Transform* text = self.Find("Text");
  m_bg.Reset(bg ? bg->GetGameObject().GetComponent<Image>() : nullptr);
  m_fillBar.Reset(fill ? fill->GetGameObject().GetComponent<Image>() : nullptr);
  m_text.Reset(text ? text->GetGameObject().GetComponent<engine::Text>() : nullptr);
  // The flash returns to this colour, so it is read before the first Value call, while the label
  // still has its own.
  if (engine::Text* label = m_text.Get()) m_baseTextColor = label->GetColor();
  Value(0.0f);
}

void HUDProgressBar::Value(float value) {
  if (!m_fillBar.Get()) {
    Init();
    if (!m_fillBar.Get()) return;  // not a bar: no fill to show
  }
  const float previous = m_value;
  // Only the lower end is limited. A value of 2 is kept as 2, so the background shrinks to 1/2 and
  // the percentage reads 200%.
  m_value = value < 0.0f ? 0.0f : value;
  m_fillBar->SetFillAmount(m_value);
  // Full background for every value up to 1 (0 included): fill amounts are limited to 0..1.
  if (Image* bg = m_bg.Get()) bg->SetFillAmount(m_value > 0.0f ? 1.0f / m_value : 1.0f);
  m_fillBar->SetColor(Gradients::GetColor(Gradients::e_Gradient::RedYellowGreen, m_value));

  engine::Text* label = m_text.Get();
  if (!label) return;
  // Rounded down, so 0.999 reads 99% and 100% appears only when the bar is really full.
  if (m_showPercentage) label->SetText(std::to_string(static_cast<int>(std::floor(m_value * 100.0f))) + "%");
  if (m_lowWarning) {
    // Only the step from not-below to below starts a flash. With a threshold of 0.1, going from
    // 0.3 to 0.05 starts one, while 0.05 to 0.02 lets it run on undisturbed. Init's 0 starts none
    // on a new bar, because the previous value is 0 too.
    if (m_value < m_warningThreshold && !(previous < m_warningThreshold) && GetGameObject().ActiveInHierarchy()) {
      // A value that recovers and drops again within one frame leaves the old routine alive, and
      // two of them would fight over the colour.
      m_flash.Stop();
      m_flash = StartRoutine(iFlash());
    } else if (m_value > m_warningThreshold) {
      label->SetColor(m_baseTextColor);
    }
  }
}

Color HUDProgressBar::Color() const {
  const Image* fill = m_fillBar.Get();
  // The methods Color and Text hide the engine types of the same name inside this class, hence the
  // engine:: prefix.
  return fill ? fill->GetColor() : engine::Color::White();
}

// Lasts until the next Value call, which puts the gradient colour back.
void HUDProgressBar::Color(const engine::Color& color) {
  if (Image* fill = m_fillBar.Get()) fill->SetColor(color);
}

void HUDProgressBar::Text(const std::string& text) {
  if (engine::Text* label = m_text.Get()) label->SetText(text);
}

// Real time, so a warning keeps flashing on a paused screen; it ends in the frame the value recovers.
Routine HUDProgressBar::iFlash() {
  bool red = true;
  float sinceSwap = 0.0f;
  if (engine::Text* label = m_text.Get()) label->SetColor(engine::Color::Red());
  while (m_value < m_warningThreshold) {
    co_await NextFrame();
    sinceSwap += Time::UnscaledDeltaTime();
    if (sinceSwap < c_FlashSeconds) continue;
    // Restarts from zero instead of carrying the rest over, so one long frame causes a single
    // swap.
    sinceSwap = 0.0f;
    red = !red;
    if (engine::Text* label = m_text.Get()) label->SetColor(red ? engine::Color::Red() : m_baseTextColor);
  }
  if (engine::Text* label = m_text.Get()) label->SetColor(m_baseTextColor);
}

void HUDProgressBar::Awake() { Init(); }

void HUDProgressBar::RegisterType() {
  TypeRegistry::Register<HUDProgressBar>("HUDProgressBar")
      .Base<Component>()
      .Field("m_showPercentage", &HUDProgressBar::m_showPercentage)
      .Field("m_lowWarning", &HUDProgressBar::m_lowWarning)
      .Field("m_warningThreshold", &HUDProgressBar::m_warningThreshold);
}
