// Labels for the font tests: a headless engine over the game's assets with the font loaders,
// builders for labels in a named font, and the switch to a language with its fonts.
#pragma once

#include <string>

#include "GameAssetsEngine.h"
#include "engine/core/GameObject.h"
#include "engine/i18n/LocalizationManager.h"
#include "engine/ui/Font.h"
#include "engine/ui/FontMaterial.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiSystem.h"
#include "ui/Localization.h"
#include "foundation/GameTypes.h"

namespace test {

class LabelTest : public GameAssetsTest {
 protected:
  LabelTest() {
    engine::RegisterUiResources(m_engine->GetResources());  // the font and font-material loaders
    RegisterGameTypes();
    engine::LocalizationManager::SetCurrentLanguageCode("en");
  }

  static engine::Text* MakeLabel(const std::string& name, const std::string& font, const std::string& text,
                                 const std::string& material = "") {
    engine::GameObject* object = engine::GameObject::Create(name);
    object->AddComponent<engine::RectTransform>();
    auto* label = object->AddComponent<engine::Text>();
    label->SetFontPath("Fonts/" + font);
    if (!material.empty()) label->SetFontMaterialPath("Fonts/" + material);
    label->SetText(text);
    return label;
  }

  static std::string FontOf(const engine::Text& label) {
    const engine::Font* font = label.GetFont();
    return font ? font->Name() : "(none)";
  }
  static std::string MaterialOf(const engine::Text& label) {
    const engine::FontMaterial* material = label.GetFontMaterial();
    return material ? material->Name() : "(none)";
  }

  static void Switch(const char* code) {
    ASSERT_TRUE(engine::LocalizationManager::SetCurrentLanguageCode(code));
    Localization::SetFont();
  }

  static Localization* MakeLocalization() {
    return engine::GameObject::Create("Localization")->AddComponent<Localization>();
  }
};

}  // namespace test
