// HUDProgressBar: a general overlay fill bar — fill coloured by the red-yellow-green gradient, an
// optional percentage text, and a flashing text when the value drops below a warning threshold.
// Nothing in the game sets a value after its own initialisation yet, so in play it shows empty.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/Routine.h"
#include "engine/math/Color.h"

namespace engine {
class Image;
class Text;
}  // namespace engine

class HUDProgressBar : public engine::Component {
 public:
  // Real seconds between the two colours of the low-value flash.
  static constexpr float c_FlashSeconds = 0.5f;

  // Binds "BG", "FillBar" and (when present) "Text", then sets the value 0. Runs at creation.
  void Init();

  float Value() const { return m_value; }
  // Fill, colour and text follow; a negative value counts as 0.
  void Value(float value);
  engine::Color Color() const;
  void Color(const engine::Color& color);
  void Text(const std::string& text);

  // --- Fields ---------------------------------------------------------------------------------
  bool m_showPercentage = false;  // scene: write the value as a percentage
  bool m_lowWarning = false;      // scene: flash the text below the threshold
  float m_warningThreshold = 0.1f;
  engine::Ref<engine::Image> m_bg;
  engine::Ref<engine::Image> m_fillBar;
  engine::Ref<engine::Text> m_text;
  engine::Color m_baseTextColor = engine::Color::White();
  float m_value = 0.0f;

  void Awake() override;
  static void RegisterType();

 private:
  engine::Routine iFlash();
  engine::RoutineHandle m_flash;
};
