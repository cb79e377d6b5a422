// SplashManager: a logo splash — the logo fades in, stays, fades out — that then replaces the
// loaded scenes with the scene "VRSelectionScene". Nothing else in the game refers to it.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/Routine.h"

namespace engine {
class Image;
}

class SplashManager : public engine::Component {
 public:
  static constexpr const char* c_NextScene = "VRSelectionScene";
  static constexpr float c_FadeSeconds = 1.5f;  // game time

  engine::Ref<engine::Image> LogoImg;

  // Cross-fade the logo's alpha to 1 or to 0 over c_FadeSeconds; a new fade replaces a
  // running one.
  void FadeIn();
  void FadeOut();

  void Start() override;
  static void RegisterType();

 private:
  engine::Routine iSplash();
  engine::Routine iFadeTo(float target, float seconds);
  void SetLogoAlpha(float alpha);
  float LogoAlpha() const;

  engine::RoutineHandle m_fade;
};
