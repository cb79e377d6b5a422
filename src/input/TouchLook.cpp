#include "input/TouchLook.h"

#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Reflection.h"
#include "engine/core/Screen.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/input/Input.h"
#include "engine/input/TouchGestures.h"
#include "engine/math/Mathf.h"
#include "engine/math/Quaternion.h"
#include "engine/render/Camera.h"
#include "foundation/GameSettings.h"
#include "input/InputMode.h"
#include "input/InterfacePointer.h"

using namespace engine;

void TouchLook::Init() {
  CenterCamera();
  // Until this is set the limit is 0, and FingerHeld drops every movement with a horizontal part.
  // A screen 1920 wide gives 480.
  m_halfScreen = static_cast<float>(Screen::Width() / 4);
}

void TouchLook::CenterCamera() { CenterCamera(false); }

void TouchLook::CenterCamera(bool instant) {
  TouchLook* look = GameObject::FindObjectOfType<TouchLook>();
  if (!look) return;
  look->Bind();
  if (Transform* target = look->m_target.Get()) target->SetLocalPosition(Vector3(0.0f, 0.0f, c_TargetDistance));
  if (Transform* rotator = look->m_rotator.Get()) rotator->SetLocalEulerAngles(Vector3::Zero());
  if (instant) look->GetTransform().SetRotation(Quaternion::Identity());
  // The mouse aims where the pointer is: left where the last click was (Continue, a toast, the
  // pause menu), it would swing the view straight back there on the next frame, and with the
  // button aiming the next press would jump. The window's centre is straight ahead.
  if (InputMode::MouseMode()) {
    Input::WarpMouse(Vector2(static_cast<float>(Screen::Width()) * 0.5f, static_cast<float>(Screen::Height()) * 0.5f));
  }
}

float TouchLook::NextPitch(float currentPitch, float change, float limit) {
  float pitch = Mathf::Repeat(currentPitch, 360.0f);
  // With a limit of 45, a pitch of 350 becomes -10, and a change of -40 then gives -50, held at
  // -45. Clamping 310 directly would give +45, the opposite limit.
  if (pitch > 180.0f) pitch -= 360.0f;
  return Mathf::Clamp(pitch + change, -limit, limit);
}

void TouchLook::Awake() { Bind(); }

// Fills only the empty references, so those set by the scene stay and repeated calls do no harm. A
// name that is not found leaves its reference empty for the next call.
void TouchLook::Bind() {
  auto find = [](const char* name) -> Transform* {
    GameObject* object = GameObject::Find(name);
    return object ? &object->GetTransform() : nullptr;
  };
  if (!m_rotator.Get()) m_rotator.Reset(find(c_RotatorName));
  if (!m_target.Get()) m_target.Reset(find(c_TargetName));
  if (!m_fixedCamera.Get()) {
    if (GameObject* object = GameObject::Find(c_FixedCameraName)) m_fixedCamera.Reset(object->GetComponent<Camera>());
  }
}

void TouchLook::OnEnable() {
  m_downToken = TouchGestures::FingerDown().Subscribe(*this, [this](const Finger& f) { FingerDown(f); });
  m_heldToken = TouchGestures::FingerHeld().Subscribe(*this, [this](const Finger& f) { FingerHeld(f); });
  m_upToken = TouchGestures::FingerUp().Subscribe(*this, [this](const Finger& f) { FingerUp(f); });
}

void TouchLook::OnDisable() {
  TouchGestures::FingerDown().Unsubscribe(m_downToken);
  TouchGestures::FingerHeld().Unsubscribe(m_heldToken);
  TouchGestures::FingerUp().Unsubscribe(m_upToken);
}

void TouchLook::FingerDown(const Finger& finger) {
  // A finger that lands on a HUD button presses that button; it never aims, even once it is
  // dragged off the button.
  if (finger.startedOverGui) return;
  // The first finger down keeps the aim until it lifts; later fingers are ignored meanwhile.
  if (!m_aimFinger) m_aimFinger = finger.index;
}

void TouchLook::FingerUp(const Finger& finger) {
  if (m_aimFinger && *m_aimFinger == finger.index) m_aimFinger.reset();
}

void TouchLook::FingerHeld(const Finger& finger) {
  // FingerDown records a finger in every mode, so the mode is tested here, where the drag would
  // take effect.
  if (!InputMode::TouchMode() || !m_aimFinger || *m_aimFinger != finger.index) return;
  const Vector2 delta = finger.ScaledDelta();
  // A jump of more than a quarter screen in one frame is a glitch (a finger swap the device
  // reported as one finger), not a drag: the whole frame's movement goes.
  if (std::fabs(delta.x) > m_halfScreen) return;
  // Only the horizontal part was tested for a jump; a large vertical one is bounded by the pitch
  // limit in NextPitch.
  RotateGun(delta.x, delta.y);
}

void TouchLook::RotateGun(float dx, float dy) {
  Transform* rotator = m_rotator.Get();
  if (!rotator) return;
  const float s = GameSettings::TouchSensitivity();
  const Vector3 euler = rotator->LocalEulerAngles();
  const float pitchChange = (GameSettings::InvertVer() ? dy : -dy) * s;
  const float yawChange = (GameSettings::InvertHor() ? -dx : dx) * s;
  const float pitch = NextPitch(euler.x, pitchChange, m_maxVerticalRot);
  // Yaw has no limit here; GimbalFollower clamps both angles to the guns' limits afterwards.
  rotator->SetLocalEulerAngles(Vector3(pitch, euler.y + yawChange, euler.z));
}

void TouchLook::Update() {
  const e_inputMode mode = InputMode::Mode();
  // In the other modes the object's rotation is left alone, so this does not work against another
  // aiming controller.
  if (mode != e_inputMode::Touch && mode != e_inputMode::Mouse) return;
  if (mode == e_inputMode::Mouse) MouseAim();
  TurnTowardTarget();
}

void TouchLook::MouseAim() {
  // When the mouse button does not fire it is the aiming button (Space fires then). A press on a
  // button, or the pointer resting on one, leaves the aim where it was.
  if (!InterfacePointer::AimsView(GameSettings::MouseButtonFires())) return;
  // A pointer that has never been over the window says nothing about where to aim.
  if (!Input::MousePositionKnown()) return;
  const Vector3 pointer = Input::MousePosition();
  if (pointer.x < 0.0f || pointer.y < 0.0f || pointer.x >= static_cast<float>(Screen::Width()) ||
      pointer.y >= static_cast<float>(Screen::Height())) {
    return;
  }
  Camera* camera = m_fixedCamera.Get();
  Transform* target = m_target.Get();
  if (!camera || !target) return;
  const Vector3 p = camera->ScreenToWorldPoint(Vector3(pointer.x, pointer.y, c_MouseDepth));
  const float m = GameSettings::MouseSensitivity();
  Vector3 aim(p.x * (1.0f + m), p.y * (1.0f + m), p.z);
  if (GameSettings::InvertHor()) aim.x = -aim.x;
  if (GameSettings::InvertVer()) aim.y = -aim.y;
  target->SetPosition(aim);
}

void TouchLook::TurnTowardTarget() {
  Transform* target = m_target.Get();
  if (!target) return;
  Transform& self = GetTransform();
  const Vector3 toTarget = target->Position() - self.Position();
  // With the target exactly on this object there is no direction to look in.
  if (toTarget.SqrMagnitude() <= 0.0f) return;
  const Quaternion goal = Quaternion::LookRotation(toTarget, Vector3::Up());
  const Quaternion current = self.Rotation();
  const float angle = Quaternion::Angle(current, goal);
  // With the default 10 degrees, being 5 degrees off halves the speed from 180 to 90 degrees per
  // second. A value of 0 or less switches the slowing off and avoids the division.
  const float slowDown = m_slowInDegrees > 0.0f ? Mathf::Clamp01(angle / m_slowInDegrees) : 1.0f;
  const float step = slowDown * m_rotSpeed * Time::DeltaTime();
  self.SetRotation(Quaternion::RotateTowards(current, goal, step));
}

void TouchLook::RegisterType() {
  TypeRegistry::Register<TouchLook>("TouchLook")
      .Base<Component>()
      .Field("m_maxVerticalRot", &TouchLook::m_maxVerticalRot)
      .Field("m_rotator", &TouchLook::m_rotator)
      .Field("m_target", &TouchLook::m_target)
      .Field("m_fixedCamera", &TouchLook::m_fixedCamera)
      .Field("m_rotSpeed", &TouchLook::m_rotSpeed)
      .Field("m_slowInDegrees", &TouchLook::m_slowInDegrees);
}
