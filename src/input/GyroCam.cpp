/*
 * Aims a camera by splitting its turn over two transforms. Start builds the parent and sets
 * gyroBool, which decides whether Update does anything at all. Update then writes the camera's
 * local rotation and OnGUI the parent's angles, so neither overwrites the other.
 */
#include "input/GyroCam.h"

#include "engine/core/GameObject.h"
#include "engine/core/Reflection.h"
#include "engine/core/Screen.h"
#include "engine/core/Transform.h"
#include "engine/debug/Gui.h"
#include "engine/input/Input.h"
#include "engine/math/Rect.h"
#include "engine/render/Camera.h"

using namespace engine;

void GyroCam::Start() {
  Transform& self = GetTransform();
  Transform* former = self.Parent();
  GameObject* grandParent = GameObject::Create(c_GrandParentName, former);
  GameObject* parent = GameObject::Create(c_ParentName, &grandParent->GetTransform());
  grandParent->GetTransform().SetPosition(self.Position());
  parent->GetTransform().SetPosition(self.Position());
  self.SetParent(&parent->GetTransform());
  m_parent.Reset(&parent->GetTransform());

  gyroBool = Input::Gyro().Supported();
  if (gyroBool) {
    Input::Gyro().SetEnabled(true);
    // The yaw of 180 matches the default of scroll, so bar and parent agree until the bar is
    // moved.
    parent->GetTransform().SetEulerAngles(Vector3(90.0f, 180.0f, 0.0f));
    // A half turn about z; Update multiplies it on the right, so it acts in the device's own axes.
    rotFix = Quaternion(0.0f, 0.0f, 1.0f, 0.0f);
  }
}

void GyroCam::Update() {
  if (!gyroBool) return;
  const Camera* camera = GetComponent<Camera>();
  if (!camera || !camera->Enabled()) return;
  GetTransform().SetLocalRotation(Input::Gyro().Attitude() * rotFix);
}

void GyroCam::OnGUI() {
  const Rect bar(static_cast<float>(Screen::Width() - 35), 25.0f, 30.0f, static_cast<float>(Screen::Height()) * 0.5f);
  const float moved = Gui::VerticalScrollbar(bar, scroll, 1.0f, 0.0f, 360.0f);
  // An unmoved bar writes nothing, so the parent's angles are not rewritten every frame.
  if (moved == scroll) return;
  scroll = moved;
  if (Transform* parent = m_parent.Get()) {
    const Vector3 angles = parent->EulerAngles();
    parent->SetEulerAngles(Vector3(angles.x, scroll, angles.z));
  }
}

void GyroCam::RegisterType() {
  TypeRegistry::Register<GyroCam>("GyroCam").Base<Component>().Field("scroll", &GyroCam::scroll);
}
