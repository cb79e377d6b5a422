/*
 * Holds a picture's pixels on the CPU and tracks what a GPU backend still has to fetch.
 * Whole-picture changes are announced by raising a version number, while blocks written to a
 * texture already on the GPU are queued separately. With a pixel source set, the CPU copy may be
 * freed after an upload; reads and single-pixel writes then go through EnsureCpuCopy, which runs
 * the source to fill it again. The dropped flag and the pixel buffer must change together, since
 * every access relies on the flag to know whether the buffer is there.
 */
#include "engine/render/Texture.h"

#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstring>
#include <filesystem>

#include "engine/core/Log.h"
#include "engine/render/ImageFile.h"

namespace engine {

Texture::Texture(int width, int height, TextureFormat format, bool mipmaps) : m_mipmaps(mipmaps) {
  Reinitialize(width, height, format);
}

namespace {

// Each factor is widened before multiplying, so a large picture does not overflow int.
std::size_t PixelBytes(int width, int height, TextureFormat format) {
  return static_cast<std::size_t>(width) * static_cast<std::size_t>(height) *
         static_cast<std::size_t>(Texture::BytesPerPixel(format));
}

}  // namespace

// Starts at 1, so 0 is never handed out. Relaxed order is enough: the numbers must only differ,
// and they guard no other data.
std::uint64_t Texture::SerialNumber::Next() {
  static std::atomic<std::uint64_t> s_next{1};
  return s_next.fetch_add(1, std::memory_order_relaxed);
}

void Texture::Reinitialize(int width, int height, TextureFormat format) {
  m_width = std::max(1, width);
  m_height = std::max(1, height);
  m_format = format;
  m_pixels.assign(PixelBytes(m_width, m_height, format), 0);
  m_cpuCopyDropped = false;
  // Something new now: the source would give the old picture back.
  m_source = nullptr;
  // Blocks still queued were cut for the old size and picture.
  m_regions.clear();
}

void Texture::SetPixels(const void* data) {
  if (!data) return;
  // Every pixel is written: a freed copy needs no source to come back.
  if (m_cpuCopyDropped) {
    m_pixels.resize(PixelBytes(m_width, m_height, m_format));
    m_cpuCopyDropped = false;
  }
  // Copies as many bytes as the texture holds, so data must supply width × height × BytesPerPixel
  // of them.
  std::memcpy(m_pixels.data(), data, m_pixels.size());
}

void Texture::SetPixels32(const Color32* pixels) {
  if (!pixels) return;
  if (m_cpuCopyDropped) {
    m_pixels.resize(PixelBytes(m_width, m_height, m_format));
    m_cpuCopyDropped = false;
  }
  const std::size_t count = static_cast<std::size_t>(m_width) * static_cast<std::size_t>(m_height);
  if (m_format == TextureFormat::RGBA8) {
    std::memcpy(m_pixels.data(), pixels, count * 4);
  } else {
    for (std::size_t i = 0; i < count; ++i) m_pixels[i] = pixels[i].r;
  }
}

void Texture::SetPixel(int x, int y, const Color32& color) {
  // Bounds are tested first, so a write outside does not run the pixel source for nothing.
  if (x < 0 || y < 0 || x >= m_width || y >= m_height || !EnsureCpuCopy()) return;
  const std::size_t i = static_cast<std::size_t>(y) * static_cast<std::size_t>(m_width) + static_cast<std::size_t>(x);
  if (m_format == TextureFormat::RGBA8) {
    std::memcpy(&m_pixels[i * 4], &color, 4);
  } else {
    m_pixels[i] = color.r;
  }
}

Color32 Texture::GetPixel(int x, int y) const {
  if (!EnsureCpuCopy()) return Color32(0, 0, 0, 0);
  x = std::clamp(x, 0, m_width - 1);
  y = std::clamp(y, 0, m_height - 1);
  const std::size_t i = static_cast<std::size_t>(y) * static_cast<std::size_t>(m_width) + static_cast<std::size_t>(x);
  if (m_format == TextureFormat::RGBA8) {
    return Color32(m_pixels[i * 4], m_pixels[i * 4 + 1], m_pixels[i * 4 + 2], m_pixels[i * 4 + 3]);
  }
  return Color32(m_pixels[i], m_pixels[i], m_pixels[i], 255);
}

// Pixel centres sit at half steps, hence the 0.5 taken off. In a texture 4 wide, u = 0.5 gives x =
// 1.5, an even mix of pixels 1 and 2. At u = 0, x is -0.5 and GetPixel clamps both neighbours to
// pixel 0. The wrap mode plays no part.
Color Texture::GetPixelBilinear(float u, float v) const {
  const float x = Mathf::Clamp01(u) * static_cast<float>(m_width) - 0.5f;
  const float y = Mathf::Clamp01(v) * static_cast<float>(m_height) - 0.5f;
  const int x0 = static_cast<int>(std::floor(x)), y0 = static_cast<int>(std::floor(y));
  const float fx = x - static_cast<float>(x0), fy = y - static_cast<float>(y0);
  const Color a = GetPixel(x0, y0), b = GetPixel(x0 + 1, y0), c = GetPixel(x0, y0 + 1), d = GetPixel(x0 + 1, y0 + 1);
  return Color::LerpUnclamped(Color::LerpUnclamped(a, b, fx), Color::LerpUnclamped(c, d, fx), fy);
}

void Texture::SetPixelsRegion(int x, int y, int width, int height, const std::uint8_t* data) {
  if (!data || width <= 0 || height <= 0) return;
  const int x0 = std::max(0, x), y0 = std::max(0, y);
  const int x1 = std::min(m_width, x + width), y1 = std::min(m_height, y + height);
  if (x0 >= x1 || y0 >= y1) return;
  const auto bpp = static_cast<std::size_t>(BytesPerPixel(m_format));
  const std::size_t rowBytes = static_cast<std::size_t>(x1 - x0) * bpp;
  // Finds a row's first kept pixel in the caller's block, whose rows keep their full width even
  // when clipped. With x = -2 and width 5, x0 is 0 and x1 is 3, so two pixels are skipped and
  // three copied per row.
  auto from = [&](int row) {
    return data + (static_cast<std::size_t>(row - y) * static_cast<std::size_t>(width) + static_cast<std::size_t>(x0 - x)) * bpp;
  };
  const bool onGpu = m_gpu.data != nullptr;
  if (!m_cpuCopyDropped) {
    for (int row = y0; row < y1; ++row) {
      std::memcpy(m_pixels.data() + (static_cast<std::size_t>(row) * static_cast<std::size_t>(m_width) +
                                     static_cast<std::size_t>(x0)) * bpp,
                  from(row), rowBytes);
    }
  }
  // Before the first upload there is nothing to patch: the full upload carries the block, from the
  // buffer or from the source.
  if (!onGpu || m_restoring) return;
  Region region{x0, y0, x1 - x0, y1 - y0, {}};
  // Stored tightly packed at the clipped size, as the caller's data need not outlive this call.
  region.pixels.resize(rowBytes * static_cast<std::size_t>(y1 - y0));
  for (int row = y0; row < y1; ++row) {
    std::memcpy(region.pixels.data() + static_cast<std::size_t>(row - y0) * rowBytes, from(row), rowBytes);
  }
  // Kept in the order written, so where blocks overlap the later one comes later in the list.
  m_regions.push_back(std::move(region));
}

void Texture::Apply() { ++m_version; }

// Frees nothing yet; that waits for UploadedToGpu or FreeCpuCopy. An empty source turns dropping
// off.
void Texture::DropCpuCopyOnUpload(PixelSource source) { m_source = std::move(source); }

Texture::PixelSource Texture::MadeAgainBy(std::function<std::shared_ptr<Texture>()> make) {
  return [make = std::move(make)](Texture& into) {
    const std::shared_ptr<Texture> again = make();
    // SetPixels copies by the size of into, so a picture of another size or format must be refused
    // before its bytes are read.
    if (!again || again->Width() != into.Width() || again->Height() != into.Height() ||
        again->Format() != into.Format()) {
      return false;
    }
    into.SetPixels(again->RawData().data());
    return true;
  };
}

void Texture::FreeCpuCopy() {
  if (!m_source || m_cpuCopyDropped) return;
  // Swapping with an empty vector gives the memory back; clear() would keep the capacity.
  std::vector<std::uint8_t>().swap(m_pixels);
  m_cpuCopyDropped = true;
}

// Once made again, the pixels stay until the next full upload or FreeCpuCopy, so a run of reads
// calls the source just once.
bool Texture::EnsureCpuCopy() const {
  if (!m_cpuCopyDropped) return true;
  if (!m_source || m_restoring) return false;
  // The buffer is sized and marked present before the source runs. Otherwise a SetPixelsRegion
  // from the source would skip the CPU copy, and a pixel access would come back here and be
  // refused. What the source leaves unwritten stays zero.
  m_pixels.assign(PixelBytes(m_width, m_height, m_format), 0);
  m_cpuCopyDropped = false;
  // Made on the heap and never a const object (Resources and fonts hand out pointers to const),
  // so the source may fill it through a const read.
  auto& self = const_cast<Texture&>(*this);
  self.m_restoring = true;
  // The source must not call Reinitialize on this texture, which would clear the very function
  // being run.
  const bool ok = m_source(self);
  self.m_restoring = false;
  // Back to the dropped state, so a half-filled picture is never read and the next access tries
  // the source again.
  if (!ok) {
    std::vector<std::uint8_t>().swap(m_pixels);
    m_cpuCopyDropped = true;
    Log::Warningf("Texture '{}': its pixels could not be made again", m_name);
  }
  return ok;
}

void Texture::UploadedToGpu() const {
  // A full upload already contains the queued blocks; they go even when the pixels are kept.
  m_regions.clear();
  if (!m_source || m_cpuCopyDropped) return;
  std::vector<std::uint8_t>().swap(m_pixels);
  m_cpuCopyDropped = true;
}

// Raises the same counter as Apply(), so the version alone does not tell a sampling change from
// new pixels.
void Texture::SetFilterMode(FilterMode mode) {
  m_filter = mode;
  ++m_version;
}

void Texture::SetWrapMode(TextureWrapMode mode) {
  m_wrap = mode;
  ++m_version;
}

// The texture is named after the file without folder or extension: "art/hill.png" becomes "hill".
// No pixel source is set here, so the CPU copy stays unless the caller adds one.
std::shared_ptr<Texture> Texture::LoadImageFile(const std::string& fullPath) {
  int width = 0, height = 0;
  std::vector<std::uint8_t> rgba;
  if (!ImageFile::Read(fullPath, width, height, rgba)) return nullptr;
  auto texture = std::make_shared<Texture>(width, height, TextureFormat::RGBA8, true);
  texture->SetName(std::filesystem::path(fullPath).stem().string());
  texture->SetPixels(rgba.data());
  texture->Apply();
  return texture;
}

bool Texture::WritePng(const std::string& fullPath) const {
  // May run the pixel source, so saving a texture whose pixels were freed brings them back into
  // memory.
  if (!EnsureCpuCopy()) return false;
  return ImageFile::WritePng(fullPath, m_width, m_height, BytesPerPixel(m_format), m_pixels.data());
}

}  // namespace engine
