// Texture: a 2-D picture the renderer samples: loaded from a PNG (Resources::Load<Texture>) or
// made at run time from pixels. The pixels stay on the CPU as well, so headless runs and tests
// can read them, unless the texture has a pixel source (DropCpuCopyOnUpload): then a GPU
// backend frees them once it has uploaded them, and the source gives them again whenever they
// are needed — a read, or a new upload after a change of the texture resolution limit.
//
// Rows run bottom to top (row 0 is the bottom of the picture, as texture coordinate v = 0);
// PNG files are flipped on load. Changes reach the GPU only with Apply(), as elsewhere.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/math/Color.h"
#include "engine/render/GpuLink.h"

namespace engine {

enum class TextureFormat : std::uint8_t {
  RGBA8,  // 4 bytes per pixel: r, g, b, a
  R8,     // 1 byte per pixel (font distance atlases, masks); samples as (r, r, r, 1) in shaders
};

enum class FilterMode : std::uint8_t { Point, Bilinear, Trilinear };
enum class TextureWrapMode : std::uint8_t { Repeat, Clamp, Mirror };

class Texture {
 public:
  // A black, transparent texture of that size. Sizes below 1 become 1.
  Texture(int width, int height, TextureFormat format = TextureFormat::RGBA8, bool mipmaps = true);

  static int BytesPerPixel(TextureFormat format) { return format == TextureFormat::RGBA8 ? 4 : 1; }

  const std::string& Name() const { return m_name; }
  void SetName(std::string name) { m_name = std::move(name); }
  int Width() const { return m_width; }
  int Height() const { return m_height; }
  TextureFormat Format() const { return m_format; }
  bool HasMipmaps() const { return m_mipmaps; }

  // --- Pixels (bottom row first) ------------------------------------------------------------
  // Width × Height pixels in the texture's own format.
  void SetPixels(const void* data);
  // RGBA8 textures take the colours as they are; R8 textures take the red channel.
  void SetPixels32(const Color32* pixels);
  void SetPixel(int x, int y, const Color32& color);  // outside the texture: ignored
  Color32 GetPixel(int x, int y) const;               // clamped to the edge; R8 reads (r, r, r, 255)
  // Bilinear sample at texture coordinates (0..1, clamped), the way the GPU filters.
  Color GetPixelBilinear(float u, float v) const;
  const std::vector<std::uint8_t>& RawData() const {
    EnsureCpuCopy();
    return m_pixels;
  }
  std::vector<std::uint8_t>& MutableRawData() {
    EnsureCpuCopy();
    return m_pixels;
  }
  // Writes a `width` × `height` block of pixels in the texture's own format (bottom row first)
  // at (x, y); parts outside the texture are cut off. Unlike the other writes it needs no
  // Apply(): a texture already on the GPU gets just this block at its next draw (a glyph added
  // to a font atlas), one that is not yet gets it with its first upload. A texture whose pixels
  // were freed keeps them freed: its source gives the block with the rest when needed.
  void SetPixelsRegion(int x, int y, int width, int height, const std::uint8_t* data);
  // New size (and format), all pixels cleared, e.g. a growing glyph atlas. Forgets the pixel
  // source (it would give the old picture).
  void Reinitialize(int width, int height, TextureFormat format);
  void Reinitialize(int width, int height) { Reinitialize(width, height, m_format); }
  // Hands the current pixels to the GPU; they are drawn from the next draw on.
  void Apply();

  // --- Keeping the pixels --------------------------------------------------------------------
  // Fills the texture's pixels again (SetPixels and the like) from wherever they came from: the
  // file, the generator, a font's glyphs. It must give the current pixels, blocks written with
  // SetPixelsRegion included. False when it cannot.
  using PixelSource = std::function<bool(Texture&)>;
  // For a texture nothing reads back while it draws: once a GPU backend has uploaded it, the
  // pixels are freed, and `source` makes them again when something reads them or a new upload
  // needs them. Headless runs never upload, so they keep the pixels. Without a source nothing
  // is dropped.
  void DropCpuCopyOnUpload(PixelSource source);
  // The source for a texture that `make` makes again whole (a recipe, a generator): its pixels,
  // when the new texture has this one's size and format.
  static PixelSource MadeAgainBy(std::function<std::shared_ptr<Texture>()> make);
  // With a source: frees the pixels now, not only after an upload (a font page, whose glyphs
  // are its source, need never hold them unless something reads it).
  void FreeCpuCopy();
  bool HasCpuCopy() const { return !m_cpuCopyDropped; }
  // Makes the pixels again from the source if they were freed; false when they are not there
  // and cannot be made (the texture then reads as black, transparent).
  bool EnsureCpuCopy() const;

  // Backend hooks. After a full upload of the current pixels: frees them if asked to. The
  // blocks written since the last upload, for a backend that has the rest (see
  // SetPixelsRegion); the backend empties the list when it has taken them.
  void UploadedToGpu() const;
  struct Region {
    int x = 0, y = 0, width = 0, height = 0;
    std::vector<std::uint8_t> pixels;
  };
  std::vector<Region>& PendingRegions() const { return m_regions; }

  // --- Sampling ------------------------------------------------------------------------------
  FilterMode GetFilterMode() const { return m_filter; }
  void SetFilterMode(FilterMode mode);
  TextureWrapMode GetWrapMode() const { return m_wrap; }
  void SetWrapMode(TextureWrapMode mode);

  // --- Files ---------------------------------------------------------------------------------
  // Decodes a PNG (or another picture stb_image reads) into an RGBA8 texture with mipmaps.
  // nullptr (and a warning naming the file) when it cannot.
  static std::shared_ptr<Texture> LoadImageFile(const std::string& fullPath);
  // The pixels as RGBA into a PNG file, written atomically. False (logged) on failure.
  bool WritePng(const std::string& fullPath) const;

  // Backend bookkeeping: bumped by Apply() and by sampling changes.
  std::uint64_t Version() const { return m_version; }
  // A number no other texture of the run has (a copy gets its own): with Version() it names
  // these exact pixels, for tables worked out from them once (a cloud atlas's tile insets).
  std::uint64_t Serial() const { return m_serial.value; }
  GpuLink& Gpu() const { return m_gpu; }

 private:
  std::string m_name;
  int m_width = 1;
  int m_height = 1;
  TextureFormat m_format = TextureFormat::RGBA8;
  bool m_mipmaps = true;
  FilterMode m_filter = FilterMode::Bilinear;
  TextureWrapMode m_wrap = TextureWrapMode::Repeat;
  mutable std::vector<std::uint8_t> m_pixels;  // empty while dropped (see DropCpuCopyOnUpload)
  mutable bool m_cpuCopyDropped = false;
  bool m_restoring = false;  // the source is filling the pixels: its writes are no new blocks
  PixelSource m_source;
  mutable std::vector<Region> m_regions;
  std::uint64_t m_version = 1;
  struct SerialNumber {
    std::uint64_t value = Next();
    SerialNumber() = default;
    SerialNumber(const SerialNumber&) : value(Next()) {}
    SerialNumber& operator=(const SerialNumber&) { return *this; }
    static std::uint64_t Next();
  } m_serial;
  mutable GpuLink m_gpu;
};

}  // namespace engine
