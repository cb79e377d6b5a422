// NullBlasterDevice: a blaster that is never found; the device of every build that has no
// stand-in installed.
#pragma once

#include "engine/platform/BlasterDevice.h"

namespace engine {

class NullBlasterDevice final : public BlasterDevice {
 protected:
  void OnStart() override {}
  Reading Read(float) override { return {}; }
  void SendGameStateToDevice(BlasterGameState) override {}
  void SendHealthToDevice(std::uint8_t, BlasterDamageState) override {}
};

}  // namespace engine
