// TextGenerator: lays out a label's text in its rectangle — rich-text styles, line breaks at
// spaces (or inside a word too long for a line), alignment, line spacing, truncation — and gives
// the glyph quads to draw and where each character went (for carets and hit tests).
#pragma once

#include <string_view>
#include <vector>

#include "engine/math/Color.h"
#include "engine/math/Rect.h"
#include "engine/math/Vector2.h"
#include "engine/ui/RichText.h"
#include "engine/ui/TextAnchor.h"

namespace engine {

class Font;
class Texture;

struct TextSettings {
  Font* font = nullptr;
  float fontSize = 14.0f;
  bool bold = false;
  bool italic = false;
  bool richText = true;
  TextAnchor alignment = TextAnchor::UpperLeft;
  bool wrap = true;      // break lines at the rectangle's width (else they run past it)
  bool truncate = true;  // leave out lines after the first that end below the rectangle (else they run past it)
  float lineSpacing = 1.0f;
  Color color = Color::White();
};

struct TextGlyphQuad {
  Vector2 corners[4];  // bottom-left, top-left, top-right, bottom-right; local units
  Rect uv;
  const Texture* texture = nullptr;
  Color32 color;        // a <color> tag's colour when `tagged`
  bool tagged = false;  // else the label's own colour applies
};

struct TextLine {
  std::uint32_t firstChar = 0;  // indices into Chars()
  std::uint32_t endChar = 0;
  float top = 0.0f;  // local units
  float baseline = 0.0f;
  float height = 0.0f;   // from this line's top to the next line's top
  float ascent = 0.0f;   // glyph space above the baseline
  float descent = 0.0f;  // and below it (positive)
  float x = 0.0f;        // where the line starts after alignment
  float width = 0.0f;    // without trailing spaces
  bool visible = true;
};

struct TextCharPosition {
  float x = 0.0f;  // pen position before the character
  float advance = 0.0f;
  int line = 0;
};

class TextGenerator {
 public:
  static constexpr float c_ItalicSlant = 0.21f;  // horizontal shift per unit of height (~12°)

  // Lays out `text` in `rect` (local units). Without a font nothing is laid out.
  void Generate(std::string_view text, const TextSettings& settings, const Rect& rect);

  const std::vector<RichChar>& Chars() const { return m_chars; }
  const std::vector<TextLine>& Lines() const { return m_lines; }
  const std::vector<TextGlyphQuad>& Quads() const { return m_quads; }
  // One entry per character and one more for the end of the text.
  const std::vector<TextCharPosition>& CharPositions() const { return m_positions; }

  // The widest line, and the height of all lines (including those truncated away).
  float TextWidth() const { return m_textWidth; }
  float TextHeight() const { return m_textHeight; }
  // Every line is shown, no word had to be split to wrap, and (when not wrapping) no line is
  // wider than the rectangle.
  bool Fits() const { return m_fits; }
  // Wrapping had to break inside a word wider than the line.
  bool SplitWord() const { return m_splitWord; }

 private:
  std::vector<RichChar> m_chars;
  std::vector<float> m_advances;
  std::vector<TextLine> m_lines;
  std::vector<TextGlyphQuad> m_quads;
  std::vector<TextCharPosition> m_positions;
  float m_textWidth = 0.0f;
  float m_textHeight = 0.0f;
  bool m_fits = true;
  bool m_splitWord = false;
};

}  // namespace engine
