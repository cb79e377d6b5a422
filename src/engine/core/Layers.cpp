/*
 * Translates between layer names and numbers and builds bit masks from names, all through one
 * shared table filled on first use. Define changes a slot for later lookups, so a game's own names
 * must be defined before GetMask can resolve them.
 */
#include "engine/core/Layers.h"

#include <array>

#include "engine/core/Log.h"

namespace engine {
namespace {

// The built-in table. The numbers are stored in scene files and masks, so never renumber.
std::array<std::string, Layers::c_Count>& Table() {
  static std::array<std::string, Layers::c_Count> table = [] {
    std::array<std::string, Layers::c_Count> t{};
    t[0] = "Default";
    t[1] = "TransparentFX";
    t[2] = "Ignore Raycast";
    t[4] = "Water";
    t[5] = "UI";
    t[8] = "Background";
    t[9] = "Friendly";
    t[10] = "Enemy";
    t[11] = "HUD";
    t[12] = "IslandBox";
    return t;
  }();
  return table;
}

}  // namespace

int Layers::NameToLayer(std::string_view name) {
  const auto& table = Table();
  for (int i = 0; i < c_Count; ++i) {
    // Unnamed slots are skipped, so an empty name gives -1 and not the first free slot, 3.
    if (!table[static_cast<std::size_t>(i)].empty() && table[static_cast<std::size_t>(i)] == name) return i;
  }
  return -1;
}

const std::string& Layers::LayerToName(int layer) {
  static const std::string empty;
  if (layer < 0 || layer >= c_Count) return empty;
  return Table()[static_cast<std::size_t>(layer)];
}

LayerMask Layers::GetMask(std::initializer_list<std::string_view> names) {
  LayerMask mask;
  for (auto name : names) {
    int layer = NameToLayer(name);
    if (layer >= 0) {
      // "Default" (0) and "UI" (5) give 1 | 32 = 33; unknown names add no bit.
      mask.value |= 1u << layer;
    } else {
      Log::Warningf("Layers: no layer named '{}'", name);
    }
  }
  return mask;
}

void Layers::Define(int layer, std::string name) {
  if (layer < 0 || layer >= c_Count) return;
  // Replaces any name the slot already had.
  Table()[static_cast<std::size_t>(layer)] = std::move(name);
}

}  // namespace engine
