/*
 * Start reads a language code out of each flag's name and keeps the codes in the order of the
 * flags, so one index serves both lists. ToggleExpand builds a button for each language but the
 * current one and ties it to that index; a click passes the index to SelectLanguage, which
 * switches the language, refreshes fonts and current button, and toggles the list shut. Until
 * Start has run there is no current button and there are no codes, so nothing can be listed or
 * chosen.
 */
#include "ui/LanguageSelector.h"

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Reflection.h"
#include "engine/core/Transform.h"
#include "engine/i18n/LocalizationManager.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "ui/FlagPictures.h"
#include "ui/Localization.h"

namespace {

constexpr std::string_view c_CurrentButton = "current";
constexpr std::string_view c_Caption = "Text";
constexpr std::size_t c_CodeLength = 2;

// The size test comes first: with a tail longer than the text the unsigned subtraction would wrap
// and substr would throw.
bool EndsWith(std::string_view text, std::string_view tail) {
  return text.size() >= tail.size() && text.substr(text.size() - tail.size()) == tail;
}

// Gives nullptr when the child or its text component is missing; callers then leave the caption
// out.
engine::Text* CaptionOf(engine::GameObject& button) {
  engine::Transform* child = button.GetTransform().Find(c_Caption);
  return child ? child->GetGameObject().GetComponent<engine::Text>() : nullptr;
}

}  // namespace

void LanguageSelector::RegisterType() {
  engine::TypeRegistry::Register<LanguageSelector>("LanguageSelector")
      .Base<engine::Component>()
      .Field("m_icons", &LanguageSelector::m_icons)
      .Method("ToggleExpand", &LanguageSelector::ToggleExpand)
      .Method("SelectLanguage", &LanguageSelector::SelectLanguage);
  if (engine::Engine::HasCurrent()) FlagPictures::Register(engine::Engine::Current().GetResources());
}

// The path serves when there is no sprite or the sprite has no name: a path ending in "/Flag_de"
// gives "Flag_de", and one without a slash is taken whole.
std::string LanguageSelector::PictureName(const engine::ResourceRef<engine::Sprite>& icon) {
  if (const engine::Sprite* sprite = icon.Get(); sprite && !sprite->Name().empty()) return sprite->Name();
  const std::string& path = icon.Path();
  const std::size_t slash = path.find_last_of('/');
  return slash == std::string::npos ? path : path.substr(slash + 1);
}

void LanguageSelector::Start() {
  if (const auto* rect = GetComponent<engine::RectTransform>()) m_rect = rect->GetRect();
  if (engine::Transform* child = GetTransform().Find(c_CurrentButton)) {
    m_current = &child->GetGameObject();
    if (auto* button = child->GetGameObject().GetComponent<engine::Button>()) {
      button->OnClick().AddListener(*this, [this] { ToggleExpand(); });
    }
  }
  m_langCodes.clear();
  for (const auto& icon : m_icons) {
    const std::string name = PictureName(icon);
    // "Flag_de" has 7 characters, so the cut starts at 5 and leaves "de"; a name shorter than two
    // characters is kept whole. An entry is added for every flag, which keeps the indices aligned.
    m_langCodes.push_back(name.size() >= c_CodeLength ? name.substr(name.size() - c_CodeLength) : name);
  }
  m_others.clear();
  SetCurrent();
}

void LanguageSelector::SetCurrent() {
  if (engine::GameObject* current = m_current.Get()) SetButtonLoc(*current, Localization::CurrentLanguageCode());
}

// The loop does not stop at a match, so of two flags with the same ending the later one stays. A
// code without a flag leaves picture and caption as they were.
void LanguageSelector::SetButtonLoc(engine::GameObject& button, std::string_view languageCode) {
  for (const auto& icon : m_icons) {
    if (!EndsWith(PictureName(icon), languageCode)) continue;
    if (auto* image = button.GetComponent<engine::Image>()) image->SetSprite(icon.Shared());
    if (engine::Text* caption = CaptionOf(button)) caption->SetText(std::string(languageCode));
  }
}

// The engine copies templates, not live objects, so the copy is built after the current button:
// its rectangle, its picture, a button, and a caption in the same type.
engine::GameObject* LanguageSelector::CopyCurrentButton(const std::string& name) {
  // m_current is dereferenced without a test here, so the caller must have checked it, as
  // ToggleExpand does.
  engine::GameObject* copy = engine::GameObject::Create(name, &GetTransform());
  auto* rect = copy->AddComponent<engine::RectTransform>();
  if (const auto* source = m_current->GetComponent<engine::RectTransform>()) {
    rect->SetAnchors(source->AnchorMin(), source->AnchorMax());
    rect->SetPivot(source->Pivot());
    rect->SetSizeDelta(source->SizeDelta());
    rect->SetAnchoredPosition(source->AnchoredPosition());
  }
  auto* image = copy->AddComponent<engine::Image>();
  if (const auto* source = m_current->GetComponent<engine::Image>()) image->SetColor(source->GetColor());
  copy->AddComponent<engine::Button>();
  if (const engine::Text* sourceCaption = CaptionOf(*m_current)) {
    // The child needs this very name: SetButtonLoc finds the caption by it when it writes the
    // language code.
    engine::GameObject* captionObject = engine::GameObject::Create(std::string(c_Caption), &copy->GetTransform());
    auto* captionRect = captionObject->AddComponent<engine::RectTransform>();
    if (const auto* source = sourceCaption->GetComponent<engine::RectTransform>()) {
      captionRect->SetAnchors(source->AnchorMin(), source->AnchorMax());
      captionRect->SetPivot(source->Pivot());
      captionRect->SetSizeDelta(source->SizeDelta());
      captionRect->SetAnchoredPosition(source->AnchoredPosition());
    }
    auto* caption = captionObject->AddComponent<engine::Text>();
    caption->SetFont(sourceCaption->SharedFont());
    caption->SetFontSize(sourceCaption->FontSize());
    caption->SetAlignment(sourceCaption->Alignment());
    caption->SetColor(sourceCaption->GetColor());
  }
  return copy;
}

void LanguageSelector::ToggleExpand() {
  if (m_expanded) {
    for (const auto& other : m_others) {
      if (other) engine::Object::Destroy(other.Get());
    }
    m_others.clear();
  } else if (m_current) {
    const std::string& current = Localization::CurrentLanguageCode();
    // The codes date from Start while m_icons is public, so both sizes bound the loop.
    for (std::size_t i = 0; i < m_icons.size() && i < m_langCodes.size(); ++i) {
      const std::string& code = m_langCodes[i];
      if (code == current) continue;
      engine::GameObject* other = CopyCurrentButton(code);
      SetButtonLoc(*other, code);
      m_others.push_back(other);
      if (auto* button = other->GetComponent<engine::Button>()) {
        button->OnClick().RemoveAllListeners();
        button->OnClick().ClearCalls();
        // The index counts flags, not open buttons: with de, en, fr and "en" current, the list
        // holds de with 0 and fr with 2.
        const int index = static_cast<int>(i);
        button->OnClick().AddListener(*this, [this, index] { SelectLanguage(index); });
      }
    }
  }
  m_expanded = !m_expanded;
}

void LanguageSelector::SelectLanguage(int idx) {
  if (idx < 0 || static_cast<std::size_t>(idx) >= m_langCodes.size()) return;
  // The language changes first because SetFont and SetCurrent both read the current code.
  engine::LocalizationManager::SetCurrentLanguageCode(m_langCodes[static_cast<std::size_t>(idx)]);
  Localization::SetFont();
  SetCurrent();
  // This closes the list only because a choice is made while it is open; called with the list
  // closed, it would open it.
  ToggleExpand();
}
