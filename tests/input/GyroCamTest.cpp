// The stand-alone gyroscope camera and the serial-port leftover: GyroCam puts its two new parents
// above itself where it stood and turns its camera with the gyroscope; SerialPortCommunication is
// gone after its first frame.
#include <gtest/gtest.h>

#include "AimingFixture.h"
#include "engine/input/Input.h"
#include "engine/render/Camera.h"
#include "input/GyroCam.h"
#include "input/SerialPortCommunication.h"
#include "support/MathExpect.h"

namespace {

using engine::Quaternion;
using engine::Vector3;

class GyroCamTest : public test::AimingTest {};

TEST_F(GyroCamTest, ItSitsUnderTwoNewParentsAndItsCameraTurnsWithTheGyroscope) {
  input->SetGyroSupported(true);
  // The gyroscope is reported one frame before GyroCam exists, so the component's first frame
  // already finds it.
  Step();
  engine::GameObject* rig = engine::GameObject::Create("Rig");
  engine::GameObject* object = engine::GameObject::Create("GyroCamera", &rig->GetTransform());
  // Set before GyroCam is added, since the new parents must appear where the object stands by
  // then. Three different values would show swapped axes.
  object->GetTransform().SetPosition(Vector3(3, 4, 5));
  object->AddComponent<engine::Camera>();
  GyroCam* cam = object->AddComponent<GyroCam>();
  Step();
  engine::Transform* parent = object->GetTransform().Parent();
  ASSERT_NE(parent, nullptr);
  EXPECT_EQ(parent->GetGameObject().Name(), GyroCam::c_ParentName);
  ASSERT_NE(parent->Parent(), nullptr);
  EXPECT_EQ(parent->Parent()->GetGameObject().Name(), GyroCam::c_GrandParentName);
  // The chain is now object, parent, grandparent, rig: the pair goes in below the old parent, not
  // at the scene root.
  EXPECT_EQ(parent->Parent()->Parent(), &rig->GetTransform());
  EXPECT_TRUE(test::Near(parent->Position(), Vector3(3, 4, 5), 1e-4f));
  // An offset applied twice on the way down would put the object at (6, 8, 10).
  EXPECT_TRUE(test::Near(object->GetTransform().Position(), Vector3(3, 4, 5), 1e-4f));
  EXPECT_TRUE(cam->gyroBool);

  // Half a radian a second for one second, about 28.6° around y.
  input->RotateGyro(Vector3(0.0f, 0.5f, 0.0f), 1.0f);
  Step();
  const Quaternion expected = engine::Input::Gyro().Attitude() * cam->rotFix;
  EXPECT_LT(Quaternion::Angle(object->GetTransform().LocalRotation(), expected), 0.01f);
}

TEST_F(GyroCamTest, SerialPortCommunicationRemovesItselfAtItsFirstFrame) {
  engine::GameObject* object = engine::GameObject::Create("Blaster");
  object->AddComponent<SerialPortCommunication>();
  // The second frame leaves room for a removal that is requested in the first and takes effect
  // after it.
  Step(2);
  EXPECT_EQ(object->GetComponent<SerialPortCommunication>(), nullptr);
}

}  // namespace
