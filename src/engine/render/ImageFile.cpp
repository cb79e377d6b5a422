/*
 * Loads pictures into RGBA bytes and saves pixels as PNG, using the stb libraries for the formats.
 * Memory holds the bottom row first and files the top row first, so both directions pass through
 * FlipRows. Read loads the whole file and hands it to Decode; WritePng encodes in memory, writes a
 * temporary file and then renames it. Failures are logged and returned as false.
 */
#include "engine/render/ImageFile.h"

#include <stb_image.h>
#include <stb_image_write.h>

#include <cstring>
#include <filesystem>
#include <fstream>

#include "engine/core/Log.h"

namespace engine {

namespace {

// Swaps rows from the outside in through a one-row buffer. With height 5 it swaps 0 with 4 and 1
// with 3, and the middle row stays.
void FlipRows(std::uint8_t* pixels, int width, int height, int channels) {
  const std::size_t stride = static_cast<std::size_t>(width) * static_cast<std::size_t>(channels);
  std::vector<std::uint8_t> row(stride);
  for (int y = 0; y < height / 2; ++y) {
    std::uint8_t* a = pixels + static_cast<std::size_t>(y) * stride;
    std::uint8_t* b = pixels + static_cast<std::size_t>(height - 1 - y) * stride;
    std::memcpy(row.data(), a, stride);
    std::memcpy(a, b, stride);
    std::memcpy(b, row.data(), stride);
  }
}

// The encoder may deliver its output in several pieces, so each one is added at the end.
void AppendToVector(void* context, void* data, int size) {
  auto* out = static_cast<std::vector<std::uint8_t>*>(context);
  const auto* bytes = static_cast<const std::uint8_t*>(data);
  out->insert(out->end(), bytes, bytes + size);
}

}  // namespace

bool ImageFile::Decode(const std::uint8_t* data, std::size_t size, const std::string& name, int& width, int& height,
                       std::vector<std::uint8_t>& rgba) {
  int channels = 0;
  // The final 4 asks for RGBA whatever the file holds; `channels` receives the file's own count,
  // which is not used.
  stbi_uc* pixels = stbi_load_from_memory(data, static_cast<int>(size), &width, &height, &channels, 4);
  if (!pixels) {
    Log::Warningf("Cannot read the picture '{}': {}", name, stbi_failure_reason() ? stbi_failure_reason() : "unknown");
    return false;
  }
  rgba.assign(pixels, pixels + static_cast<std::size_t>(width) * static_cast<std::size_t>(height) * 4);
  stbi_image_free(pixels);
  // Files list the top row first; textures start at the bottom.
  FlipRows(rgba.data(), width, height, 4);
  return true;
}

bool ImageFile::Read(const std::string& path, int& width, int& height, std::vector<std::uint8_t>& rgba) {
  std::ifstream in(path, std::ios::binary);
  if (!in) {
    Log::Warningf("Cannot open the picture '{}'", path);
    return false;
  }
  std::vector<std::uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  // The path doubles as the name shown in Decode's warning.
  return Decode(bytes.data(), bytes.size(), path, width, height, rgba);
}

bool ImageFile::WritePng(const std::string& path, int width, int height, int channels, const std::uint8_t* pixels) {
  // Comes before the size arithmetic below, where a negative size would turn into a huge one. Only
  // one and four channels are accepted.
  if (width <= 0 || height <= 0 || (channels != 1 && channels != 4) || !pixels) {
    Log::Errorf("Cannot write '{}': no picture to write", path);
    return false;
  }
  // FlipRows works in place and the caller's pixels are const, so a copy is turned over.
  std::vector<std::uint8_t> topDown(
      pixels,
      pixels + static_cast<std::size_t>(width) * static_cast<std::size_t>(height) * static_cast<std::size_t>(channels));
  FlipRows(topDown.data(), width, height, channels);
  std::vector<std::uint8_t> encoded;
  if (!stbi_write_png_to_func(AppendToVector, &encoded, width, height, channels, topDown.data(), width * channels)) {
    Log::Errorf("Cannot encode the PNG for '{}'", path);
    return false;
  }
  namespace fs = std::filesystem;
  std::error_code error;
  const fs::path target(path);
  // An error here is not checked on its own; a missing folder shows up when the temporary file
  // cannot be written.
  if (target.has_parent_path()) fs::create_directories(target.parent_path(), error);
  const fs::path temporary = target.string() + ".tmp";
  {
    // The inner scope closes the file before it is renamed.
    std::ofstream out(temporary, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(encoded.data()), static_cast<std::streamsize>(encoded.size()));
    // Returning before the rename leaves an earlier picture at the path as it was.
    if (!out.good()) {
      Log::Errorf("Cannot write '{}'", temporary.string());
      fs::remove(temporary, error);
      return false;
    }
  }
  fs::rename(temporary, target, error);
  if (error) {
    Log::Errorf("Cannot move '{}' into place: {}", path, error.message());
    fs::remove(temporary, error);
    return false;
  }
  return true;
}

}  // namespace engine
