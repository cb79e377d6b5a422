// screenshot_check FILE [WIDTH HEIGHT]: exits 0 when FILE is a picture of the expected size
// that shows something — many distinct colours and real contrast — and 1 (saying why) when
// it is missing, blank or flat. Used to check the game's --screenshot output.
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <set>
#include <vector>

#include "engine/render/ImageFile.h"

int main(int argc, char** argv) {
  if (argc != 2 && argc != 4) {
    std::fprintf(stderr, "usage: screenshot_check FILE [WIDTH HEIGHT]\n");
    return 2;
  }
  int width = 0, height = 0;
  std::vector<std::uint8_t> rgba;
  if (!engine::ImageFile::Read(argv[1], width, height, rgba)) return 1;
  if (argc == 4 && (width != std::atoi(argv[2]) || height != std::atoi(argv[3]))) {
    std::fprintf(stderr, "%s is %dx%d, not %sx%s\n", argv[1], width, height, argv[2], argv[3]);
    return 1;
  }
  std::set<std::uint32_t> colours;
  double sum = 0, sumSquares = 0;
  const std::size_t pixels = rgba.size() / 4;
  for (std::size_t i = 0; i < pixels; ++i) {
    const std::uint8_t* p = &rgba[i * 4];
    colours.insert(static_cast<std::uint32_t>(p[0]) << 16 | static_cast<std::uint32_t>(p[1]) << 8 | p[2]);
    const double luma = 0.299 * p[0] + 0.587 * p[1] + 0.114 * p[2];
    sum += luma;
    sumSquares += luma * luma;
  }
  const double mean = sum / static_cast<double>(pixels);
  const double deviation = std::sqrt(std::max(0.0, sumSquares / static_cast<double>(pixels) - mean * mean));
  std::printf("%s: %dx%d, %zu colours, brightness %.1f ± %.1f\n", argv[1], width, height, colours.size(), mean,
              deviation);
  if (colours.size() < 64 || deviation < 8.0) {
    std::fprintf(stderr, "%s looks blank\n", argv[1]);
    return 1;
  }
  return 0;
}
