// Localization: switches the fonts of the game's labels for the languages that need their own
// (Russian, in the Noto face), and back to each label's authored font for every other language.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Event.h"

namespace engine {
class Text;
}

// Lives on a scene object of the main level scene; from its creation on, every scene load and
// every language change records the authored fonts of the new labels and switches them to the
// current language, and labels made later from data wake in the current language's face.
class Localization : public engine::Component {
 public:
  static void RegisterType();

  // The face that carries Cyrillic for the Russian texts.
  static constexpr std::string_view c_CyrillicFontName = "NotoSans-Regular SDF";
  // Only labels in one of these fonts are switched: the two display faces, and (once a
  // Localization exists) the Cyrillic face itself, so a switched label can be switched back.
  static std::vector<std::string>& ReplaceFonts();
  static const std::string& CurrentLanguageCode();

  // Gives every label, on active and inactive objects, the font of the current language.
  static void SetFont();
  static void SetFont(engine::Text& label);
  // `forceArabic` keeps the authored font in any language (for texts that are not translated).
  static void SetFont(engine::Text& label, bool forceArabic);

  void Awake() override;
  void OnDestroy() override;

 private:
  static void OnLabelAwake(engine::Text& label);

  bool m_subscribed = false;
  bool m_hookOwner = false;
};
