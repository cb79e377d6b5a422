// The aiming objects of the game's template with a scripted blaster and scripted permissions, and
// the platform system that polls the blaster once a frame, as the program has it.
#pragma once

#include <cmath>
#include <memory>

#include "AimingFixture.h"
#include "engine/platform/BlasterDevice.h"
#include "engine/platform/PermissionService.h"
#include "engine/platform/PlatformSystem.h"
#include "engine/platform/ScriptedBlasterDevice.h"
#include "engine/platform/ScriptedPermissionService.h"
#include "input/GyroController.h"
#include "input/ZuveZazInput.h"

namespace test {

class BlasterTest : public AimingTest {
 protected:
  BlasterTest() {
    auto device = std::make_unique<engine::ScriptedBlasterDevice>();
    blaster = device.get();
    engine::BlasterDevice::SetInstance(std::move(device));
    auto service = std::make_unique<engine::ScriptedPermissionService>();
    permissions = service.get();
    engine::PermissionService::SetInstance(std::move(service));
    m_engine->AddSystem(std::make_unique<engine::PlatformSystem>());
  }
  ~BlasterTest() override {
    m_engine.reset();
    engine::BlasterDevice::SetInstance(nullptr);
    engine::PermissionService::SetInstance(nullptr);
  }

  void GrantAll() {
    for (const char* permission : ZuveZazInput::c_Permissions) permissions->SetGranted(permission, true);
  }
  // A blaster found and connected (the search started, the next poll seeing it).
  void ConnectBlaster() {
    blaster->SetPresent(true);
    engine::BlasterDevice::Instance().Start();
    Step();
  }
  // Runs `seconds` of frames at `fps`.
  void StepAt(int fps, double seconds) { Step(static_cast<int>(std::lround(seconds * fps)), 1.0 / fps); }

  engine::Transform& View() { return engine::GameObject::Find(GyroController::c_ObjectName)->GetTransform(); }
  // Where the view points: yaw right-positive, pitch up-positive, roll (of its right side, up
  // positive), degrees.
  float ViewYaw() {
    const engine::Vector3 f = View().Forward();
    return std::atan2(f.x, f.z) * 57.2957795f;
  }
  float ViewPitch() { return std::asin(std::clamp(View().Forward().y, -1.0f, 1.0f)) * 57.2957795f; }
  float ViewRoll() { return std::asin(std::clamp(View().Right().y, -1.0f, 1.0f)) * 57.2957795f; }
  float DegreesOffAhead() { return engine::Quaternion::Angle(View().Rotation(), engine::Quaternion::Identity()); }

  engine::ScriptedBlasterDevice* blaster = nullptr;
  engine::ScriptedPermissionService* permissions = nullptr;
};

}  // namespace test
