// ScriptedBlasterDevice: a blaster for tests. The test connects and disconnects it, holds and
// releases buttons and turns it; each change shows at the next poll, as a real device's would.
// Messages sent to it are recorded.
#pragma once

#include <vector>

#include "engine/platform/BlasterDevice.h"

namespace engine {

class ScriptedBlasterDevice final : public BlasterDevice {
 public:
  struct HealthMessage {
    std::uint8_t health;
    BlasterDamageState state;
  };

  // `connectOnStart`: the blaster is found as soon as the search starts.
  explicit ScriptedBlasterDevice(bool connectOnStart = false) : m_connectOnStart(connectOnStart) {}

  // Connection is only reported once started, as a real search would.
  void SetPresent(bool present) { m_present = present; }
  void SetHeld(BlasterButton button, bool held);
  void Press(BlasterButton button) { SetHeld(button, true); }
  void Release(BlasterButton button) { SetHeld(button, false); }
  void SetOrientation(const Vector3& degrees) { m_orientation = degrees; }

  int StartCount() const { return m_startCount; }
  const std::vector<BlasterGameState>& GameStateMessages() const { return m_gameStates; }
  const std::vector<HealthMessage>& HealthMessages() const { return m_health; }

 protected:
  void OnStart() override;
  Reading Read(float deltaSeconds) override;
  void SendGameStateToDevice(BlasterGameState state) override { m_gameStates.push_back(state); }
  void SendHealthToDevice(std::uint8_t health, BlasterDamageState state) override {
    m_health.push_back({health, state});
  }

 private:
  bool m_connectOnStart;
  bool m_present = false;
  int m_startCount = 0;
  Vector3 m_orientation;
  std::array<bool, c_ButtonCount> m_held{};
  std::vector<BlasterGameState> m_gameStates;
  std::vector<HealthMessage> m_health;
};

}  // namespace engine
