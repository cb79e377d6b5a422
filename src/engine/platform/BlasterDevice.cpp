/*
 * Keeps the installed blaster and turns its raw readings into connection events and button edges.
 * Start must come first, since Poll does nothing until then; each Poll compares the new reading
 * with the stored states. Derived devices supply the reading and the sending, while this class
 * decides when either happens.
 */
#include "engine/platform/BlasterDevice.h"

#include "engine/platform/NullBlasterDevice.h"

namespace engine {
namespace {

std::unique_ptr<BlasterDevice>& Installed() {
  static std::unique_ptr<BlasterDevice> device = std::make_unique<NullBlasterDevice>();
  return device;
}

}  // namespace

BlasterDevice& BlasterDevice::Instance() { return *Installed(); }

void BlasterDevice::SetInstance(std::unique_ptr<BlasterDevice> device) {
  Installed() = device ? std::move(device) : std::make_unique<NullBlasterDevice>();
}

void BlasterDevice::Start(bool, bool) {
  if (m_started) return;
  // Set before OnStart, so a nested Start does nothing.
  m_started = true;
  OnStart();
}

BlasterButtonState BlasterDevice::GetButton(BlasterButton button) const {
  const int index = static_cast<int>(button);
  // Also rejects None, whose value 14 is one past the last button.
  if (index < 0 || index >= c_ButtonCount) return {};
  return m_buttons[static_cast<std::size_t>(index)];
}

bool BlasterDevice::SendGameState(BlasterGameState state) {
  if (!m_connected) return false;
  SendGameStateToDevice(state);
  return true;
}

bool BlasterDevice::SendHealth(std::uint8_t health, BlasterDamageState state) {
  if (!m_connected) return false;
  SendHealthToDevice(health > 100 ? 100 : health, state);
  return true;
}

void BlasterDevice::ClearStates() {
  m_orientation = Vector3();
  m_buttons.fill(BlasterButtonState{});
}

void BlasterDevice::Poll(float deltaSeconds) {
  if (!m_started) return;
  const Reading reading = Read(deltaSeconds);
  if (!reading.connected) {
    if (m_connected) {
      // Nothing stays held on a blaster that is gone (a held trigger would fire for ever).
      m_connected = false;
      // States are cleared before the event, so handlers see released buttons; a button held at
      // the loss gives no up edge.
      ClearStates();
      disconnected.Raise();
    } else {
      // Edges of the last frame end here too.
      for (auto& button : m_buttons) button.down = button.up = false;
    }
    return;
  }
  const bool newlyConnected = !m_connected;
  m_orientation = reading.orientation;
  for (std::size_t i = 0; i < m_buttons.size(); ++i) {
    BlasterButtonState& button = m_buttons[i];
    const bool held = reading.held[i];
    // Compared with the previous frame before held is overwritten: up, pressed, pressed, up gives
    // down in frame 2 and up in frame 4.
    button.down = held && !button.held;
    button.up = !held && button.held;
    button.held = held;
  }
  if (newlyConnected) {
    m_connected = true;
    // Raised last, so handlers already find the new orientation and buttons.
    connected.Raise();
  }
}

}  // namespace engine
