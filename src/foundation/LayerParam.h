// LayerParam: the game's physics and render layers, looked up by name in the engine's layer
// table the first time any of them is asked for, and the masks built from them.
//
// A name missing from the table gives layer -1, whose mask is bit 31 (shifts use the layer
// modulo 32). There is no mask for "Water".
#pragma once

#include <cstdint>

class LayerParam {
 public:
  static int Background() { return Get().background; }  // islands, ground, sea
  static int Water() { return Get().water; }
  static int Friendly() { return Get().friendly; }
  static int Enemy() { return Get().enemy; }
  static int Default() { return Get().defaultLayer; }
  static int HUD() { return Get().hud; }

  static int BackgroundMask() { return MaskOf(Get().background); }
  static int EnemyMask() { return MaskOf(Get().enemy); }
  static int FriendlyMask() { return MaskOf(Get().friendly); }
  static int DefaultMask() { return MaskOf(Get().defaultLayer); }
  static int HUDMask() { return MaskOf(Get().hud); }

  // True when the layer's bit is set in the mask.
  static bool IsInLayerMask(int layer, int mask) { return (mask & MaskOf(layer)) != 0; }

 private:
  struct Values {
    int background, water, friendly, enemy, defaultLayer, hud;
  };
  static const Values& Get();
  static int MaskOf(int layer) {
    return static_cast<int>(std::uint32_t{1} << (static_cast<std::uint32_t>(layer) & 31u));
  }
};
