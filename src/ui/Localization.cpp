#include "ui/Localization.h"

#include <algorithm>
#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Reflection.h"
#include "engine/core/SceneManager.h"
#include "engine/i18n/LocalizationManager.h"
#include "engine/ui/FontMaterial.h"
#include "engine/ui/Text.h"
#include "ui/FontInfo.h"

namespace {

constexpr std::string_view c_FontFolder = "Fonts/";
constexpr std::string_view c_DropSuffix = " Drop";

}  // namespace

void Localization::RegisterType() {
  engine::TypeRegistry::Register<Localization>("Localization").Base<engine::Component>();
}

// One shared list, built on first use and changeable through the reference.
std::vector<std::string>& Localization::ReplaceFonts() {
  static std::vector<std::string> s_replaceFonts = {"Komika Axis SDF", "Armalite Rifle Pro SDF"};
  return s_replaceFonts;
}

const std::string& Localization::CurrentLanguageCode() { return engine::LocalizationManager::CurrentLanguageCode(); }

void Localization::Awake() {
  auto& fonts = ReplaceFonts();
  if (std::find(fonts.begin(), fonts.end(), c_CyrillicFontName) == fonts.end()) fonts.emplace_back(c_CyrillicFontName);
  if (!m_subscribed) {
    // Owned by this component: the handlers go when it does.
    engine::SceneManager::Current().sceneLoaded.Subscribe(*this, [](engine::Scene&, engine::LoadSceneMode) {
      FontInfo::Add();
      SetFont();
    });
    // Whoever switches the language (the selector, the settings, the debug overlay), every label
    // gets the new language's face at once; a label left in the old face draws Cyrillic from the
    // fallback next to its own face's digits.
    engine::LocalizationManager::LanguageChanged().Subscribe(*this, [] { SetFont(); });
    m_subscribed = true;
  }
  // Rows, markers and toasts made from templates after a switch wake in their authored face.
  engine::Text::SetAwakeHook(&OnLabelAwake);
  m_hookOwner = true;
  FontInfo::Add();
}

void Localization::OnDestroy() {
  if (m_hookOwner && engine::Text::GetAwakeHook() == &OnLabelAwake) engine::Text::SetAwakeHook(nullptr);
}

void Localization::OnLabelAwake(engine::Text& label) { SetFont(label, false); }

void Localization::SetFont() {
  std::vector<engine::Text*> labels;
  engine::GameObject::FindObjectsOfType<engine::Text>(labels, true);
  for (engine::Text* label : labels) SetFont(*label, false);
}

void Localization::SetFont(engine::Text& label) { SetFont(label, false); }

void Localization::SetFont(engine::Text& label, bool forceArabic) {
  const engine::Font* current = label.GetFont();
  if (!current) return;
  const auto& fonts = ReplaceFonts();
  if (std::find(fonts.begin(), fonts.end(), current->Name()) == fonts.end()) return;

  const FontInfo* info = FontInfo::Add(label);
  if (info->Ignore()) return;
  const engine::Font* authored = info->ArabicFont();
  if (!authored) return;

  const std::string name =
      CurrentLanguageCode() == "ru" && !forceArabic ? std::string(c_CyrillicFontName) : authored->Name();
  const std::string path = std::string(c_FontFolder) + name;
  // A missing font or material leaves the label without one, as the resources stand. A label
  // already in its face keeps its layout (every switch and scene load passes over every label).
  if (current->Name() != name) label.SetFontPath(path);
  if (info->Drop()) {
    const engine::FontMaterial* material = label.GetFontMaterial();
    const std::string materialName = name + std::string(c_DropSuffix);
    if (!material || material->Name() != materialName) label.SetFontMaterialPath(path + std::string(c_DropSuffix));
  }
}
