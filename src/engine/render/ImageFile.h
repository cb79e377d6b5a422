// ImageFile: reading pictures (PNG and the other formats stb_image knows) into pixels and
// writing PNGs, atomically (a temporary file renamed into place), with rows bottom first as
// textures and the framebuffer keep them.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace engine {

class ImageFile {
 public:
  // RGBA, bottom row first. False (logged, naming the file) when it cannot be read.
  static bool Read(const std::string& path, int& width, int& height, std::vector<std::uint8_t>& rgba);
  // Decodes a picture held in memory; `name` is for messages.
  static bool Decode(const std::uint8_t* data, std::size_t size, const std::string& name, int& width, int& height,
                     std::vector<std::uint8_t>& rgba);
  // `channels` 1 (grey) or 4 (RGBA) bytes per pixel, bottom row first. False (logged) on failure.
  static bool WritePng(const std::string& path, int width, int height, int channels, const std::uint8_t* pixels);
};

}  // namespace engine
