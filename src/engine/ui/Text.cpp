/*
 * Lays out a label's text, caches the result and turns it into coloured glyph quads. Setters that
 * affect the layout end in Changed, which drops the caches; the work is redone when Layout or a
 * preferred size is next asked for. Layout settles the font size, by best fit or by shrinking
 * crowded text, and OnPopulateMesh draws from what it returns. Measuring uses a generator of its
 * own, so a size query does not disturb the layout being drawn.
 */
#include "engine/ui/Text.h"

#include "engine/core/Engine.h"
#include "engine/core/Reflection.h"
#include "engine/ui/RectTransform.h"

namespace engine {

namespace {
Text::AwakeHook s_awakeHook = nullptr;
}  // namespace

Text::Text() { m_raycastTarget = true; }
Text::~Text() = default;

void Text::SetAwakeHook(AwakeHook hook) { s_awakeHook = hook; }
Text::AwakeHook Text::GetAwakeHook() { return s_awakeHook; }

// The base class wakes first, so the hook receives a label whose Graphic part has already run its
// own Awake.
void Text::Awake() {
  Graphic::Awake();
  // A label added from code has no font yet when it wakes; the code that fills it sets one.
  if (s_awakeHook && m_fontRef.HasPath()) s_awakeHook(*this);
}

void Text::RegisterType() {
  TypeRegistry::RegisterEnum<e_FontStyle>("Text.e_FontStyle",
                                          {{"Normal", 0}, {"Bold", 1}, {"Italic", 2}, {"BoldItalic", 3}});
  TypeRegistry::RegisterEnum<e_HorizontalOverflow>("Text.e_HorizontalOverflow", {{"Wrap", 0}, {"Overflow", 1}});
  TypeRegistry::RegisterEnum<e_VerticalOverflow>("Text.e_VerticalOverflow", {{"Truncate", 0}, {"Overflow", 1}});
  TypeRegistry::Register<Text>("Text")
      .Base<Graphic>()
      .Field("text", &Text::m_text)
      .Field("font", &Text::m_fontRef)
      .Field("fontMaterial", &Text::m_materialRef)
      .Field("fontSize", &Text::m_fontSize)
      .Field("fontStyle", &Text::m_fontStyle)
      .Field("alignment", &Text::m_alignment)
      .Field("lineSpacing", &Text::m_lineSpacing)
      .Field("richText", &Text::m_richText)
      .Field("horizontalOverflow", &Text::m_horizontalOverflow)
      .Field("verticalOverflow", &Text::m_verticalOverflow)
      .Field("bestFit", &Text::m_bestFit)
      .Field("minSize", &Text::m_minSize)
      .Field("maxSize", &Text::m_maxSize)
      .Method("SetText", &Text::SetText)
      .Method("SetFontSize", &Text::SetFontSize);
}

// A negative measure means not measured yet. The width stored with the preferred height needs no
// reset, because the negative height alone forces a new measurement.
void Text::Changed() {
  SetVerticesDirty();
  m_layoutValid = false;
  m_preferredWidth = -1.0f;
  m_preferredHeight = -1.0f;
}

void Text::SetText(const std::string& text) {
  if (text == m_text) return;
  m_text = text;
  Changed();
}

void Text::SetRichText(bool enabled) {
  if (enabled == m_richText) return;
  m_richText = enabled;
  Changed();
}

// Resolves the font on first use: the path if there is one, otherwise the default font, which
// needs a running engine.
const std::shared_ptr<Font>& Text::SharedFont() const {
  if (!m_fontResolved) {
    // Set before the lookup, so one that yields no font is not repeated on each call; SetFontPath
    // clears it for another try.
    m_fontResolved = true;
    if (m_fontRef.HasPath()) {
      m_font = m_fontRef.Shared();
    } else if (Engine::HasCurrent()) {
      m_font = Resources::Load<Font>(Font::c_DefaultFont);
    }
  }
  return m_font;
}

Font* Text::GetFont() const { return SharedFont().get(); }

// Overrides the path without erasing it, so HasFontPath can still be true afterwards. Passing null
// leaves the label without a font, not with the default one, since the font counts as resolved.
void Text::SetFont(std::shared_ptr<Font> font) {
  m_font = std::move(font);
  m_fontResolved = true;
  Changed();
}

void Text::SetFontPath(const std::string& path) {
  m_fontRef.SetPath(path);
  m_font.reset();
  m_fontResolved = false;
  Changed();
}

// The flag tells a material set to null in code from one never set: the first gives plain text
// even when the data names a material.
FontMaterial* Text::GetFontMaterial() const { return m_materialSet ? m_material.get() : m_materialRef.Get(); }

void Text::SetFontMaterial(std::shared_ptr<FontMaterial> material) {
  m_material = std::move(material);
  m_materialSet = true;
  // The material changes only how glyphs are drawn, not their size, so the layout and the measures
  // stay valid.
  SetVerticesDirty();
}

void Text::SetFontMaterialPath(const std::string& path) {
  m_materialRef.SetPath(path);
  m_material.reset();
  m_materialSet = false;
  SetVerticesDirty();
}

void Text::SetFontSize(float size) {
  if (size == m_fontSize) return;
  m_fontSize = size;
  Changed();
}

void Text::SetFontStyle(e_FontStyle style) {
  if (style == m_fontStyle) return;
  m_fontStyle = style;
  Changed();
}

void Text::SetAlignment(TextAnchor alignment) {
  if (alignment == m_alignment) return;
  m_alignment = alignment;
  Changed();
}

void Text::SetLineSpacing(float spacing) {
  if (spacing == m_lineSpacing) return;
  m_lineSpacing = spacing;
  Changed();
}

void Text::SetHorizontalOverflow(e_HorizontalOverflow overflow) {
  if (overflow == m_horizontalOverflow) return;
  m_horizontalOverflow = overflow;
  Changed();
}

void Text::SetVerticalOverflow(e_VerticalOverflow overflow) {
  if (overflow == m_verticalOverflow) return;
  m_verticalOverflow = overflow;
  Changed();
}

void Text::SetBestFit(bool bestFit) {
  if (bestFit == m_bestFit) return;
  m_bestFit = bestFit;
  Changed();
}

// The sizes are stored as given; Layout raises the minimum to at least 1 and the maximum to at
// least the minimum.
void Text::SetBestFitSizes(float minSize, float maxSize) {
  m_minSize = minSize;
  m_maxSize = maxSize;
  Changed();
}

TextSettings Text::Settings(float size) const {
  TextSettings s;
  s.font = GetFont();
  s.fontSize = size;
  s.bold = m_fontStyle == e_FontStyle::Bold || m_fontStyle == e_FontStyle::BoldItalic;
  s.italic = m_fontStyle == e_FontStyle::Italic || m_fontStyle == e_FontStyle::BoldItalic;
  s.richText = m_richText;
  s.alignment = m_alignment;
  s.wrap = m_horizontalOverflow == e_HorizontalOverflow::Wrap;
  s.truncate = m_verticalOverflow == e_VerticalOverflow::Truncate;
  s.lineSpacing = m_lineSpacing;
  // Laid out in white because OnPopulateMesh applies the label's colour, which keeps that colour
  // out of the cached layout.
  s.color = Color::White();
  return s;
}

const TextGenerator& Text::Layout() {
  const RectTransform* rectTransform = GetRectTransform();
  const Rect rect = rectTransform ? rectTransform->GetRect() : Rect();
  // Setters clear the flag, but a resized rectangle is noticed only by this comparison.
  if (m_layoutValid && rect == m_layoutRect) return m_layout;
  if (m_bestFit) {
    // Binary search over whole sizes: fitting is monotonic in the size.
    int low = static_cast<int>(Mathf::Max(1.0f, m_minSize));
    int high = static_cast<int>(Mathf::Max(static_cast<float>(low), m_maxSize));
    // If no size fits, the minimum is used. From 10 to 40 the first try is 25; if that fits the
    // search goes on in 26 to 40, otherwise in 10 to 24, and it ends after five tries.
    int best = low;
    while (low <= high) {
      const int mid = (low + high) / 2;
      m_layout.Generate(m_text, Settings(static_cast<float>(mid)), rect);
      if (m_layout.Fits()) {
        best = mid;
        low = mid + 1;
      } else {
        high = mid - 1;
      }
    }
    m_fittedSize = static_cast<float>(best);
  } else {
    m_fittedSize = m_fontSize;
    // A translation longer than the label was laid out for ("Einstellungen" on a button) would
    // break inside its longest word; shrinking it (to half its size at most) reads far better.
    // The shrunk text keeps a margin at each side, and a one-line caption that would come
    // within that margin of its edges shrinks to keep it too: fitted edge to edge, a word
    // touches the edges of a small button.
    const float margin = Mathf::Min(m_fontSize * c_ShrinkMargin, rect.width * 0.1f);
    // At font size 20, a label 100 wide gets a margin of min(5, 10) = 5 and an inner width of 90;
    // one 30 wide gets min(5, 3) = 3 and 24.
    const Rect inner(rect.x + margin, rect.y, Mathf::Max(0.0f, rect.width - 2.0f * margin), rect.height);
    const bool wrap = m_horizontalOverflow == e_HorizontalOverflow::Wrap;
    // Judges whatever m_layout generated last, so it is meaningful only right after a Generate.
    // The 0.01 absorbs rounding in the widths.
    auto crowded = [&] {
      return wrap && m_layout.Lines().size() == 1 && m_layout.Lines()[0].width > inner.width + 0.01f;
    };
    m_layout.Generate(m_text, Settings(m_fittedSize), rect);
    // Kept in a variable because the tries below overwrite m_layout, while the search and the
    // final layout must stay with the same case.
    const bool split = m_layout.SplitWord();
    if (split || crowded()) {
      // A split word shrinks until its words fit whole inside the margins; a crowded caption
      // until its one line fits inside them.
      auto fits = [&](float size) {
        // Split words are tried in the narrower rectangle, so that wrapping itself respects the
        // margins.
        if (split) {
          m_layout.Generate(m_text, Settings(size), inner);
          return !m_layout.SplitWord();
        }
        m_layout.Generate(m_text, Settings(size), rect);
        // The line count is tested too, because crowded() is false for text of two lines, which
        // would otherwise pass as fitting.
        return m_layout.Lines().size() == 1 && !crowded();
      };
      int low = static_cast<int>(Mathf::Max(1.0f, m_fontSize * c_MinWrapShrink));
      // The full size has just failed, so the search starts one below it. At size 20 it covers 10
      // to 19: if 15 is the largest that fits, it tries 14, 17, 15 and 16. If none fits, 10 is
      // used.
      int high = static_cast<int>(m_fontSize) - 1;
      int best = low;
      while (low <= high) {
        const int mid = (low + high) / 2;
        if (fits(static_cast<float>(mid))) {
          best = mid;
          low = mid + 1;
        } else {
          high = mid - 1;
        }
      }
      m_fittedSize = static_cast<float>(best);
      // Generated once more because the last try may have been a size that did not fit.
      m_layout.Generate(m_text, Settings(m_fittedSize), split ? inner : rect);
      // Remembers the full rectangle even when the text was laid out in the inner one, since the
      // cache check compares against the full one.
      m_layoutRect = rect;
      m_layoutValid = true;
      return m_layout;
    }
  }
  // After a best-fit search m_layout holds the last size tried, not necessarily the chosen one.
  m_layout.Generate(m_text, Settings(m_fittedSize), rect);
  m_layoutRect = rect;
  m_layoutValid = true;
  return m_layout;
}

float Text::FontSizeUsed() {
  // Brings m_fittedSize up to date first; it is written only there.
  Layout();
  return m_fittedSize;
}

void Text::OnPopulateMesh(UiMesh& mesh, const Rect& /*rect*/) {
  const TextGenerator& layout = Layout();
  const Color32 own(m_color);
  for (const TextGlyphQuad& quad : layout.Quads()) {
    Color32 color = own;
    if (quad.tagged) {
      color = quad.color;
      // A tagged glyph keeps its own colour but is faded by the label's alpha: 128 under a label
      // at 128 becomes 128 * 128 / 255 = 64. The product is computed as int, so it does not
      // overflow a byte.
      color.a = static_cast<std::uint8_t>(color.a * own.a / 255);
    }
    // Set for each quad, since glyphs of one label may lie in different textures.
    mesh.UseTexture(quad.texture, UiDrawMode::SdfText);
    const Vector2 uv[4] = {{quad.uv.xMin(), quad.uv.yMin()},
                           {quad.uv.xMin(), quad.uv.yMax()},
                           {quad.uv.xMax(), quad.uv.yMax()},
                           {quad.uv.xMax(), quad.uv.yMin()}};
    mesh.AddQuad(quad.corners, uv, color);
  }
}

void Text::DescribeDraw(UiDrawCommand& command, float pixelsPerUnit) const {
  // This method is const and cannot run Layout, so without a valid layout it falls back to the
  // nominal size.
  const float size = m_layoutValid ? m_fittedSize : m_fontSize;
  const float pixelsPerEm = Mathf::Max(size * pixelsPerUnit, 1e-3f);
  // The renderer antialiases over about a screen pixel by itself; alpha follows the vertices.
  command.sdfSpread = static_cast<float>(Font::c_Spread);
  command.sdfSoftness = 0.0f;
  if (const FontMaterial* material = GetFontMaterial()) {
    // The width is a share of the font's base size. The limit keeps the outline one unit short of
    // the spread, the reach of the distance field.
    command.outlineWidth = Mathf::Clamp(material->outlineWidth * static_cast<float>(Font::c_BaseSize), 0.0f,
                                        static_cast<float>(Font::c_Spread) - 1.0f);
    command.outlineColor = Color32(material->outlineColor);
    // The offset is a share of the font size: 0.1 at size 20 and 2 pixels per unit moves the
    // shadow 4 pixels.
    command.shadowOffset = material->shadowOffset * pixelsPerEm;
    command.shadowColor = Color32(material->shadowColor);
  }
}

float Text::PreferredWidth() const {
  if (m_preferredWidth < 0.0f) {
    // Measured at the nominal size, not the fitted one, so the answer does not depend on the
    // rectangle that a layout group may set from it.
    TextSettings settings = Settings(m_fontSize);
    settings.wrap = false;
    settings.truncate = false;
    m_measure.Generate(m_text, settings, Rect(0.0f, 0.0f, 1e6f, 1e6f));
    m_preferredWidth = m_measure.TextWidth();
  }
  return m_preferredWidth;
}

float Text::PreferredHeight() const {
  const RectTransform* rectTransform = GetRectTransform();
  const float width = rectTransform ? rectTransform->GetRect().width : 0.0f;
  // With wrapping on, the height depends on the width, so the cached value holds only for the
  // width it was measured at.
  if (m_preferredHeight < 0.0f || width != m_preferredHeightWidth) {
    TextSettings settings = Settings(m_fontSize);
    settings.truncate = false;
    m_measure.Generate(m_text, settings, Rect(0.0f, 0.0f, width, 1e6f));
    m_preferredHeight = m_measure.TextHeight();
    m_preferredHeightWidth = width;
  }
  return m_preferredHeight;
}

}  // namespace engine
