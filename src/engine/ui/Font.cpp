#include "engine/ui/Font.h"

#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_MODULE_H
#include FT_OUTLINE_H

#include <algorithm>
#include <cctype>
#include <cstring>
#include <filesystem>
#include <unordered_map>
#include <unordered_set>

#include "engine/core/JsonValue.h"
#include "engine/core/Log.h"
#include "engine/core/Resources.h"
#include "engine/render/Texture.h"
#include "engine/storage/AtomicFile.h"
#include "engine/storage/DataFolder.h"
#include "engine/ui/FontMaterial.h"

// The build's hash of this file, set by CMake: glyphs cached by other rendering code are not used.
#ifndef BRACKWING_FONT_CODE_HASH
#define BRACKWING_FONT_CODE_HASH "unversioned"
#endif

namespace engine {
namespace {

// One FreeType library for every font, alive while any font is.
struct FtLibrary {
  FT_Library library = nullptr;
  FtLibrary() {
    if (FT_Init_FreeType(&library) != 0) {
      // A null handle is the failure signal: FromFiles tests it and returns no font.
      library = nullptr;
      Log::Error("Font: FreeType could not start; text will not draw");
      return;
    }
    // The distance range of the glyphs: wide enough for outlines and soft shadows.
    FT_Int spread = Font::c_Spread;
    // Both distance renderers get the same spread. GetGlyph renders from a coverage bitmap, which
    // is the job of "bsdf"; "sdf" works straight from outlines.
    FT_Property_Set(library, "bsdf", "spread", &spread);
    FT_Property_Set(library, "sdf", "spread", &spread);
  }
  ~FtLibrary() {
    if (library) FT_Done_FreeType(library);
  }
};

// The static pointer is weak, so the fonts own the library: it closes with the last font and the
// next font starts a new one. A failed start is not kept either, as FromFiles drops its reference
// and a later call tries again.
std::shared_ptr<FtLibrary> SharedLibrary() {
  static std::weak_ptr<FtLibrary> s_library;
  auto library = s_library.lock();
  if (!library) {
    library = std::make_shared<FtLibrary>();
    s_library = library;
  }
  return library;
}

std::vector<Font*> s_fonts;  // every live font, for ApplyAllChanges

// Returns the first candidate that opens and takes the base size, with its path in `opened`; the
// caller must close the face. Files that do not exist are passed over silently, while one that
// exists but fails is logged and the search goes on.
FT_Face OpenFace(FT_Library library, const std::vector<std::string>& candidates, std::string& opened) {
  for (const auto& path : candidates) {
    std::error_code error;
    if (!std::filesystem::exists(path, error)) continue;
    FT_Face face = nullptr;
    if (FT_New_Face(library, path.c_str(), 0, &face) == 0) {
      // A face of fixed bitmap sizes can refuse this size. It is then closed here and counts as
      // unreadable, because all glyph metrics assume c_BaseSize.
      if (FT_Set_Pixel_Sizes(face, 0, Font::c_BaseSize) == 0) {
        opened = path;
        return face;
      }
      FT_Done_Face(face);
    }
    Log::Warningf("Font: '{}' is not a font FreeType can read", path);
  }
  return nullptr;
}

// --- The glyph cache ------------------------------------------------------------------------------
// Turning an outline into distances takes FreeType about a millisecond a glyph, and the menus
// need some fifty at start-up. So the distance pictures a font has made are kept in the data
// folder ("cache/glyphs/<font>.glyphs") and read back at the next start. A file holds one font's
// glyphs under a key of its face files (path, size, time), the glyph size and spread, the
// FreeType version and this code's hash; with any of them changed it is not used. Layout, in this
// machine's byte order: the header, then per glyph its record and w × h bytes, rows top down.

constexpr char c_GlyphMagic[8] = {'B', 'W', 'G', 'L', 'Y', 'P', 'H', '1'};
struct GlyphFileHeader {
  char magic[8];
  std::uint64_t key;
  std::uint64_t count;     // glyph records
  std::uint64_t checksum;  // FNV-1a of everything after the header
};
struct GlyphRecord {
  std::uint64_t glyphKey;  // the character, and bit 32 for bold
  float advance;           // base pixels
  std::int32_t left, top;  // FreeType's bitmap_left and bitmap_top
  std::int32_t width, height;
};
static_assert(sizeof(GlyphFileHeader) == 32 && sizeof(GlyphRecord) == 32, "written as they lie in memory");

std::uint64_t Fnv1a(std::uint64_t hash, const void* data, std::size_t size) {
  const auto* bytes = static_cast<const unsigned char*>(data);
  for (std::size_t i = 0; i < size; ++i) hash = (hash ^ bytes[i]) * 1099511628211ull;
  return hash;
}
constexpr std::uint64_t c_FnvStart = 14695981039346656037ull;

// What identifies the pictures a face file gives: its path, size and modification time.
std::uint64_t HashFaceFile(std::uint64_t hash, const std::string& path) {
  hash = Fnv1a(hash, path.data(), path.size() + 1);
  std::error_code error;
  const auto size = static_cast<std::uint64_t>(std::filesystem::file_size(path, error));
  const auto time = std::filesystem::last_write_time(path, error).time_since_epoch().count();
  hash = Fnv1a(hash, &size, sizeof size);
  return Fnv1a(hash, &time, sizeof time);
}

std::string CacheFileName(const std::string& fontName) {
  std::string file;
  for (char c : fontName) file += std::isalnum(static_cast<unsigned char>(c)) ? c : '_';
  return file + ".glyphs";
}

}  // namespace

struct Font::Impl {
  std::shared_ptr<FtLibrary> library;
  FT_Face regular = nullptr;
  FT_Face bold = nullptr;
  std::vector<std::shared_ptr<Font>> fallbacks;
  std::unordered_map<std::uint64_t, Glyph> glyphs;
  std::vector<std::unique_ptr<Texture>> pages;
  // Where each page's glyphs lie: with their pictures in `made` they are the page again, so
  // the page's pixels need not stay on the CPU once it is on the GPU.
  struct Placed {
    std::uint64_t key;
    int x, y;
  };
  std::vector<std::vector<Placed>> placed;
  // The pen is the corner of the next free cell in the last page, and rowHeight is the tallest
  // cell in the current row so far.
  int penX = 0;
  int penY = 0;
  int rowHeight = 0;

  // A glyph as FreeType made it, before it has a place in the atlas: what the cache keeps.
  struct Made {
    float advance = 0.0f;
    int left = 0, top = 0, width = 0, height = 0;
    std::vector<unsigned char> pixels;  // rows top down; empty: nothing to draw
  };
  std::unordered_map<std::uint64_t, Made> made;  // read from the cache, and made this run
  std::string cachePath;                         // empty: no cache
  std::uint64_t cacheKey = 0;
  bool cacheDirty = false;  // glyphs made since the file was read or written
  int quietFrames = 0;      // frames since the last glyph was made

  ~Impl() {
    if (cacheDirty) WriteCache();
    if (bold) FT_Done_Face(bold);
    if (regular) FT_Done_Face(regular);
  }

  // The glyph's distance picture from FreeType; no picture when it has no outline (a space) or
  // cannot be loaded.
  static Made Render(FT_Face face, FT_UInt index, bool synthetic) {
    Made out;
    if (FT_Load_Glyph(face, index, FT_LOAD_NO_HINTING | FT_LOAD_NO_BITMAP) != 0) return out;
    FT_GlyphSlot slot = face->glyph;
    out.advance = static_cast<float>(slot->advance.x) / 64.0f;
    if (slot->format != FT_GLYPH_FORMAT_OUTLINE || slot->outline.n_points <= 0) return out;
    if (synthetic) {
      // Thicker strokes for bold from a face that has no bold: about a 24th of the em.
      const FT_Pos strength = static_cast<FT_Pos>(c_BaseSize * 64 / 24);
      FT_Outline_EmboldenXY(&slot->outline, strength, strength);
      out.advance += static_cast<float>(strength) / 64.0f;
    }
    // Rendering to coverage first and then to distance uses FreeType's bitmap-based distance
    // renderer, which copes with the overlapping contours that many display fonts have.
    if (FT_Render_Glyph(slot, FT_RENDER_MODE_NORMAL) != 0 || FT_Render_Glyph(slot, FT_RENDER_MODE_SDF) != 0) return out;
    const FT_Bitmap& bitmap = slot->bitmap;
    const int w = static_cast<int>(bitmap.width);
    const int h = static_cast<int>(bitmap.rows);
    if (w <= 0 || h <= 0) return out;
    out.left = slot->bitmap_left;
    out.top = slot->bitmap_top;
    out.width = w;
    out.height = h;
    out.pixels.resize(static_cast<std::size_t>(w) * static_cast<std::size_t>(h));
    const int pitch = bitmap.pitch;
    for (int row = 0; row < h; ++row) {
      const unsigned char* source = pitch >= 0 ? bitmap.buffer + row * pitch : bitmap.buffer + (h - 1 - row) * (-pitch);
      std::memcpy(out.pixels.data() + static_cast<std::size_t>(row) * static_cast<std::size_t>(w), source,
                  static_cast<std::size_t>(w));
    }
    return out;
  }

  // The glyph with a place in the atlas for its picture.
  Glyph Place(std::uint64_t key, const Made& made) {
    Glyph glyph;
    glyph.advance = made.advance;
    int page = 0;
    int x = 0;
    int y = 0;
    const int w = made.width;
    const int h = made.height;
    if (w <= 0 || h <= 0 || !Allocate(w, h, page, x, y)) return glyph;
    Texture& texture = *pages[static_cast<std::size_t>(page)];
    Draw(texture, made, x, y);
    placed[static_cast<std::size_t>(page)].push_back({key, x, y});
    glyph.plane = Rect(static_cast<float>(made.left), static_cast<float>(made.top - h), static_cast<float>(w),
                       static_cast<float>(h));
    constexpr float inv = 1.0f / static_cast<float>(c_PageSize);
    glyph.uv = Rect(static_cast<float>(x) * inv, static_cast<float>(y) * inv, static_cast<float>(w) * inv,
                    static_cast<float>(h) * inv);
    glyph.texture = &texture;
    return glyph;
  }

  // Only the glyph's block goes to a page already on the GPU.
  static void Draw(Texture& page, const Made& made, int x, int y) {
    // The picture's rows run top down; the atlas's bottom up.
    std::vector<unsigned char> flipped(made.pixels.size());
    const auto w = static_cast<std::size_t>(made.width);
    for (int row = 0; row < made.height; ++row) {
      std::memcpy(flipped.data() + static_cast<std::size_t>(made.height - 1 - row) * w,
                  made.pixels.data() + static_cast<std::size_t>(row) * w, w);
    }
    page.SetPixelsRegion(x, y, made.width, made.height, flipped.data());
  }

  // A page's pixels again, from its glyphs.
  bool Redraw(std::size_t page) {
    Texture& texture = *pages[page];
    for (const Placed& glyph : placed[page]) {
      const auto it = made.find(glyph.key);
      if (it == made.end()) return false;
      Draw(texture, it->second, glyph.x, glyph.y);
    }
    return true;
  }

  void ReadCache() {
    if (cachePath.empty() || !AtomicFile::Exists(cachePath)) return;
    std::string error;
    const std::optional<std::string> bytes = AtomicFile::Read(cachePath, &error);
    // Whatever is wrong with the file, the glyphs are simply made again and the file replaced.
    cacheDirty = true;
    if (!bytes) {
      Log::Warningf("Font: cannot read the glyph cache '{}' ({})", cachePath, error);
      return;
    }
    GlyphFileHeader header{};
    if (bytes->size() < sizeof header) return Damaged();
    std::memcpy(&header, bytes->data(), sizeof header);
    if (std::memcmp(header.magic, c_GlyphMagic, sizeof c_GlyphMagic - 1) != 0) return Damaged();
    // Another layout (the mark's last digit), font file or FreeType: expected, not worth a word.
    if (header.magic[7] != c_GlyphMagic[7] || header.key != cacheKey) return;
    if (Fnv1a(c_FnvStart, bytes->data() + sizeof header, bytes->size() - sizeof header) != header.checksum) {
      return Damaged();
    }
    std::unordered_map<std::uint64_t, Made> read;
    std::size_t at = sizeof header;
    for (std::uint64_t i = 0; i < header.count; ++i) {
      GlyphRecord record{};
      if (bytes->size() - at < sizeof record) return Damaged();
      std::memcpy(&record, bytes->data() + at, sizeof record);
      at += sizeof record;
      if (record.width < 0 || record.height < 0 || record.width > c_PageSize || record.height > c_PageSize) {
        return Damaged();
      }
      const std::size_t size = static_cast<std::size_t>(record.width) * static_cast<std::size_t>(record.height);
      if (bytes->size() - at < size) return Damaged();
      Made glyph{record.advance, record.left, record.top, record.width, record.height, {}};
      glyph.pixels.assign(bytes->data() + at, bytes->data() + at + size);
      at += size;
      read.emplace(record.glyphKey, std::move(glyph));
    }
    if (at != bytes->size()) return Damaged();
    made = std::move(read);
    cacheDirty = false;
  }

  void Damaged() { Log::Warningf("Font: the glyph cache '{}' is damaged; its glyphs are made again", cachePath); }

  void WriteCache() {
    cacheDirty = false;
    if (cachePath.empty()) return;
    // In character order, so the same glyphs always give the same file.
    std::vector<std::uint64_t> keys;
    keys.reserve(made.size());
    for (const auto& entry : made) keys.push_back(entry.first);
    std::sort(keys.begin(), keys.end());
    std::string body;
    for (const std::uint64_t glyphKey : keys) {
      const Made& glyph = made.at(glyphKey);
      const GlyphRecord record{glyphKey, glyph.advance, glyph.left, glyph.top, glyph.width, glyph.height};
      body.append(reinterpret_cast<const char*>(&record), sizeof record);
      body.append(reinterpret_cast<const char*>(glyph.pixels.data()), glyph.pixels.size());
    }
    GlyphFileHeader header{};
    std::memcpy(header.magic, c_GlyphMagic, sizeof c_GlyphMagic);
    header.key = cacheKey;
    header.count = made.size();
    header.checksum = Fnv1a(c_FnvStart, body.data(), body.size());
    std::string bytes(reinterpret_cast<const char*>(&header), sizeof header);
    bytes += body;
    if (StorageResult written = AtomicFile::Write(cachePath, bytes); !written) {
      Log::Warningf("Font: the glyph cache is not kept ({})", written.message);
    }
  }

  // A free spot of `w` × `h` texels (plus a texel of padding) in the last page, or a new page.
  bool Allocate(int w, int h, int& page, int& x, int& y) {
    // A cell is the glyph plus one texel, so the largest glyph that fits is c_PageSize - 1 on a
    // side; a larger one would not fit even in an empty page.
    if (w + 1 > c_PageSize || h + 1 > c_PageSize) return false;
    // A new page is needed when there is none, when the glyph must wrap but the next row would run
    // off the page, or when it fits the row's width but not the height left. Otherwise it wraps or
    // stays in the row. With the pen at (1000, 0), rowHeight 60 and a 40 × 50 glyph, 1041 exceeds
    // 1024 but 60 + 51 does not, so the pen moves to (0, 60) and the glyph lands at (1, 61).
    if (pages.empty() || (penX + w + 1 > c_PageSize && penY + rowHeight + h + 1 > c_PageSize) ||
        (penX + w + 1 <= c_PageSize && penY + h + 1 > c_PageSize)) {
      NewPage();
    } else if (penX + w + 1 > c_PageSize) {
      penY += rowHeight;
      penX = 0;
      rowHeight = 0;
    }
    page = static_cast<int>(pages.size()) - 1;
    // The padding texel goes on the low side of each glyph, which keeps bilinear sampling from
    // mixing in the neighbour.
    x = penX + 1;
    y = penY + 1;
    penX += w + 1;
    rowHeight = std::max(rowHeight, h + 1);
    return true;
  }

  void NewPage() {
    auto texture = std::make_unique<Texture>(c_PageSize, c_PageSize, TextureFormat::R8, false);
    texture->SetWrapMode(TextureWrapMode::Clamp);
    texture->SetFilterMode(FilterMode::Bilinear);
    texture->DropCpuCopyOnUpload([this, page = pages.size()](Texture&) { return Redraw(page); });
    // The glyph pictures are the page: its pixels are made only for an upload or a read.
    texture->FreeCpuCopy();
    pages.push_back(std::move(texture));
    placed.emplace_back();
    penX = 0;
    penY = 0;
    rowHeight = 0;
  }
};

// The list holds plain pointers, so the destructor has to take this font out again before
// ApplyAllChanges next walks it.
Font::Font(std::string name) : m_name(std::move(name)), m_impl(std::make_unique<Impl>()) { s_fonts.push_back(this); }

Font::~Font() { std::erase(s_fonts, this); }

std::shared_ptr<Font> Font::FromFiles(std::string name, const std::vector<std::string>& regular,
                                      const std::vector<std::string>& bold) {
  auto library = SharedLibrary();
  if (!library->library) return nullptr;
  std::string opened;
  FT_Face face = OpenFace(library->library, regular, opened);
  if (!face) {
    Log::Warningf("Font: none of the files of '{}' could be opened", name);
    return nullptr;
  }
  std::shared_ptr<Font> font(new Font(std::move(name)));
  font->m_impl->library = std::move(library);
  font->m_impl->regular = face;
  std::uint64_t key = Fnv1a(c_FnvStart, BRACKWING_FONT_CODE_HASH, sizeof BRACKWING_FONT_CODE_HASH);
  key = HashFaceFile(key, opened);
  if (!bold.empty()) {
    font->m_impl->bold = OpenFace(font->m_impl->library->library, bold, opened);
    if (font->m_impl->bold) key = HashFaceFile(key, opened);
  }
  FT_Int major = 0, minor = 0, patch = 0;
  FT_Library_Version(font->m_impl->library->library, &major, &minor, &patch);
  const std::int32_t parameters[] = {c_BaseSize, c_Spread, major, minor, patch, font->m_impl->bold ? 1 : 0};
  key = Fnv1a(key, parameters, sizeof parameters);
  if (const std::string data = DataFolder::Path(); !data.empty()) {
    font->m_impl->cachePath = data + "/cache/glyphs/" + CacheFileName(font->m_name);
    font->m_impl->cacheKey = key;
    font->m_impl->ReadCache();
  }
  const FT_Size_Metrics& metrics = face->size->metrics;
  font->m_ascender = static_cast<float>(metrics.ascender) / 64.0f;
  font->m_descender = static_cast<float>(metrics.descender) / 64.0f;
  font->m_lineHeight = static_cast<float>(metrics.height) / 64.0f;
  if (font->m_lineHeight <= 0.0f) font->m_lineHeight = font->m_ascender - font->m_descender;
  return font;
}

// Null and the font itself are ignored. Glyphs already cached are not looked up again, so a
// fallback affects only characters first requested after it is added.
void Font::AddFallback(std::shared_ptr<Font> fallback) {
  if (fallback && fallback.get() != this) m_impl->fallbacks.push_back(std::move(fallback));
}

bool Font::HasCharacter(char32_t c) const { return FT_Get_Char_Index(m_impl->regular, c) != 0; }

float Font::Kerning(char32_t left, char32_t right) const {
  FT_Face face = m_impl->regular;
  if (!FT_HAS_KERNING(face)) return 0.0f;
  const FT_UInt a = FT_Get_Char_Index(face, left);
  const FT_UInt b = FT_Get_Char_Index(face, right);
  if (a == 0 || b == 0) return 0.0f;
  FT_Vector delta{};
  if (FT_Get_Kerning(face, a, b, FT_KERNING_UNFITTED, &delta) != 0) return 0.0f;
  return static_cast<float>(delta.x) / 64.0f;
}

const Font::Glyph& Font::GetGlyph(char32_t c, bool bold) {
  const std::uint64_t key = static_cast<std::uint64_t>(c) | (bold ? (1ull << 32) : 0ull);
  if (auto it = m_impl->glyphs.find(key); it != m_impl->glyphs.end()) return it->second;
  Glyph glyph;
  if (c < 0x20 || c == 0x7F) return m_impl->glyphs.emplace(key, glyph).first->second;

  FT_Face face = m_impl->regular;
  FT_UInt index = FT_Get_Char_Index(face, c);
  if (index == 0) {
    for (const auto& fallback : m_impl->fallbacks) {
      if (fallback->HasCharacter(c)) return m_impl->glyphs.emplace(key, fallback->GetGlyph(c, bold)).first->second;
    }
    // No font has it: this font's missing-glyph box (index 0) shows that something is missing.
  }
  bool synthetic = bold;
  if (bold && m_impl->bold) {
    if (const FT_UInt boldIndex = FT_Get_Char_Index(m_impl->bold, c); boldIndex != 0 || index == 0) {
      face = m_impl->bold;
      index = boldIndex;
      synthetic = false;
    }
  }
  auto made = m_impl->made.find(key);
  if (made == m_impl->made.end()) {
    made = m_impl->made.emplace(key, Impl::Render(face, index, synthetic)).first;
    m_impl->cacheDirty = true;
    m_impl->quietFrames = 0;
  }
  return m_impl->glyphs.emplace(key, m_impl->Place(key, made->second)).first->second;
}

int Font::PageCount() const { return static_cast<int>(m_impl->pages.size()); }

const Texture* Font::Page(int index) const {
  if (index < 0 || index >= PageCount()) return nullptr;
  return m_impl->pages[static_cast<std::size_t>(index)].get();
}

void Font::ApplyChanges() {
  // The pages need nothing: a new glyph's block reaches the GPU at the page's next draw.
  // New glyphs are kept once the text has settled (a couple of seconds without one), so a
  // screen full of new text is written once, and a run that ends badly still keeps them.
  constexpr int c_QuietFramesBeforeSaving = 120;
  if (m_impl->cacheDirty && ++m_impl->quietFrames >= c_QuietFramesBeforeSaving) m_impl->WriteCache();
}

void Font::ApplyAllChanges() {
  for (Font* font : s_fonts) font->ApplyChanges();
}

// --- Resources ---------------------------------------------------------------------------------

namespace {

constexpr std::string_view c_TablePath = "Fonts/FontTable.json";
constexpr std::string_view c_Prefix = "Fonts/";

bool ReadTable(Resources& resources, JsonValue& table) {
  std::string text;
  const std::string path = resources.FullPath(c_TablePath);
  if (!Resources::ReadTextFile(path, text)) return false;
  std::string error;
  auto parsed = JsonValue::Parse(text, &error);
  if (!parsed || !parsed->IsObject()) {
    Log::Errorf("Font: '{}' is not a JSON object ({}); no font names resolve", path,
                error.empty() ? std::string(parsed ? parsed->TypeName() : "unreadable") : error);
    return false;
  }
  table = std::move(*parsed);
  return true;
}

// The table entry named by a resource path "Fonts/<name>" in `section`, or nullptr.
const JsonValue* FindEntry(const JsonValue& table, std::string_view section, const std::string& path) {
  if (path.compare(0, c_Prefix.size(), c_Prefix) != 0) return nullptr;
  const JsonValue* entry = table[section].Find(path.substr(c_Prefix.size()));
  return entry && entry->IsObject() ? entry : nullptr;
}

std::vector<std::string> Files(const JsonValue& entry, const char* member, Resources& resources) {
  std::vector<std::string> out;
  const JsonValue* files = entry.Find(member);
  if (!files) return out;
  auto add = [&](const JsonValue& value) {
    if (!value.IsString()) return;
    std::string file = value.AsString();
    // Paths not starting at the root are inside the assets folder (a font a user dropped in).
    if (!file.empty() && file[0] != '/') file = resources.FullPath(file);
    out.push_back(std::move(file));
  };
  if (files->IsArray()) {
    for (const auto& value : files->Items()) add(value);
  } else {
    add(*files);
  }
  return out;
}

Color ReadColor(const JsonValue& entry, const char* member, Color fallback) {
  if (const std::string* text = entry[member].StringIf()) Color::TryParseHtmlString(*text, fallback);
  return fallback;
}

float ReadFloat(const JsonValue& entry, const char* member, float fallback) { return entry[member].AsFloat(fallback); }

}  // namespace

void Font::RegisterResources(Resources& resources) {
  Resources* res = &resources;
  resources.RegisterLoader<Font>({".ttf", ".otf"}, [](const std::string& fullPath, const std::string& resourcePath) {
    const auto slash = resourcePath.find_last_of('/');
    return Font::FromFiles(slash == std::string::npos ? resourcePath : resourcePath.substr(slash + 1), {fullPath}, {});
  });
  resources.RegisterGenerator<Font>({}, [res](const std::string&, const std::string& resourcePath) {
    // Fallbacks load through Resources too; a table whose fallbacks lead back to a font being
    // made is cut there rather than recursing for ever.
    static std::unordered_set<std::string> s_making;
    JsonValue table;
    if (!ReadTable(*res, table)) return std::shared_ptr<Font>();
    const JsonValue* entry = FindEntry(table, "fonts", resourcePath);
    if (!entry || s_making.count(resourcePath)) return std::shared_ptr<Font>();
    auto font = Font::FromFiles(resourcePath.substr(c_Prefix.size()), Files(*entry, "files", *res),
                                Files(*entry, "boldFiles", *res));
    if (!font) return font;
    s_making.insert(resourcePath);
    for (const JsonValue& name : (*entry)["fallbacks"].Items()) {
      if (!name.IsString()) continue;
      const std::string path = std::string(c_Prefix) + name.AsString();
      if (s_making.count(path)) continue;
      font->AddFallback(res->Get<Font>(path));
    }
    s_making.erase(resourcePath);
    return font;
  });
  resources.RegisterGenerator<FontMaterial>({}, [res](const std::string&, const std::string& resourcePath) {
    JsonValue table;
    if (!ReadTable(*res, table)) return std::shared_ptr<FontMaterial>();
    const JsonValue* entry = FindEntry(table, "materials", resourcePath);
    if (!entry) return std::shared_ptr<FontMaterial>();
    auto material = std::make_shared<FontMaterial>();
    material->name = resourcePath.substr(c_Prefix.size());
    material->outlineWidth = ReadFloat(*entry, "outlineWidth", 0.0f);
    material->outlineColor = ReadColor(*entry, "outlineColor", Color::Black());
    material->shadowColor = ReadColor(*entry, "shadowColor", Color::Clear());
    const JsonValue& offset = (*entry)["shadowOffset"];
    if (offset.Size() == 2 && offset[0].FitsFloat() && offset[1].FitsFloat()) {
      material->shadowOffset = Vector2(offset[0].AsFloat(), offset[1].AsFloat());
    }
    return material;
  });
}

}  // namespace engine
