// CanvasScaler: picks a root canvas's scale factor so a layout made for one screen size fits
// others — a 1920x1080 layout on 1280x720, on 4:3 and on ultra-wide windows.
#pragma once

#include "engine/core/Component.h"
#include "engine/math/Vector2.h"

namespace engine {

class CanvasScaler final : public Component {
 public:
  enum class e_ScaleMode : std::uint8_t {
    ConstantPixelSize,     // units are pixels times `scaleFactor`
    ScaleWithScreenSize,   // units are pixels of the reference resolution
    ConstantPhysicalSize,  // units keep their size in inches (96 units per inch)
  };
  enum class e_ScreenMatchMode : std::uint8_t {
    MatchWidthOrHeight,  // blend between fitting the width (0) and the height (1)
    Expand,              // the whole reference area stays visible (the canvas grows one way)
    Shrink,              // the reference area fills the screen (parts may fall outside)
  };

  static void RegisterType();

  e_ScaleMode ScaleMode() const { return m_uiScaleMode; }
  void SetScaleMode(e_ScaleMode mode) { m_uiScaleMode = mode; }
  float ScaleFactor() const { return m_scaleFactor; }
  void SetScaleFactor(float factor) { m_scaleFactor = factor; }
  const Vector2& ReferenceResolution() const { return m_referenceResolution; }
  void SetReferenceResolution(const Vector2& resolution) { m_referenceResolution = resolution; }
  e_ScreenMatchMode ScreenMatchMode() const { return m_screenMatchMode; }
  void SetScreenMatchMode(e_ScreenMatchMode mode) { m_screenMatchMode = mode; }
  // 0 fits the width, 1 the height; in between blends on a log scale, so 0.5 treats halving
  // one side and doubling the other alike.
  float MatchWidthOrHeight() const { return m_matchWidthOrHeight; }
  void SetMatchWidthOrHeight(float match) { m_matchWidthOrHeight = match; }

  // The scale factor for a canvas covering `screenSize` pixels.
  float ComputeScaleFactor(const Vector2& screenSize, float dpi) const;

 private:
  e_ScaleMode m_uiScaleMode = e_ScaleMode::ConstantPixelSize;
  float m_scaleFactor = 1.0f;
  Vector2 m_referenceResolution{800.0f, 600.0f};
  e_ScreenMatchMode m_screenMatchMode = e_ScreenMatchMode::MatchWidthOrHeight;
  float m_matchWidthOrHeight = 0.0f;
};

}  // namespace engine
