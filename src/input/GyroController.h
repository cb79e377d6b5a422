// GyroController: aiming in the gyroscope and blaster modes. Every frame it turns its object
// ("InputRotation") toward the device's gyroscope attitude or the blaster's orientation, smoothed
// and held within the pitch and yaw limits (× the gyroscope sensitivity). Recentring takes the
// way the device or blaster is held at that moment as straight ahead.
//
// The smoothing is by time, not by frame: it covers half the remaining angle every 1/60 s, so the
// view settles as fast at 10 frames a second as at 60, and the recentring takes the held attitude
// itself (not the half-settled view) as straight ahead.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/Routine.h"
#include "engine/math/Quaternion.h"
#include "engine/math/Vector2.h"
#include "engine/math/Vector3.h"

class GyroController : public engine::Component {
 public:
  static constexpr const char* c_ObjectName = "InputRotation";
  // How long recentring lets the view follow the device without limits (seconds, scaled time).
  static constexpr float c_CalibrateSeconds = 0.1f;
  // The frame time lowPassFilterFactor was tuned for (seconds).
  static constexpr float c_FilterFrameSeconds = 1.0f / 60.0f;

  // The cached instance, else the GyroController on "InputRotation" (none is made).
  static GyroController* Instance();
  // In gyroscope mode attaches the gyroscope; in every mode then recentres. A change to Gyro
  // mode, a game start in Gyro mode and the controller's own first frame.
  static void Init();
  // Takes the way the device (or blaster) is held now as straight ahead: for 0.1 s the view
  // follows it without limits, then that attitude maps to the identity. A later call wins.
  // Nothing without an instance.
  static void CalibrateView();
  // Whether a recentring is running (its 0.1 s have not passed yet).
  static bool Calibrating();

  // An angle of 0..360 degrees held within `range` of 0 either way (the wrap side kept).
  static float ClampAngle(float angle, float range);
  // The gyroscope's right-handed attitude in the engine's left-handed space: (x, y, −z, −w).
  static engine::Quaternion ConvertRotation(const engine::Quaternion& q);
  // The device rotation the blaster's angles stand for (x roll, y yaw, z pitch, degrees, as the
  // blaster device reports them), before ConvertRotation. Pitch goes to the view's pitch and yaw
  // to its yaw, whichever way round the device lists them.
  static engine::Quaternion BlasterRotation(const engine::Vector3& degrees);
  // The share of the remaining angle the view turns in a frame of `deltaSeconds`:
  // lowPassFilterFactor at 1/60 s, more for a longer frame.
  static float FilterShare(float deltaSeconds);

  // Asks whether to quit over a broken gyroscope ("Error/Gyro"): Yes quits, anything else goes
  // to the main menu. No flow starts it.
  static engine::Routine GyroWarning();

  // --- Fields ---------------------------------------------------------------------------------
  bool m_limitRotation = true;
  bool gyroEnabled = true;
  static constexpr float lowPassFilterFactor = 0.5f;
  engine::Vector2 m_rotationLimits{36.0f, 45.0f};  // degrees of pitch (x) and yaw (y), × GyroSensitivity
  engine::Quaternion baseIdentity = engine::Quaternion::Euler(90.0f, 0.0f, 0.0f);
  engine::Quaternion cameraBase = engine::Quaternion::Identity();
  engine::Quaternion calibration = engine::Quaternion::Identity();
  engine::Quaternion baseOrientation = engine::Quaternion::Euler(90.0f, 0.0f, 0.0f);
  engine::Quaternion baseOrientationRotationFix = engine::Quaternion::Identity();
  engine::Quaternion referenceRotation = engine::Quaternion::Identity();

  // The rotation the view heads for this frame (before smoothing and limits).
  engine::Quaternion Goal() const;

  void Awake() override;
  void Start() override;
  void Update() override;
  void OnDestroy() override;
  void OnApplicationQuit() override;
  static void RegisterType();

 private:
  void AttachGyro();
  // Device rotation of this frame in the current mode (identity outside Gyro and Blaster).
  engine::Quaternion DeviceRotation() const;
  engine::Routine iCalibrate();

  engine::RoutineHandle m_calibrating;
  static inline engine::Ref<GyroController> instance;
};
