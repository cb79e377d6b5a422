// SafeArea: keeps a panel inside the display's safe area (notches, rounded corners). It checks
// once a second rather than every frame; a change of size, orientation or safe rectangle moves
// the panel's anchors.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/EventBinding.h"
#include "engine/math/Rect.h"

namespace engine {
class RectTransform;
}

class SafeArea : public engine::Component {
 public:
  enum class e_Orientation { AutoRotation, Portrait, Landscape };

  engine::RectTransform* Panel();
  // Re-applies the safe area when the display changed since the last time.
  void Refresh();
  void ApplySafeArea(engine::Rect r);
  static engine::Rect GetSafeArea();
  // Safe-area width ÷ height.
  float AspectRatio() const;

  void Awake() override;
  void OnEnable() override;
  static void RegisterType();

  engine::Rect LastSafeArea{0, 0, 0, 0};
  int LastScreenWidth = 0;
  int LastScreenHeight = 0;
  e_Orientation LastOrientation = e_Orientation::AutoRotation;
  bool ConformX = true;
  bool ConformY = true;
  bool Logging = false;
  engine::EventBinding OnSafeAreaChanged;

 private:
  engine::Routine iWatch();
  engine::RectTransform* m_panel = nullptr;
};
