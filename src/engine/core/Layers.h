// Layers: the named physics/render layers (0..31) and masks built from them.
#pragma once

#include <cstdint>
#include <initializer_list>
#include <string>
#include <string_view>

namespace engine {

struct LayerMask {
  std::uint32_t value = 0;
  bool Contains(int layer) const { return layer >= 0 && layer < 32 && (value >> layer) & 1u; }
  static LayerMask All() { return LayerMask{0xFFFFFFFFu}; }
};

class Layers {
 public:
  static constexpr int c_Count = 32;
  // -1 for an unknown name.
  static int NameToLayer(std::string_view name);
  // Empty for an unnamed layer.
  static const std::string& LayerToName(int layer);
  static LayerMask GetMask(std::initializer_list<std::string_view> names);
  // Games may name further layers at start-up.
  static void Define(int layer, std::string name);
};

}  // namespace engine
