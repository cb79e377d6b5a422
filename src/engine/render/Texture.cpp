/*
 * Holds a texture's pixels in one tightly packed byte array and edits, samples, loads and saves
 * them there. Writing pixels changes only this array; Apply() then raises the version number,
 * which marks the new content for the GPU side. Changes of filter or wrap mode raise it by
 * themselves.
 */
#include "engine/render/Texture.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <filesystem>

#include "engine/core/Log.h"
#include "engine/render/ImageFile.h"

namespace engine {

Texture::Texture(int width, int height, TextureFormat format, bool mipmaps) : m_mipmaps(mipmaps) {
  Reinitialize(width, height, format);
}

// Keeps m_pixels exactly width × height × bytes per pixel long, which the other methods index by.
// The version is not raised, so Apply() must follow.
void Texture::Reinitialize(int width, int height, TextureFormat format) {
  m_width = std::max(1, width);
  m_height = std::max(1, height);
  m_format = format;
  m_pixels.assign(static_cast<std::size_t>(m_width) * static_cast<std::size_t>(m_height) *
                      static_cast<std::size_t>(BytesPerPixel(format)),
                  0);
}

// Copies as many bytes as the texture holds, so data must be at least that long: 64 bytes for a
// 4×4 RGBA8 texture, 16 for R8.
void Texture::SetPixels(const void* data) {
  if (!data) return;
  std::memcpy(m_pixels.data(), data, m_pixels.size());
}

void Texture::SetPixels32(const Color32* pixels) {
  if (!pixels) return;
  const std::size_t count = static_cast<std::size_t>(m_width) * static_cast<std::size_t>(m_height);
  if (m_format == TextureFormat::RGBA8) {
    std::memcpy(m_pixels.data(), pixels, count * 4);
  } else {
    for (std::size_t i = 0; i < count; ++i) m_pixels[i] = pixels[i].r;
  }
}

void Texture::SetPixel(int x, int y, const Color32& color) {
  if (x < 0 || y < 0 || x >= m_width || y >= m_height) return;
  const std::size_t i = static_cast<std::size_t>(y) * static_cast<std::size_t>(m_width) + static_cast<std::size_t>(x);
  if (m_format == TextureFormat::RGBA8) {
    std::memcpy(&m_pixels[i * 4], &color, 4);
  } else {
    m_pixels[i] = color.r;
  }
}

Color32 Texture::GetPixel(int x, int y) const {
  x = std::clamp(x, 0, m_width - 1);
  y = std::clamp(y, 0, m_height - 1);
  const std::size_t i = static_cast<std::size_t>(y) * static_cast<std::size_t>(m_width) + static_cast<std::size_t>(x);
  if (m_format == TextureFormat::RGBA8) {
    return Color32(m_pixels[i * 4], m_pixels[i * 4 + 1], m_pixels[i * 4 + 2], m_pixels[i * 4 + 3]);
  }
  return Color32(m_pixels[i], m_pixels[i], m_pixels[i], 255);
}

Color Texture::GetPixelBilinear(float u, float v) const {
  // Pixel centres lie at half steps, hence the 0.5. With width 4, u = 0.5 gives x = 1.5, an even
  // mix of pixels 1 and 2.
  const float x = Mathf::Clamp01(u) * static_cast<float>(m_width) - 0.5f;
  const float y = Mathf::Clamp01(v) * static_cast<float>(m_height) - 0.5f;
  // floor, not a plain cast: at u = 0, x is -0.5 and must give x0 = -1, which GetPixel() clamps to
  // the edge. The wrap mode plays no part here.
  const int x0 = static_cast<int>(std::floor(x)), y0 = static_cast<int>(std::floor(y));
  const float fx = x - static_cast<float>(x0), fy = y - static_cast<float>(y0);
  const Color a = GetPixel(x0, y0), b = GetPixel(x0 + 1, y0), c = GetPixel(x0, y0 + 1), d = GetPixel(x0 + 1, y0 + 1);
  return Color::LerpUnclamped(Color::LerpUnclamped(a, b, fx), Color::LerpUnclamped(c, d, fx), fy);
}

void Texture::Apply() { ++m_version; }

void Texture::SetFilterMode(FilterMode mode) {
  m_filter = mode;
  ++m_version;
}

void Texture::SetWrapMode(TextureWrapMode mode) {
  m_wrap = mode;
  ++m_version;
}

std::shared_ptr<Texture> Texture::LoadImageFile(const std::string& fullPath) {
  int width = 0, height = 0;
  std::vector<std::uint8_t> rgba;
  if (!ImageFile::Read(fullPath, width, height, rgba)) return nullptr;
  auto texture = std::make_shared<Texture>(width, height, TextureFormat::RGBA8, true);
  // The name is the file name without folder or extension: "ui/rock.png" becomes "rock".
  texture->SetName(std::filesystem::path(fullPath).stem().string());
  texture->SetPixels(rgba.data());
  texture->Apply();
  return texture;
}

bool Texture::WritePng(const std::string& fullPath) const {
  return ImageFile::WritePng(fullPath, m_width, m_height, BytesPerPixel(m_format), m_pixels.data());
}

}  // namespace engine
