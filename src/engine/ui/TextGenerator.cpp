#include "engine/ui/TextGenerator.h"

#include "engine/ui/Font.h"

namespace engine {
namespace {

bool IsSpace(char32_t c) { return c == U' ' || c == U'\t' || c == 0x3000; }
// Zero-width break opportunities a translator can place in a long compound word.
bool IsSoftBreak(char32_t c) { return c == 0x200B || c == 0x00AD; }
// A line may end just after these, keeping them on the line: "Feuer-/Pause", "Ein/Aus".
bool BreaksAfter(char32_t c) { return c == U'-' || c == U'/' || c == 0x2013 || c == 0x2014 || IsSoftBreak(c); }

}  // namespace

void TextGenerator::Generate(std::string_view text, const TextSettings& settings, const Rect& rect) {
  m_chars.clear();
  m_advances.clear();
  m_lines.clear();
  m_quads.clear();
  m_positions.clear();
  m_textWidth = 0.0f;
  m_textHeight = 0.0f;
  m_fits = true;
  m_splitWord = false;
  Font* font = settings.font;
  if (!font) return;
  RichText::Parse(text, settings.fontSize, settings.bold, settings.italic, settings.richText, m_chars);
  constexpr float base = static_cast<float>(Font::c_BaseSize);

  // Advances, with kerning between neighbours of the same style.
  m_advances.resize(m_chars.size());
  for (std::size_t i = 0; i < m_chars.size(); ++i) {
    const RichChar& c = m_chars[i];
    const float scale = c.size / base;
    float advance = 0.0f;
    if (c.code == U'\t') {
      advance = font->GetGlyph(U' ', c.bold).advance * 4.0f * scale;
    } else if (IsSoftBreak(c.code)) {
      advance = 0.0f;
    } else if (c.code != U'\n' && c.code != U'\r') {
      advance = font->GetGlyph(c.code, c.bold).advance * scale;
      if (i + 1 < m_chars.size() && m_chars[i + 1].size == c.size) {
        advance += font->Kerning(c.code, m_chars[i + 1].code) * scale;
      }
    }
    m_advances[i] = advance;
  }

  // Line breaks: at '\n', and when wrapping, at the last space or soft break opportunity that
  // still fits. A word never breaks inside unless it is wider than the line on its own; then
  // the text does not fit, so a best-fit label shrinks until every word has a line of its own.
  const float maxWidth = rect.width;
  auto endLine = [&](std::uint32_t first, std::uint32_t end) {
    TextLine line;
    line.firstChar = first;
    line.endChar = end;
    m_lines.push_back(line);
  };
  std::uint32_t start = 0;
  float x = 0.0f;
  // The last opportunity on this line: the line would end at breakEnd, the next begin at breakNext.
  std::int64_t breakEnd = -1;
  std::uint32_t breakNext = 0;
  const auto count = static_cast<std::uint32_t>(m_chars.size());
  for (std::uint32_t i = 0; i < count; ++i) {
    const char32_t code = m_chars[i].code;
    if (code == U'\n') {
      endLine(start, i);
      start = i + 1;
      x = 0.0f;
      breakEnd = -1;
      continue;
    }
    const float advance = m_advances[i];
    if (settings.wrap && !IsSpace(code) && i > start && x + advance > maxWidth + 0.01f) {
      if (breakEnd >= static_cast<std::int64_t>(start) && breakNext > start) {
        endLine(start, static_cast<std::uint32_t>(breakEnd));
        start = breakNext;
      } else {
        endLine(start, i);
        start = i;
        m_fits = false;
        m_splitWord = true;
      }
      breakEnd = -1;
      x = 0.0f;
      for (std::uint32_t j = start; j < i; ++j) x += m_advances[j];
    }
    if (IsSpace(code)) {
      breakEnd = i;
      breakNext = i + 1;
    } else if (BreaksAfter(code) && i > start && !IsSpace(m_chars[i - 1].code) && i + 1 < count &&
               !IsSpace(m_chars[i + 1].code)) {
      // Inside a word only: a dash standing alone between spaces breaks at its spaces.
      breakEnd = i + 1;
      breakNext = i + 1;
    }
    x += advance;
  }
  endLine(start, count);

  // Line metrics: each line is as tall as its largest characters.
  for (TextLine& line : m_lines) {
    float size = 0.0f;
    for (std::uint32_t i = line.firstChar; i < line.endChar; ++i) size = Mathf::Max(size, m_chars[i].size);
    if (size <= 0.0f) {
      size = line.endChar < count ? m_chars[line.endChar].size
                                  : (line.firstChar > 0 ? m_chars[line.firstChar - 1].size : settings.fontSize);
    }
    const float scale = size / base;
    line.ascent = font->Ascender() * scale;
    line.descent = -font->Descender() * scale;
    line.height = font->LineHeight() * scale * settings.lineSpacing;
    float width = 0.0f;
    float trailing = 0.0f;
    for (std::uint32_t i = line.firstChar; i < line.endChar; ++i) {
      width += m_advances[i];
      trailing = IsSpace(m_chars[i].code) ? trailing + m_advances[i] : 0.0f;
    }
    line.width = width - trailing;
    m_textWidth = Mathf::Max(m_textWidth, line.width);
  }

  // Which lines fit, and the height of the block they make. A line's glyph height is its
  // ascender plus descender; the spacing after the last line does not count. The first line
  // always shows, even when it is taller than the rectangle: a face with a taller line (the
  // Cyrillic one) must not make a score or a count vanish; it only counts as not fitting, so
  // best fit still shrinks it.
  auto glyphHeight = [](const TextLine& line) { return line.ascent + line.descent; };
  float y = 0.0f;
  float visibleHeight = 0.0f;
  std::size_t visibleLines = 0;
  for (std::size_t i = 0; i < m_lines.size(); ++i) {
    const float bottom = y + glyphHeight(m_lines[i]);
    if (settings.truncate && bottom > rect.height + 0.5f) {
      m_fits = false;
      if (i > 0) break;
    }
    visibleHeight = bottom;
    ++visibleLines;
    y += m_lines[i].height;
  }
  {
    float total = 0.0f;
    for (std::size_t i = 0; i < m_lines.size(); ++i) {
      total = (i + 1 == m_lines.size()) ? total + glyphHeight(m_lines[i]) : total + m_lines[i].height;
    }
    m_textHeight = total;
  }
  if (!settings.wrap && m_textWidth > rect.width + 0.01f) m_fits = false;

  const float hAlign = AnchorHorizontal(settings.alignment);
  const float vAlign = AnchorVerticalFromTop(settings.alignment);
  const float blockHeight = settings.truncate ? visibleHeight : m_textHeight;
  float top = rect.yMax() - (rect.height - blockHeight) * vAlign;
  for (std::size_t i = 0; i < m_lines.size(); ++i) {
    TextLine& line = m_lines[i];
    line.visible = i < visibleLines || !settings.truncate;
    line.top = top;
    line.baseline = top - line.ascent;
    line.x = rect.xMin() + (rect.width - line.width) * hAlign;
    top -= line.height;
  }

  // Glyph quads and character positions.
  m_positions.resize(m_chars.size() + 1);
  const Color32 defaultColor(settings.color);
  for (std::size_t li = 0; li < m_lines.size(); ++li) {
    const TextLine& line = m_lines[li];
    float pen = line.x;
    for (std::uint32_t i = line.firstChar; i < line.endChar; ++i) {
      const RichChar& c = m_chars[i];
      m_positions[i] = TextCharPosition{pen, m_advances[i], static_cast<int>(li)};
      if (line.visible && !IsSpace(c.code) && !IsSoftBreak(c.code)) {
        const Font::Glyph& glyph = font->GetGlyph(c.code, c.bold);
        if (glyph.texture) {
          const float scale = c.size / base;
          const float x0 = pen + glyph.plane.x * scale;
          const float x1 = x0 + glyph.plane.width * scale;
          const float y0 = line.baseline + glyph.plane.y * scale;
          const float y1 = y0 + glyph.plane.height * scale;
          const float slant = c.italic ? c_ItalicSlant : 0.0f;
          TextGlyphQuad quad;
          quad.corners[0] = Vector2(x0 + slant * (y0 - line.baseline), y0);
          quad.corners[1] = Vector2(x0 + slant * (y1 - line.baseline), y1);
          quad.corners[2] = Vector2(x1 + slant * (y1 - line.baseline), y1);
          quad.corners[3] = Vector2(x1 + slant * (y0 - line.baseline), y0);
          quad.uv = glyph.uv;
          quad.texture = glyph.texture;
          quad.color = c.hasColor ? c.color : defaultColor;
          quad.tagged = c.hasColor;
          m_quads.push_back(quad);
        }
      }
      pen += m_advances[i];
    }
    // The character that ended the line (a '\n' or the space it broke at) sits at its end.
    const float end = line.x + line.width;
    for (std::uint32_t i = line.endChar;
         i < m_chars.size() && (li + 1 == m_lines.size() || i < m_lines[li + 1].firstChar); ++i) {
      m_positions[i] = TextCharPosition{end, 0.0f, static_cast<int>(li)};
    }
  }
  const TextLine& last = m_lines.back();
  float endX = last.x;
  for (std::uint32_t i = last.firstChar; i < last.endChar; ++i) endX += m_advances[i];
  m_positions[m_chars.size()] = TextCharPosition{endX, 0.0f, static_cast<int>(m_lines.size() - 1)};
}

}  // namespace engine
