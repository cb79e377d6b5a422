// HUDMessage: the big centred message of the overlay (get ready, wave banners, game over). One at
// a time: it starts at twice its size and shrinks and fades away over its duration, a little
// faster as it ages; a new message replaces the shown one and starts again at full size.
#pragma once

#include <string>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/Routine.h"
#include "engine/math/Color.h"

namespace engine {
class Text;
}

class HUDMessage : public engine::Component {
 public:
  static constexpr float c_DefaultSeconds = 4.0f;
  static constexpr float c_StartScale = 2.0f;
  // The message is gone once it has shrunk to this scale.
  static constexpr float c_GoneScale = 0.1f;

  // Shows `text` (already translated) in `color` for `duration` seconds of game time.
  static void Show(const std::string& text, const engine::Color& color, float duration);
  // In red.
  static void Show(const std::string& text, float duration);
  // In red, for the usual 4 s.
  static void Show(const std::string& text);

  // --- Fields ---------------------------------------------------------------------------------
  engine::Ref<engine::Text> m_messageText;  // child "MessageText"
  float m_messageTime = 0.0f;               // seconds: the duration of the last Show
  float m_messageTimer = 0.0f;              // seconds left of it; drives size and opacity
  engine::RoutineHandle m_scaleCoroutine;
  static inline engine::Ref<HUDMessage> Instance;

  void Awake() override;
  void OnApplicationQuit() override;
  static void RegisterType();

 private:
  engine::Routine iScale();
};
