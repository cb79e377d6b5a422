#include "input/GyroController.h"

#include <cmath>

#include "engine/core/Application.h"
#include "engine/core/GameObject.h"
#include "engine/core/Reflection.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/input/Input.h"
#include "engine/math/Mathf.h"
#include "foundation/GameSettings.h"
#include "foundation/GameState.h"
#include "input/InputMode.h"
#include "input/ZuveZazInput.h"
#include "ui/MenuYesNoDialog.h"
#include "ui/TermCatalog.h"

using namespace engine;

GyroController* GyroController::Instance() {
  if (GyroController* cached = instance.Get()) return cached;
  GameObject* object = GameObject::Find(c_ObjectName);
  GyroController* found = object ? object->GetComponent<GyroController>() : nullptr;
  instance.Reset(found);
  return found;
}

void GyroController::Init() {
  GyroController* controller = Instance();
  if (!controller) return;
  if (InputMode::GyroMode() && Input::Gyro().Supported()) controller->AttachGyro();
  CalibrateView();
}

void GyroController::CalibrateView() {
  GyroController* controller = Instance();
  if (!controller) return;
  // A second recentring replaces the first: left running, the first would switch the limits
  // back on in the middle of the second's free swing.
  controller->m_calibrating.Stop();
  controller->m_calibrating = controller->StartRoutine(controller->iCalibrate());
}

bool GyroController::Calibrating() {
  GyroController* controller = Instance();
  return controller && controller->m_calibrating.IsRunning();
}

float GyroController::ClampAngle(float angle, float range) {
  if (angle < 180.0f && angle > range) return range;
  if (angle > 180.0f && angle < 360.0f - range) return 360.0f - range;
  return angle;
}

Quaternion GyroController::ConvertRotation(const Quaternion& q) { return {q.x, q.y, -q.z, -q.w}; }

Quaternion GyroController::BlasterRotation(const Vector3& degrees) {
  // ConvertRotation mirrors pitch and yaw (Euler(a, b, c) becomes Euler(−a, −b, c)), so after it
  // the view pitches by −z (the engine's pitch is nose-down positive, the blaster's z nose-up),
  // yaws by y and rolls by −x (the blaster's roll is right-positive, the engine's left-positive).
  return Quaternion::Euler(degrees.z, -degrees.y, -degrees.x);
}

float GyroController::FilterShare(float deltaSeconds) {
  if (!(deltaSeconds > 0.0f) || !std::isfinite(deltaSeconds)) return 0.0f;
  const float share = 1.0f - std::pow(1.0f - lowPassFilterFactor, deltaSeconds / c_FilterFrameSeconds);
  return Mathf::Clamp01(share);
}

Routine GyroController::GyroWarning() {
  co_await MenuYesNoDialog::QueryUser(TermCatalog::Translate("Error/Gyro"));
  if (MenuYesNoDialog::Result == Menus::e_DialogResult::Yes) {
    Application::Quit();
  } else if (GameState* state = GameState::Instance()) {
    state->SetState(e_GameState::MainMenu);
  }
}

void GyroController::AttachGyro() {
  Input::Gyro().SetEnabled(true);
  gyroEnabled = true;
  baseOrientation = baseIdentity;

  // Level the gyroscope: turn the reference so that the way the device's back points, seen in
  // the device's own plane, is up.
  const Vector3 back = Input::Gyro().Attitude() * Vector3(0.0f, 0.0f, -1.0f);
  if (back.x == 0.0f && back.y == 0.0f) {
    calibration = Quaternion::Identity();
  } else {
    calibration = Quaternion::FromToRotation(baseOrientationRotationFix * Vector3::Up(), Vector3(back.x, back.y, 0.0f));
  }

  // Keep the heading the object already has, flattened onto the ground.
  const Vector3 forward = GetTransform().Forward();
  if (forward.x == 0.0f && forward.z == 0.0f) {
    cameraBase = Quaternion::Identity();
  } else {
    cameraBase = Quaternion::FromToRotation(Vector3::Forward(), Vector3(forward.x, 0.0f, forward.z));
  }
  referenceRotation = Quaternion::Inverse(baseOrientation) * Quaternion::Inverse(calibration);
}

Quaternion GyroController::DeviceRotation() const {
  switch (InputMode::Mode()) {
    case e_inputMode::Gyro: {
      Quaternion q = Input::Gyro().Attitude();
      if (GameSettings::InvertHor()) q = {q.x, -q.y, -q.z, q.w};
      if (GameSettings::InvertVer()) q = {-q.x, q.y, -q.z, q.w};
      return q;
    }
    case e_inputMode::Blaster:
      // The invert settings are the phone's; the blaster is aimed like a gun.
      return BlasterRotation(ZuveZazInput::Rotation());
    default:
      return Quaternion::Identity();
  }
}

Quaternion GyroController::Goal() const { return cameraBase * ConvertRotation(referenceRotation * DeviceRotation()); }

Routine GyroController::iCalibrate() {
  m_limitRotation = false;
  cameraBase = Quaternion::Identity();
  co_await WaitForSeconds(c_CalibrateSeconds);
  // The attitude held now becomes straight ahead. Taken from the device rather than from the view,
  // which may not have caught up with it yet (at 10 frames a second the 0.1 s is a single frame).
  const Quaternion held = ConvertRotation(referenceRotation * DeviceRotation());
  cameraBase = Quaternion::Inverse(Quaternion::Normalized(held));
  m_limitRotation = true;
  co_await NextFrame();
}

void GyroController::Awake() {
  if (!instance.Get()) instance.Reset(this);
  InputMode::HoldGyroController(*this);
}

void GyroController::Start() { Init(); }

void GyroController::Update() {
  if (!gyroEnabled) return;
  const e_inputMode mode = InputMode::Mode();
  if (mode != e_inputMode::Gyro && mode != e_inputMode::Blaster) return;

  Transform& transform = GetTransform();
  // Real time: the view follows the device during a pause too, as it always has.
  const float share = FilterShare(Time::UnscaledDeltaTime());
  transform.SetRotation(Quaternion::Slerp(transform.Rotation(), Goal(), share));

  if (!m_limitRotation) return;
  const float sensitivity = Mathf::Max(GameSettings::GyroSensitivity(), 0.0f);
  const Vector3 angles = transform.LocalEulerAngles();
  const float pitch = ClampAngle(angles.x, m_rotationLimits.x * sensitivity);
  const float yaw = ClampAngle(angles.y, m_rotationLimits.y * sensitivity);
  if (pitch != angles.x || yaw != angles.y) transform.SetLocalEulerAngles(Vector3(pitch, yaw, angles.z));
}

void GyroController::OnDestroy() {
  if (instance.Get() == this) instance.Reset(nullptr);
}

void GyroController::OnApplicationQuit() { instance.Reset(nullptr); }

void GyroController::RegisterType() {
  TypeRegistry::Register<GyroController>("GyroController")
      .Base<Component>()
      .Field("m_limitRotation", &GyroController::m_limitRotation)
      .Field("gyroEnabled", &GyroController::gyroEnabled)
      .Field("m_rotationLimits", &GyroController::m_rotationLimits);
}
