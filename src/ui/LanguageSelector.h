// LanguageSelector: the flag button with which the player picks a language. Its "current"
// button shows the current language's flag and code; a click opens the list of the other
// languages, and choosing one switches the language and the labels' fonts, then closes it.
#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/Resources.h"
#include "engine/math/Rect.h"
#include "engine/render/Sprite.h"

namespace engine {
class GameObject;
}

class LanguageSelector : public engine::Component {
 public:
  static void RegisterType();

  // Shows the current language on the current button.
  void SetCurrent();
  // Gives `button` the flag of `languageCode` and the code as its caption (child "Text").
  void SetButtonLoc(engine::GameObject& button, std::string_view languageCode);
  // The current button's click: opens the list of the other languages, or closes it.
  void ToggleExpand();
  // Switches to the language of flag `idx` (an index into the flags), then closes the list.
  void SelectLanguage(int idx);

  void Start() override;

  bool Expanded() const { return m_expanded; }
  const std::vector<std::string>& LanguageCodes() const { return m_langCodes; }
  const std::vector<engine::Ref<engine::GameObject>>& Others() const { return m_others; }
  engine::GameObject* Current() const { return m_current.Get(); }

  // One flag per language, set in the scene; a flag's name ends in its language code
  // ("Flag_de").
  std::vector<engine::ResourceRef<engine::Sprite>> m_icons;

 private:
  // A flag's name: the sprite's own name, else the last part of its resource path.
  static std::string PictureName(const engine::ResourceRef<engine::Sprite>& icon);
  engine::GameObject* CopyCurrentButton(const std::string& name);

  std::vector<std::string> m_langCodes;                   // from m_icons, same order
  engine::Ref<engine::GameObject> m_current;              // the child "current"
  std::vector<engine::Ref<engine::GameObject>> m_others;  // the other languages' buttons while the list is open
  engine::Rect m_rect;                                    // the selector's own rectangle (kept for layout code)
  bool m_expanded = false;
};
