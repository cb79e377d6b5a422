// Gradients: the game's named colour gradients, built once on first use. The overlay's
// progress bars take their fill colour from RedYellowGreen.
#pragma once

#include <memory>
#include <vector>

#include "engine/math/Color.h"
#include "scenery/Gradient.h"

class Gradients {
 public:
  // The index into AllGradients; None has no gradient.
  enum class e_Gradient { None = 0, RedYellowGreen = 1, PaperRedYellowGreen = 2 };

  // One entry per e_Gradient value in value order; the entry for None is empty.
  static inline std::vector<std::unique_ptr<Gradient>> AllGradients;

  // Builds AllGradients when it is empty, then answers the entry of the value (nullptr for None
  // and for values outside the table).
  static const Gradient* GetGradient(e_Gradient gradient);
  // A new gradient of the value, or nullptr for None and values outside the table.
  static std::unique_ptr<Gradient> CreateGradient(e_Gradient gradient);
  static const Gradient* RedYellowGreen() { return GetGradient(e_Gradient::RedYellowGreen); }
  static const Gradient* PaperRedYellowGreen() { return GetGradient(e_Gradient::PaperRedYellowGreen); }
  // The gradient's colour at `time` (0..1); white when the value has no gradient.
  static engine::Color GetColor(e_Gradient gradient, float time);
  // True for no gradient, or for one that was never filled in: at most two colour keys and two
  // alpha keys, every colour key black at time 0 or 1, every alpha key 0 at time 0 or 1.
  static bool IsEmpty(const Gradient* gradient);

  static void RegisterType();
};
