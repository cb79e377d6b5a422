// Texture: a 2-D picture the renderer samples: loaded from a PNG (Resources::Load<Texture>) or
// made at run time from pixels. The pixels stay on the CPU as well, so headless runs and tests
// can read them, and so a change of the texture resolution limit can re-upload them.
//
// Rows run bottom to top (row 0 is the bottom of the picture, as texture coordinate v = 0);
// PNG files are flipped on load. Changes reach the GPU only with Apply(), as elsewhere.
#pragma once

#include <cstdint>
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
  const std::vector<std::uint8_t>& RawData() const { return m_pixels; }
  std::vector<std::uint8_t>& MutableRawData() { return m_pixels; }
  // New size (and format), all pixels cleared, e.g. a growing glyph atlas.
  void Reinitialize(int width, int height, TextureFormat format);
  void Reinitialize(int width, int height) { Reinitialize(width, height, m_format); }
  // Hands the current pixels to the GPU; they are drawn from the next draw on.
  void Apply();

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
  GpuLink& Gpu() const { return m_gpu; }

 private:
  std::string m_name;
  int m_width = 1;
  int m_height = 1;
  TextureFormat m_format = TextureFormat::RGBA8;
  bool m_mipmaps = true;
  FilterMode m_filter = FilterMode::Bilinear;
  TextureWrapMode m_wrap = TextureWrapMode::Repeat;
  std::vector<std::uint8_t> m_pixels;
  std::uint64_t m_version = 1;
  mutable GpuLink m_gpu;
};

}  // namespace engine
