// FontInfo: what a label was authored with, kept so that a label switched to another language's
// font can get its own font back, and so that labels that must never switch are left alone.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Resources.h"
#include "engine/ui/Font.h"

namespace engine {
class Text;
}

// Added on demand, one per label, next to the label's Text.
class FontInfo : public engine::Component {
 public:
  static void RegisterType();

  // Records every label on an active object that has no record yet.
  static void Add();
  // The label's record, created from its present font and material when missing.
  static FontInfo* Add(engine::Text& label);

  bool Ignore() const { return m_ignore; }
  bool Drop() const { return m_drop; }
  // The authored font, or nullptr when there is none.
  engine::Font* ArabicFont() const { return m_arabicFont.Get(); }

  void Awake() override;

  bool m_ignore = false;                           // the label is never switched
  engine::ResourceRef<engine::Font> m_arabicFont;  // "Fonts/<name>": restored for every language but Russian
  bool m_drop = false;                             // the label uses its font's " Drop" material
};
