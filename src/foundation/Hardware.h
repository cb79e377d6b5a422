// Hardware: the device tier (low, medium, high) that limits the worlds and the texture
// resolution, and the one device quirk the game knows (Samsung phones with a home button).
//
// The tier is the stored entry "Quality" when the settings screen has stored one; otherwise it
// follows from the screen height and the system memory, phones never going above medium.
#pragma once

#include <optional>
#include <string>
#include <string_view>

class Hardware {
 public:
  enum class e_quality { low = 0, medium = 1, high = 2 };

  static constexpr const char* c_QualityKey = "Quality";
  // Below either limit a device is low: screen height in pixels, system memory in MB.
  static constexpr int c_LowScreenHeight = 760;
  static constexpr int c_LowMemoryMB = 1500;

  // What the tier and the quirks read off the device.
  struct DeviceFacts {
    std::string model;       // "samsung SM-G930F", a desktop's product name
    std::string platform;    // "Android", "iPhone", "Linux"
    int systemMemoryMB = 0;  // 0 or less: not known (never counts as low)
  };

  // The stored "Quality" when there is a valid one, else TierFor(the screen, the device).
  static e_quality Quality();
  // The model begins with "samsung SM-G9".
  static bool SamsungHomeButton();

  // The rule itself: low below either limit, else medium on Android and iPhone, else high.
  static e_quality TierFor(int screenHeight, int systemMemoryMB, std::string_view platform);
  static bool IsSamsungHomeButtonModel(std::string_view model);

  // The device as the platform reports it. Tests may put another device in its place (nullopt
  // goes back to the real one).
  static DeviceFacts Device();
  static void SetDeviceOverride(std::optional<DeviceFacts> device);
};
