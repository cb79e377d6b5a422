// DeviceInfo: what the game reports about the machine and the application — model, platform,
// operating system, language, memory, graphics device, screen, input support, product name and
// version, data folder. The window, renderer and input modules fill in what only they know.
#pragma once

#include <string>
#include <string_view>

#include "engine/math/Rect.h"

namespace engine {

class DeviceInfo {
 public:
  // The DMI product name ("ThinkPad X1 Carbon Gen 9"), else "Linux PC".
  static const std::string& Model();
  // "Linux".
  static std::string PlatformName();
  // "Linux 6.1.0-18-amd64 (Debian GNU/Linux 12 (bookworm))".
  static const std::string& OperatingSystem();
  // From the locale (LANGUAGE, LC_ALL, LC_MESSAGES, LANG): "English"/"en", "German"/"de", ...
  // "C" and "POSIX" count as English; a code not in the table gives "Unknown".
  static std::string SystemLanguageName();
  static std::string SystemLanguageCode();
  // Megabytes of RAM.
  static int SystemMemoryMB();

  // Set by the renderer once it has a context ("" and 0 until then, and when headless).
  static const std::string& GraphicsVendor();
  static const std::string& GraphicsDeviceName();
  static const std::string& GraphicsVersion();
  static int GraphicsMemoryMB();
  static void SetGraphicsDevice(std::string vendor, std::string deviceName, std::string version, int memoryMB);

  // The window's drawable size and safe area (from Screen).
  static int ScreenWidth();
  static int ScreenHeight();
  static Rect SafeArea();

  // Set by the input module; a desktop has a mouse and (until a device says so) no gyroscope
  // or touch screen.
  static bool SupportsGyroscope();
  static bool SupportsTouch();
  static bool SupportsMouse();
  static void SetInputSupport(bool gyroscope, bool touch, bool mouse);

  static std::string ProductName();  // "Brackwing"
  static std::string Version();      // the build's version, "0.1.0"
  static std::string DataFolder();   // the running engine's data folder
  // Running inside an editor of the game: never, for this program.
  static bool IsDevelopmentEnvironment() { return false; }

  // Language code ("de") to its English name ("German"); "Unknown" when not known.
  static std::string LanguageNameOf(std::string_view code);
  // The language code in a locale name ("de_DE.UTF-8" → "de"); "" for none.
  static std::string LanguageCodeOfLocale(std::string_view locale);
};

}  // namespace engine
