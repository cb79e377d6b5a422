/*
 * Plays the test's stored settings back as device readings. Buttons and orientation are kept while
 * the blaster is absent but left out of the reading, so they show again when it returns.
 */
#include "engine/platform/ScriptedBlasterDevice.h"

namespace engine {

void ScriptedBlasterDevice::SetHeld(BlasterButton button, bool held) {
  const int index = static_cast<int>(button);
  // A value outside the button range is ignored.
  if (index >= 0 && index < c_ButtonCount) m_held[static_cast<std::size_t>(index)] = held;
}

void ScriptedBlasterDevice::OnStart() {
  ++m_startCount;
  if (m_connectOnStart) m_present = true;
}

BlasterDevice::Reading ScriptedBlasterDevice::Read(float) {
  Reading reading;
  reading.connected = m_present;
  if (m_present) {
    reading.orientation = m_orientation;
    reading.held = m_held;
  }
  return reading;
}

}  // namespace engine
