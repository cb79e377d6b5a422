// QualitySettings: the quality level (0 low, 1 medium, 2 high) the game picks per device tier
// and swaps materials by, and the texture resolution limit (0 full, 1 half, 2 a quarter).
// The limit applies to textures with mipmaps (world textures), not to UI and font textures.
#pragma once

#include <string>
#include <vector>

namespace engine {

class QualitySettings {
 public:
  static constexpr int c_Low = 0;
  static constexpr int c_Medium = 1;
  static constexpr int c_High = 2;

  static int GetQualityLevel() { return s_level; }
  // Clamped to the levels there are.
  static void SetQualityLevel(int level);
  // "Low", "Medium", "High".
  static const std::vector<std::string>& Names();

  static int MasterTextureLimit() { return s_textureLimit; }
  // Clamped to 0..3; textures are re-uploaded at the new size when next drawn.
  static void SetMasterTextureLimit(int limit);

  static void Reset();

 private:
  static inline int s_level = c_High;
  static inline int s_textureLimit = 0;
};

}  // namespace engine
