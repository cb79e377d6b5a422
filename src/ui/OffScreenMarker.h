// OffScreenMarker: the arrow on the edge of the overlay that points toward an enemy plane or
// rocket outside the view. Yellow and small far away, red and large close in, pulsing when the
// target is about to attack. Enemies add one when they leave their pool and remove it when they
// go back; markers are not pooled. Invisible while the target is in view.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/math/Color.h"
#include "engine/math/Vector3.h"

namespace engine {
class Camera;
class Image;
class RectTransform;
class Transform;
}  // namespace engine

class OffScreenMarker : public engine::Component {
 public:
  static constexpr const char* c_ContainerName = "OffScreenMarkers";
  static constexpr const char* c_CameraName = "PlaneCamera";
  // Above this danger level the arrow pulses.
  static constexpr float c_PulseDanger = 0.975f;

  // Which edges of the panel a position lies beyond.
  class OffScreen {
   public:
    bool Left = false;
    bool Right = false;
    bool Bottom = false;
    bool Top = false;
    // From a panel position (z is not used), against HUD::PanelSize.
    void Set(float x, float y, float z);
    bool State() const { return Left || Right || Bottom || Top; }
  };

  // A marker for `target` under "OffScreenMarkers", or nullptr when none could be made.
  static OffScreenMarker* Add(engine::Transform& target);
  // Destroys the marker's object.
  void Remove();

  // 1 at the attack distance, 0 at the attack distance plus the greatest distance; not limited.
  float DangerLevel() const;
  // The arrow's rotation about z (degrees, counter-clockwise; 0 points along −x) for the edges.
  static float EdgeRotation(const OffScreen& offScreen);

  // --- Fields ---------------------------------------------------------------------------------
  engine::Ref<engine::Transform> Target;  // the object followed; none freezes the marker
  static inline engine::Color StartColor{1.0f, 235.0f / 255.0f, 4.0f / 255.0f, 1.0f};  // danger 0: yellow
  static inline engine::Color EndColor{1.0f, 0.0f, 0.0f, 1.0f};                        // danger 1: red
  static inline float MinScale = 0.75f;
  static inline float MaxScale = 2.0f;  // also the top of the pulse
  OffScreen m_offScreen;
  engine::Ref<engine::Image> m_image;
  static inline float Alpha = 0.7f;  // opacity outside the pulse
  engine::Ref<engine::RectTransform> m_rect;
  engine::Ref<engine::Camera> m_camera;
  static inline float FlashSpeed = 0.28f;  // seconds: the pulse's period
  float m_flashTime = 0.0f;

  void Awake() override;
  void Update() override;
  static void RegisterType();

 private:
  engine::Camera* ViewCamera();
};
