/*
 * Settles the device tier from a stored choice or, failing that, from device facts, and matches
 * the phone model. Facts pass through Device(), where an override can replace them; the screen
 * height does not, so an override leaves it as it is.
 */
#include "foundation/Hardware.h"

#include "engine/core/Log.h"
#include "engine/core/Screen.h"
#include "engine/platform/DeviceInfo.h"
#include "engine/storage/PlainStore.h"

namespace {

std::optional<Hardware::DeviceFacts>& DeviceOverride() {
  static std::optional<Hardware::DeviceFacts> device;
  return device;
}

}  // namespace

Hardware::e_quality Hardware::Quality() {
  const engine::PlainStore& store = engine::PlainStore::Instance();
  if (store.Has(c_QualityKey)) {
    // A wrong type is logged by the store and read as absent.
    if (std::optional<int> stored = store.GetInt(c_QualityKey)) {
      // Checked before the cast so that a stored 3 or -1 falls through to the device's tier
      // instead of becoming an unnamed enum value.
      if (*stored >= static_cast<int>(e_quality::low) && *stored <= static_cast<int>(e_quality::high)) {
        return static_cast<e_quality>(*stored);
      }
      engine::Log::Warningf("Hardware: stored {} {} is not a tier; using the device's", c_QualityKey, *stored);
    }
  }
  // Worked out afresh on each call and not stored, so a changed screen height or override shows at
  // once.
  const DeviceFacts device = Device();
  return TierFor(engine::Screen::Height(), device.systemMemoryMB, device.platform);
}

bool Hardware::SamsungHomeButton() { return IsSamsungHomeButtonModel(Device().model); }

Hardware::e_quality Hardware::TierFor(int screenHeight, int systemMemoryMB, std::string_view platform) {
  const bool lowMemory = systemMemoryMB > 0 && systemMemoryMB < c_LowMemoryMB;
  // Tested before the platform, so a 720-pixel Android phone is low; at exactly 760 pixels and
  // 1500 MB it is medium.
  if (screenHeight < c_LowScreenHeight || lowMemory) return e_quality::low;
  if (platform == "Android" || platform == "iPhone") return e_quality::medium;
  return e_quality::high;
}

bool Hardware::IsSamsungHomeButtonModel(std::string_view model) { return model.starts_with("samsung SM-G9"); }

Hardware::DeviceFacts Hardware::Device() {
  if (DeviceOverride()) return *DeviceOverride();
  return DeviceFacts{engine::DeviceInfo::Model(), engine::DeviceInfo::PlatformName(),
                     engine::DeviceInfo::SystemMemoryMB()};
}

void Hardware::SetDeviceOverride(std::optional<DeviceFacts> device) { DeviceOverride() = std::move(device); }
