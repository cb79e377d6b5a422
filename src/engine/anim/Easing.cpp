/*
 * Maps progress from 0 to 1 onto an easing curve and registers the curve names for data files.
 * Evaluate clamps its input, then applies one closed formula per Ease. The curves run from 0 to 1,
 * but the Back and Elastic ones leave that range on the way, so callers must cope with values
 * below 0 or above 1.
 */
#include "engine/anim/Easing.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Reflection.h"
#include "engine/math/Mathf.h"

namespace engine {
namespace {

constexpr float c_Back = 1.70158f;  // ~10 % overshoot
// Each half of the in-out curve is scaled by 0.5, so the constant grows to about 2.595 to keep the
// overshoot near 10 % of the whole range.
constexpr float c_BackInOut = c_Back * 1.525f;
// A factor on 10t, not a duration: one swing takes 3 / 10 = 0.3 of the run. The in-out factor
// below works on 20t, giving 4.5 / 20 = 0.225.
constexpr float c_ElasticPeriod = 2.0f * Mathf::c_PI / 3.0f;
constexpr float c_ElasticInOutPeriod = 2.0f * Mathf::c_PI / 4.5f;

}  // namespace

float Easing::Evaluate(Ease ease, float t) {
  // Progress that overruns, say 1.2, reads as 1 and so stays on the end value.
  t = std::clamp(t, 0.0f, 1.0f);
  switch (ease) {
    case Ease::Linear:
      return t;
    case Ease::InSine:
      return 1.0f - std::cos(t * Mathf::c_PI * 0.5f);
    case Ease::OutSine:
      return std::sin(t * Mathf::c_PI * 0.5f);
    case Ease::InOutSine:
      return -(std::cos(Mathf::c_PI * t) - 1.0f) * 0.5f;
    case Ease::InQuad:
      return t * t;
    case Ease::OutQuad:
      // The Out curves are their In curves turned round, 1 - In(1 - t): here 0.25 gives 1 - 0.5625
      // = 0.4375.
      return 1.0f - (1.0f - t) * (1.0f - t);
    case Ease::InOutQuad:
      // Two mirrored halves that meet at 0.5: t = 0.25 gives 0.125 and t = 0.75 gives 0.875.
      return t < 0.5f ? 2.0f * t * t : 1.0f - std::pow(-2.0f * t + 2.0f, 2.0f) * 0.5f;
    case Ease::InCubic:
      return t * t * t;
    case Ease::OutCubic:
      return 1.0f - std::pow(1.0f - t, 3.0f);
    case Ease::InOutCubic:
      return t < 0.5f ? 4.0f * t * t * t : 1.0f - std::pow(-2.0f * t + 2.0f, 3.0f) * 0.5f;
    case Ease::InExpo:
      // The power alone would start at 2^-10, about 0.001, so 0 is returned outright to avoid a
      // small jump.
      return t <= 0.0f ? 0.0f : std::pow(2.0f, 10.0f * t - 10.0f);
    case Ease::OutExpo:
      return t >= 1.0f ? 1.0f : 1.0f - std::pow(2.0f, -10.0f * t);
    case Ease::InOutExpo:
      if (t <= 0.0f || t >= 1.0f) return t;
      return t < 0.5f ? std::pow(2.0f, 20.0f * t - 10.0f) * 0.5f : (2.0f - std::pow(2.0f, -20.0f * t + 10.0f)) * 0.5f;
    case Ease::InBack:
      // The squared term wins at first, so the result is negative until t is about 0.63; t = 0.5
      // gives about -0.088.
      return (c_Back + 1.0f) * t * t * t - c_Back * t * t;
    case Ease::OutBack: {
      const float u = t - 1.0f;
      // u runs from -1 to 0, and the curve is above 1 from t of about 0.37 until the end.
      return 1.0f + (c_Back + 1.0f) * u * u * u + c_Back * u * u;
    }
    case Ease::InOutBack:
      return t < 0.5f
                 ? (std::pow(2.0f * t, 2.0f) * ((c_BackInOut + 1.0f) * 2.0f * t - c_BackInOut)) * 0.5f
                 : (std::pow(2.0f * t - 2.0f, 2.0f) * ((c_BackInOut + 1.0f) * (t * 2.0f - 2.0f) + c_BackInOut) + 2.0f) *
                       0.5f;
    case Ease::InElastic:
      if (t <= 0.0f || t >= 1.0f) return t;
      // The offset 10.75 puts the sine at -90 degrees when t = 1, so the formula approaches 1
      // there without a jump.
      return -std::pow(2.0f, 10.0f * t - 10.0f) * std::sin((t * 10.0f - 10.75f) * c_ElasticPeriod);
    case Ease::OutElastic:
      if (t <= 0.0f || t >= 1.0f) return t;
      return std::pow(2.0f, -10.0f * t) * std::sin((t * 10.0f - 0.75f) * c_ElasticPeriod) + 1.0f;
    case Ease::InOutElastic:
      if (t <= 0.0f || t >= 1.0f) return t;
      // At t = 0.5 the power is 1 and the sine -1 in both branches, so each gives 0.5 and the
      // halves join.
      return t < 0.5f
                 ? -(std::pow(2.0f, 20.0f * t - 10.0f) * std::sin((20.0f * t - 11.125f) * c_ElasticInOutPeriod)) * 0.5f
                 : (std::pow(2.0f, -20.0f * t + 10.0f) * std::sin((20.0f * t - 11.125f) * c_ElasticInOutPeriod)) *
                           0.5f +
                       1.0f;
  }
  // Reached only by a value that matches no case, which then acts as Linear.
  return t;
}

// A new Ease needs an entry here to be usable by name and a case in Evaluate, or it falls through
// to the linear result.
void Easing::RegisterType() {
  TypeRegistry::RegisterEnum<Ease>("Ease", {{"Linear", static_cast<int>(Ease::Linear)},
                                            {"InSine", static_cast<int>(Ease::InSine)},
                                            {"OutSine", static_cast<int>(Ease::OutSine)},
                                            {"InOutSine", static_cast<int>(Ease::InOutSine)},
                                            {"InQuad", static_cast<int>(Ease::InQuad)},
                                            {"OutQuad", static_cast<int>(Ease::OutQuad)},
                                            {"InOutQuad", static_cast<int>(Ease::InOutQuad)},
                                            {"InCubic", static_cast<int>(Ease::InCubic)},
                                            {"OutCubic", static_cast<int>(Ease::OutCubic)},
                                            {"InOutCubic", static_cast<int>(Ease::InOutCubic)},
                                            {"InExpo", static_cast<int>(Ease::InExpo)},
                                            {"OutExpo", static_cast<int>(Ease::OutExpo)},
                                            {"InOutExpo", static_cast<int>(Ease::InOutExpo)},
                                            {"InBack", static_cast<int>(Ease::InBack)},
                                            {"OutBack", static_cast<int>(Ease::OutBack)},
                                            {"InOutBack", static_cast<int>(Ease::InOutBack)},
                                            {"InElastic", static_cast<int>(Ease::InElastic)},
                                            {"OutElastic", static_cast<int>(Ease::OutElastic)},
                                            {"InOutElastic", static_cast<int>(Ease::InOutElastic)}});
}

}  // namespace engine
