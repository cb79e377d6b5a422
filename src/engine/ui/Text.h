// Text: a label. Draws UTF-8 text with a signed-distance font (Latin, Cyrillic, Greek and
// whatever else the font and its fallbacks have), in a font size, colour, alignment, line
// spacing, wrapping and overflow of its own, with rich-text tags (RichText.h) and an optional
// font material for an outline or drop shadow. It tells layout groups its preferred size.
#pragma once

#include <memory>
#include <string>

#include "engine/core/Resources.h"
#include "engine/ui/Font.h"
#include "engine/ui/FontMaterial.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/LayoutInterfaces.h"
#include "engine/ui/TextAnchor.h"
#include "engine/ui/TextGenerator.h"

namespace engine {

class Text : public Graphic, public ILayoutElement {
 public:
  enum class e_FontStyle : std::uint8_t { Normal, Bold, Italic, BoldItalic };
  enum class e_HorizontalOverflow : std::uint8_t { Wrap, Overflow };
  enum class e_VerticalOverflow : std::uint8_t { Truncate, Overflow };
  // Without best fit, a wrapped label whose longest word is wider than its line shrinks down to
  // this share of its size rather than break inside the word.
  static constexpr float c_MinWrapShrink = 0.5f;
  // A label shrunk so keeps this share of its font size clear at each side (at most a tenth of
  // its width).
  static constexpr float c_ShrinkMargin = 0.25f;

  Text();
  ~Text() override;
  static void RegisterType();

  // --- Content ------------------------------------------------------------------------------
  const std::string& GetText() const { return m_text; }
  void SetText(const std::string& text);
  bool RichTextEnabled() const { return m_richText; }
  void SetRichText(bool enabled);

  // --- Font ---------------------------------------------------------------------------------
  // The font; Font::c_DefaultFont when none was set.
  Font* GetFont() const;
  const std::shared_ptr<Font>& SharedFont() const;
  void SetFont(std::shared_ptr<Font> font);
  // By resource path ("Fonts/Komika Axis SDF").
  void SetFontPath(const std::string& path);
  // The outline/shadow look, or nullptr for plain text.
  FontMaterial* GetFontMaterial() const;
  void SetFontMaterial(std::shared_ptr<FontMaterial> material);
  void SetFontMaterialPath(const std::string& path);
  float FontSize() const { return m_fontSize; }
  void SetFontSize(float size);
  e_FontStyle FontStyle() const { return m_fontStyle; }
  void SetFontStyle(e_FontStyle style);

  // --- Layout in the rectangle ----------------------------------------------------------------
  TextAnchor Alignment() const { return m_alignment; }
  void SetAlignment(TextAnchor alignment);
  // Multiplies the font's line height.
  float LineSpacing() const { return m_lineSpacing; }
  void SetLineSpacing(float spacing);
  e_HorizontalOverflow HorizontalOverflow() const { return m_horizontalOverflow; }
  void SetHorizontalOverflow(e_HorizontalOverflow overflow);
  e_VerticalOverflow VerticalOverflow() const { return m_verticalOverflow; }
  void SetVerticalOverflow(e_VerticalOverflow overflow);
  // Best fit: the largest whole size from minSize to maxSize at which all the text fits
  // (fontSize is then ignored). The size chosen is reported by FontSizeUsed().
  bool BestFit() const { return m_bestFit; }
  void SetBestFit(bool bestFit);
  void SetBestFitSizes(float minSize, float maxSize);
  float FontSizeUsed();

  // --- Measures ---------------------------------------------------------------------------------
  // The width of the widest line without wrapping, and the height at the current width.
  float PreferredWidth() const override;
  float PreferredHeight() const override;
  float MinWidth() const override { return 0.0f; }
  float MinHeight() const override { return 0.0f; }
  // The layout in the current rectangle (characters, lines, caret positions).
  const TextGenerator& Layout();

  void DescribeDraw(UiDrawCommand& command, float pixelsPerUnit) const override;

  // --- Labels made at run time ------------------------------------------------------------------
  // Called when a label whose font was given by its data (a scene or template field) wakes, so
  // labels made after a language change get that language's face like those already there.
  // One hook for the whole program; nullptr for none.
  using AwakeHook = void (*)(Text& label);
  static void SetAwakeHook(AwakeHook hook);
  static AwakeHook GetAwakeHook();
  // Whether the font comes from a resource path (the data's "font" field or SetFontPath).
  bool HasFontPath() const { return m_fontRef.HasPath(); }

  void Awake() override;

 protected:
  void OnPopulateMesh(UiMesh& mesh, const Rect& rect) override;

 private:
  TextSettings Settings(float size) const;
  void Changed();

  std::string m_text;
  ResourceRef<Font> m_fontRef;
  ResourceRef<FontMaterial> m_materialRef;
  mutable std::shared_ptr<Font> m_font;
  mutable bool m_fontResolved = false;
  std::shared_ptr<FontMaterial> m_material;
  bool m_materialSet = false;  // set from code (else from m_materialRef)
  float m_fontSize = 14.0f;
  e_FontStyle m_fontStyle = e_FontStyle::Normal;
  TextAnchor m_alignment = TextAnchor::UpperLeft;
  float m_lineSpacing = 1.0f;
  bool m_richText = true;
  e_HorizontalOverflow m_horizontalOverflow = e_HorizontalOverflow::Wrap;
  e_VerticalOverflow m_verticalOverflow = e_VerticalOverflow::Truncate;
  bool m_bestFit = false;
  float m_minSize = 10.0f;
  float m_maxSize = 40.0f;

  // Layout of the current rectangle, and measures cached until the text or its style changes.
  TextGenerator m_layout;
  Rect m_layoutRect;
  bool m_layoutValid = false;
  float m_fittedSize = 0.0f;
  mutable TextGenerator m_measure;
  mutable float m_preferredWidth = -1.0f;
  mutable float m_preferredHeight = -1.0f;
  mutable float m_preferredHeightWidth = -1.0f;
};

}  // namespace engine
