/*
 * Turns a pixel size and a dpi value into one scale factor, in a way chosen by the scale mode.
 * Canvas::UpdateRootRect divides the pixel size by the result, so every path ends at a positive
 * floor.
 */
#include "engine/ui/CanvasScaler.h"

#include <cmath>

#include "engine/core/Reflection.h"

namespace engine {

void CanvasScaler::RegisterType() {
  TypeRegistry::RegisterEnum<e_ScaleMode>(
      "CanvasScaler.e_ScaleMode", {{"ConstantPixelSize", 0}, {"ScaleWithScreenSize", 1}, {"ConstantPhysicalSize", 2}});
  TypeRegistry::RegisterEnum<e_ScreenMatchMode>("CanvasScaler.e_ScreenMatchMode",
                                                {{"MatchWidthOrHeight", 0}, {"Expand", 1}, {"Shrink", 2}});
  TypeRegistry::Register<CanvasScaler>("CanvasScaler")
      .Base<Component>()
      .Field("uiScaleMode", &CanvasScaler::m_uiScaleMode)
      .Field("scaleFactor", &CanvasScaler::m_scaleFactor)
      .Field("referenceResolution", &CanvasScaler::m_referenceResolution)
      .Field("screenMatchMode", &CanvasScaler::m_screenMatchMode)
      .Field("matchWidthOrHeight", &CanvasScaler::m_matchWidthOrHeight);
}

float CanvasScaler::ComputeScaleFactor(const Vector2& screenSize, float dpi) const {
  float factor = 1.0f;
  switch (m_uiScaleMode) {
    case e_ScaleMode::ConstantPixelSize:
      factor = m_scaleFactor;
      break;
    case e_ScaleMode::ConstantPhysicalSize:
      // An unknown dpi (zero or less) counts as 96 and gives 1; 144 dpi gives 1.5.
      factor = (dpi > 0.0f ? dpi : 96.0f) / 96.0f;
      break;
    case e_ScaleMode::ScaleWithScreenSize: {
      // Keeps zero out of the divisions and logarithms below, as for a window without area.
      if (m_referenceResolution.x <= 0.0f || m_referenceResolution.y <= 0.0f || screenSize.x <= 0.0f ||
          screenSize.y <= 0.0f) {
        factor = 1.0f;
        break;
      }
      const float widthRatio = screenSize.x / m_referenceResolution.x;
      const float heightRatio = screenSize.y / m_referenceResolution.y;
      switch (m_screenMatchMode) {
        case e_ScreenMatchMode::MatchWidthOrHeight: {
          // Blending the logarithms keeps the result balanced between the two axes.
          const float logWidth = std::log2(widthRatio);
          const float logHeight = std::log2(heightRatio);
          // Ratios of 2 and 0.5 have logarithms 1 and -1, so a match of 0.5 gives exp2(0) = 1,
          // where a plain average would give 1.25.
          factor = std::exp2(Mathf::Lerp(logWidth, logHeight, Mathf::Clamp01(m_matchWidthOrHeight)));
          break;
        }
        case e_ScreenMatchMode::Expand:
          // 1280x720 against 800x600 has ratios 1.6 and 1.2; taking 1.2 gives about 1067x600
          // units, so the reference area fits.
          factor = Mathf::Min(widthRatio, heightRatio);
          break;
        case e_ScreenMatchMode::Shrink:
          // The same sizes give 1.6 and a canvas of 800x450 units, so 150 units of height fall
          // outside.
          factor = Mathf::Max(widthRatio, heightRatio);
          break;
      }
      break;
    }
  }
  return factor > 1e-4f ? factor : 1e-4f;
}

}  // namespace engine
