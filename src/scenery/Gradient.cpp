/*
 * Keeps colour keys and alpha keys as two separate lists, clamped and sorted when they are set, so
 * that Evaluate can find the neighbours of a time by a plain walk and blend between them. The two
 * lists are looked up independently, so their counts and times need not match.
 */
#include "scenery/Gradient.h"

#include <algorithm>

#include "engine/math/Mathf.h"

using engine::Color;
namespace Mathf = engine::Mathf;

namespace {

// Where `time` falls among keys sorted by time: the two neighbours and the blend between them.
template <typename Key>
void Bracket(const std::vector<Key>& keys, float time, const Key*& from, const Key*& to, float& t) {
  // Needs at least one key; Evaluate skips empty lists.
  from = &keys.front();
  to = &keys.front();
  t = 0.0f;
  if (time <= keys.front().time) return;
  if (time >= keys.back().time) {
    from = to = &keys.back();
    return;
  }
  for (std::size_t i = 1; i < keys.size(); ++i) {
    // For keys at 0, 0.5 and 1, a time of 0.6 stops at the third key with t = 0.2.
    if (time <= keys[i].time) {
      from = &keys[i - 1];
      to = &keys[i];
      const float span = to->time - from->time;
      t = span > 0.0f ? (time - from->time) / span : 1.0f;
      return;
    }
  }
}

}  // namespace

Gradient::Gradient() {
  const GradientColorKey colors[] = {{Color::Black(), 0.0f}, {Color::Black(), 1.0f}};
  const GradientAlphaKey alphas[] = {{0.0f, 0.0f}, {0.0f, 1.0f}};
  SetKeys(colors, alphas);
}

void Gradient::SetKeys(std::span<const GradientColorKey> colorKeys, std::span<const GradientAlphaKey> alphaKeys) {
  m_colorKeys.assign(colorKeys.begin(), colorKeys.end());
  m_alphaKeys.assign(alphaKeys.begin(), alphaKeys.end());
  for (auto& key : m_colorKeys) key.time = Mathf::Clamp01(key.time);
  for (auto& key : m_alphaKeys) key.time = Mathf::Clamp01(key.time);
  const auto byTime = [](const auto& a, const auto& b) { return a.time < b.time; };
  // Stable, so keys at the same time keep the order given; the colour then jumps from the first of
  // them to the last at that time.
  std::stable_sort(m_colorKeys.begin(), m_colorKeys.end(), byTime);
  std::stable_sort(m_alphaKeys.begin(), m_alphaKeys.end(), byTime);
}

Color Gradient::Evaluate(float time) const {
  time = Mathf::Clamp01(time);
  Color result = Color::White();
  if (!m_colorKeys.empty()) {
    const GradientColorKey* from = nullptr;
    const GradientColorKey* to = nullptr;
    float t = 0.0f;
    Bracket(m_colorKeys, time, from, to, t);
    result = Color::LerpUnclamped(from->color, to->color, t);
  }
  result.a = 1.0f;
  if (!m_alphaKeys.empty()) {
    const GradientAlphaKey* from = nullptr;
    const GradientAlphaKey* to = nullptr;
    float t = 0.0f;
    Bracket(m_alphaKeys, time, from, to, t);
    result.a = from->alpha + (to->alpha - from->alpha) * t;
  }
  return result;
}
