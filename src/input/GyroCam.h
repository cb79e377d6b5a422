// GyroCam: a stand-alone gyroscope camera that nothing else in the game uses. At its first frame
// it puts two new objects above itself, where it stood: "GyroCamGrandParent" and under it
// "GyroCamParent", its new parent. Every frame its camera turns with the gyroscope, and a scroll
// bar at the right of the debug overlay turns the parent's heading (0..360°).
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/math/Quaternion.h"

namespace engine {
class Transform;
}

class GyroCam : public engine::Component {
 public:
  static constexpr const char* c_ParentName = "GyroCamParent";
  static constexpr const char* c_GrandParentName = "GyroCamGrandParent";

  bool gyroBool = false;  // the device has a gyroscope
  engine::Quaternion rotFix = engine::Quaternion::Identity();
  float scroll = 180.0f;  // degrees: the heading the scroll bar shows

  void Start() override;
  void Update() override;
  void OnGUI() override;
  static void RegisterType();

 private:
  engine::Ref<engine::Transform> m_parent;
};
