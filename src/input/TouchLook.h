// TouchLook: aiming in the touch and mouse modes. The input never turns the view directly: a
// finger drag swings an aim target around a rotator ("TouchAimRotator"), the mouse pointer places
// the target ("TouchAimTarget") in front of the gun-port camera, and every frame the object that
// carries TouchLook turns toward the target at a limited rate, slowing over the last degrees.
#pragma once

#include <optional>

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Ref.h"

namespace engine {
class Camera;
class Transform;
struct Finger;
}  // namespace engine

class TouchLook : public engine::Component {
 public:
  static constexpr const char* c_RotatorName = "TouchAimRotator";
  static constexpr const char* c_TargetName = "TouchAimTarget";
  static constexpr const char* c_FixedCameraName = "FixedGunportCamera";
  // Where centring puts the target: this far ahead of the rotator (units).
  static constexpr float c_TargetDistance = 50.0f;
  // How far in front of the fixed camera the mouse pointer's world point is taken (units).
  static constexpr float c_MouseDepth = 10.0f;

  // Centres the view, then takes a quarter of the screen width as the largest horizontal drag
  // per frame. Every change to Touch or Mouse mode and every game start outside gyroscope mode.
  static void Init();
  // Puts rotator and target back to straight ahead; the view turns back at the normal rate, or at
  // once with `instant`. In mouse mode the pointer goes to the window's centre as well, so that it
  // points where the view heads. Nothing without a TouchLook in the scene.
  static void CenterCamera();
  static void CenterCamera(bool instant);

  // The pitch the rotator gets from its current pitch and a drag's pitch change (degrees). The
  // current pitch is taken on the −180..180 circle first, so a huge change in one frame ends at the
  // limit it heads for, never at the opposite one.
  static float NextPitch(float currentPitch, float change, float limit);

  // --- Fields, in the order the controls settle them ---------------------------------------------
  static inline std::optional<int> m_aimFinger;  // the finger that aims (its index), none while none is down
  float m_maxVerticalRot = 45.0f;                // degrees of pitch either way
  static inline float m_halfScreen = 0.0f;       // pixels: the largest horizontal drag per frame applied
  engine::Ref<engine::Transform> m_rotator;
  engine::Ref<engine::Transform> m_target;
  engine::Ref<engine::Camera> m_fixedCamera;
  float m_rotSpeed = 180.0f;      // degrees per second at most
  float m_slowInDegrees = 10.0f;  // below this angle off the target the turn slows down

  void Awake() override;
  void OnEnable() override;
  void OnDisable() override;
  void Update() override;
  static void RegisterType();

 private:
  void Bind();
  void FingerDown(const engine::Finger& finger);
  void FingerHeld(const engine::Finger& finger);
  void FingerUp(const engine::Finger& finger);
  // Swings the rotator by a drag of (dx, dy) scaled pixels.
  void RotateGun(float dx, float dy);
  void MouseAim();
  void TurnTowardTarget();

  engine::EventToken m_downToken{}, m_heldToken{}, m_upToken{};
};
