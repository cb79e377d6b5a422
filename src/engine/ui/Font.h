// Font: a typeface turned into signed-distance glyphs on demand (FreeType 2), packed into
// single-channel atlas pages. Text of any size draws crisply from the same glyphs, and the
// distance lets the renderer add outlines and shadows.
//
// Fonts are resources: Resources::Load<Font>("Fonts/NotoSans-Regular SDF") finds the name in
// assets/Fonts/FontTable.json (which maps the game's font names to font files from Debian
// packages, with a bold face and fallbacks for what a face lacks), or a .ttf/.otf file at that
// path. A character the font lacks comes from its fallbacks, else draws the font's own
// "missing glyph" box.
//
// Glyph metrics are in base pixels: the em size the glyphs are rendered at (c_BaseSize); a text
// of font size s scales them by s / c_BaseSize. Atlas values are 0.5 on the outline, rising
// inwards; one unit of value is 2 × c_Spread texels of distance.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/math/Rect.h"

namespace engine {

class Resources;
class Texture;

class Font {
 public:
  static constexpr int c_BaseSize = 48;    // pixels per em of the atlas glyphs
  static constexpr int c_Spread = 6;       // texels of distance each side of the outline
  // Atlas page width and height. The menus and HUD of a language need 30 to 60 glyphs a font,
  // a tenth of a 1024 page; the driver keeps a full copy of every page.
  static constexpr int c_PageSize = 512;
  static constexpr std::string_view c_DefaultFont = "Fonts/NotoSans-Regular SDF";

  struct Glyph {
    float advance = 0.0f;              // base pixels to the next pen position
    Rect plane;                        // the quad around the pen position on the baseline (base pixels, y up)
    Rect uv;                           // in the atlas page, 0..1
    const Texture* texture = nullptr;  // the atlas page; nullptr: nothing to draw (a space)
  };

  ~Font();
  Font(const Font&) = delete;
  Font& operator=(const Font&) = delete;

  // Opens the first file of `regular` that exists (and of `bold` for bold text; synthetic bold
  // without one). nullptr (logged) when none opens.
  static std::shared_ptr<Font> FromFiles(std::string name, const std::vector<std::string>& regular,
                                         const std::vector<std::string>& bold);

  const std::string& Name() const { return m_name; }
  // Characters this font lacks come from these, in order.
  void AddFallback(std::shared_ptr<Font> fallback);

  // The glyph for `c`, rendered into the atlas on first use. Control characters are empty.
  const Glyph& GetGlyph(char32_t c, bool bold);
  // Whether this font itself (not a fallback) has the character.
  bool HasCharacter(char32_t c) const;
  // Extra advance between two characters (base pixels; usually 0 or negative).
  float Kerning(char32_t left, char32_t right) const;

  // Vertical metrics in base pixels: ascender above the baseline, descender (negative) below,
  // line height from one baseline to the next.
  float Ascender() const { return m_ascender; }
  float Descender() const { return m_descender; }
  float LineHeight() const { return m_lineHeight; }

  int PageCount() const;
  const Texture* Page(int index) const;

  // Saves the glyphs made this run to the glyph cache once text has settled. The UI pass calls
  // it once a frame. (New glyphs reach the GPU by themselves, at their page's next draw.)
  void ApplyChanges();
  static void ApplyAllChanges();

  // The loaders for Resources: ".ttf"/".otf" files, and the names of the font table.
  static void RegisterResources(Resources& resources);

 private:
  struct Impl;
  explicit Font(std::string name);

  std::string m_name;
  std::unique_ptr<Impl> m_impl;
  float m_ascender = 0.0f;
  float m_descender = 0.0f;
  float m_lineHeight = 0.0f;
};

}  // namespace engine
