// Gradient: a colour ramp over time 0..1 made of colour keys and alpha keys, blended linearly
// between neighbouring keys. The progress bars and the scenery read colours from it.
#pragma once

#include <span>
#include <vector>

#include "engine/math/Color.h"

struct GradientColorKey {
  engine::Color color;  // its alpha is ignored: alpha comes from the alpha keys
  float time = 0.0f;    // 0..1
};

struct GradientAlphaKey {
  float alpha = 1.0f;
  float time = 0.0f;  // 0..1
};

class Gradient {
 public:
  // A new gradient is black and transparent at both ends until its keys are set; that is how
  // an unfilled gradient is recognised (Gradients::IsEmpty).
  Gradient();

  // Keys are kept sorted by time; times are clamped into 0..1.
  void SetKeys(std::span<const GradientColorKey> colorKeys, std::span<const GradientAlphaKey> alphaKeys);
  const std::vector<GradientColorKey>& ColorKeys() const { return m_colorKeys; }
  const std::vector<GradientAlphaKey>& AlphaKeys() const { return m_alphaKeys; }

  // The colour at `time` (clamped into 0..1): before the first key the first key's value, after
  // the last key the last one's, linear in between. No colour keys: white; no alpha keys: opaque.
  engine::Color Evaluate(float time) const;

 private:
  std::vector<GradientColorKey> m_colorKeys;
  std::vector<GradientAlphaKey> m_alphaKeys;
};
