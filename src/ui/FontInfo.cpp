#include "ui/FontInfo.h"

#include <algorithm>
#include <cctype>
#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Reflection.h"
#include "engine/ui/Text.h"

namespace {

std::string Lower(std::string_view text) {
  std::string out(text);
  std::transform(out.begin(), out.end(), out.begin(),
                 [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  return out;
}

// The resource path of a label's present font, or "" when it has none.
std::string FontPathOf(const engine::Text& label) {
  const engine::Font* font = label.GetFont();
  return font ? "Fonts/" + font->Name() : std::string();
}

}  // namespace

void FontInfo::RegisterType() {
  engine::TypeRegistry::Register<FontInfo>("FontInfo")
      .Base<engine::Component>()
      .Field("m_ignore", &FontInfo::m_ignore)
      .Field("m_arabicFont", &FontInfo::m_arabicFont)
      .Field("m_drop", &FontInfo::m_drop);
}

void FontInfo::Add() {
  std::vector<engine::Text*> labels;
  engine::GameObject::FindObjectsOfType<engine::Text>(labels, false);
  for (engine::Text* label : labels) Add(*label);
}

FontInfo* FontInfo::Add(engine::Text& label) {
  if (auto* info = label.GetComponent<FontInfo>()) return info;
  // Close-box crosses, question marks and the game's name are drawn in their display face in
  // every language.
  const std::string text = Lower(label.GetText());
  const bool ignore = text == "?" || text == "x" || text == "brackwing";
  const engine::FontMaterial* material = label.GetFontMaterial();
  const bool drop = material && Lower(material->Name()).find("drop") != std::string::npos;
  const std::string fontPath = FontPathOf(label);

  auto* info = label.GetGameObject().AddComponent<FontInfo>();
  info->m_arabicFont.SetPath(fontPath);
  info->m_drop = drop;
  info->m_ignore = ignore;
  return info;
}

void FontInfo::Awake() {
  // Placed on an object by a data file without a font of its own: the label's font is the
  // authored one.
  if (m_arabicFont.HasPath()) return;
  if (const auto* label = GetComponent<engine::Text>()) m_arabicFont.SetPath(FontPathOf(*label));
}
