/*
 * Gathers facts about the machine from Linux itself: the DMI and os-release files, uname, sysconf
 * and the locale variables. The model and operating system texts are built on the first call and
 * kept, while language and memory are worked out afresh at every call. Graphics and input facts
 * cannot be found here, so setters push them into one shared struct each and the getters read from
 * it, giving the defaults until a setter has run. Screen size, safe area and data folder are
 * passed through from the engine's own classes.
 */
#include "engine/platform/DeviceInfo.h"

#include <sys/utsname.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <string_view>

#include "engine/core/Application.h"
#include "engine/core/Engine.h"
#include "engine/core/Screen.h"

namespace engine {
namespace {

struct Graphics {
  std::string vendor, deviceName, version;
  int memoryMB = 0;
};

// Built on first use, so a call made during another file's static initialisation still finds a
// constructed object. The getters return references into this one object, so a later
// SetGraphicsDevice changes the text behind a reference that a caller kept.
Graphics& GraphicsState() {
  static Graphics graphics;
  return graphics;
}

struct InputSupport {
  bool gyroscope = false, touch = false, mouse = true;
};

InputSupport& Input() {
  static InputSupport input;
  return input;
}

std::string Trim(std::string text) {
  // Takes unsigned char because isspace is undefined for negative values, which plain char can
  // hold for bytes above 127.
  const auto notSpace = [](unsigned char c) { return !std::isspace(c); };
  text.erase(text.begin(), std::find_if(text.begin(), text.end(), notSpace));
  // base() of the reverse iterator points just past the last non-space, so the erase starts there.
  // Text that was all spaces is already empty by now and the erase has nothing to do.
  text.erase(std::find_if(text.rbegin(), text.rend(), notSpace).base(), text.end());
  return text;
}

std::string FirstLine(const char* path) {
  // A file that is missing or unreadable leaves the line empty, so the caller sees "" and not an
  // error.
  std::ifstream in(path);
  std::string line;
  std::getline(in, line);
  return Trim(line);
}

std::string OsReleaseName() {
  std::ifstream in("/etc/os-release");
  std::string line;
  while (std::getline(in, line)) {
    // rfind limited to position 0 is a prefix test: it does not search the rest of the line.
    if (line.rfind("PRETTY_NAME=", 0) == 0) {
      std::string value = line.substr(12);
      // Only a matching pair of quotes is removed. The size check keeps a value of one lone quote
      // from counting as both ends, which would make size() - 2 wrap around.
      if (value.size() >= 2 && value.front() == '"' && value.back() == '"') value = value.substr(1, value.size() - 2);
      return value;
    }
  }
  return {};
}

std::string LocaleName() {
  // The order is the priority: the first variable that is set and not empty wins, and one set to
  // "" is passed over.
  for (const char* variable : {"LANGUAGE", "LC_ALL", "LC_MESSAGES", "LANG"}) {
    const char* value = std::getenv(variable);
    if (value && *value) {
      std::string_view text(value);
      // LANGUAGE may list several ("de:en"); the first is preferred.
      return std::string(text.substr(0, text.find(':')));
    }
  }
  return {};
}

}  // namespace

const std::string& DeviceInfo::Model() {
  // The lambda runs once, on the first call, so the file is read a single time and the returned
  // reference stays valid afterwards.
  static const std::string s_model = [] {
    std::string name = FirstLine("/sys/class/dmi/id/product_name");
    // Boards without a real product name fill in placeholders.
    if (name.empty() || name == "To Be Filled By O.E.M." || name == "System Product Name" || name == "Default string") {
      return std::string("Linux PC");
    }
    return name;
  }();
  return s_model;
}

std::string DeviceInfo::PlatformName() { return "Linux"; }

const std::string& DeviceInfo::OperatingSystem() {
  static const std::string s_os = [] {
    utsname info{};
    std::string text = "Linux";
    // If uname fails the text stays plain "Linux", and the distribution can still be added to it.
    if (uname(&info) == 0) text = std::string(info.sysname) + " " + info.release;
    const std::string distribution = OsReleaseName();
    if (!distribution.empty()) text += " (" + distribution + ")";
    return text;
  }();
  return s_os;
}

std::string DeviceInfo::LanguageCodeOfLocale(std::string_view locale) {
  if (locale.empty()) return {};
  // The "C." prefix test catches forms such as "C.UTF-8", which would otherwise be cut down to the
  // code "c".
  if (locale == "C" || locale == "POSIX" || locale.rfind("C.", 0) == 0) return "en";
  // Cuts at the first separator: in "pt_BR.UTF-8" that is the '_' at 2, giving "pt". With no
  // separator end is npos and substr keeps the whole name.
  const std::size_t end = locale.find_first_of("_.@-");
  std::string code(locale.substr(0, end));
  std::transform(code.begin(), code.end(), code.begin(),
                 [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  return code;
}

std::string DeviceInfo::LanguageNameOf(std::string_view code) {
  struct Language {
    std::string_view code, name;
  };
  // Several codes share one name (nb, no and nn; sr and hr), so a name cannot be mapped back to a
  // single code. The match is exact and the codes are lower case, the form that
  // LanguageCodeOfLocale produces.
  static constexpr Language c_Languages[] = {
      {"af", "Afrikaans"},  {"ar", "Arabic"},    {"eu", "Basque"},     {"be", "Belarusian"},    {"bg", "Bulgarian"},
      {"ca", "Catalan"},    {"zh", "Chinese"},   {"cs", "Czech"},      {"da", "Danish"},        {"nl", "Dutch"},
      {"en", "English"},    {"et", "Estonian"},  {"fo", "Faroese"},    {"fi", "Finnish"},       {"fr", "French"},
      {"de", "German"},     {"el", "Greek"},     {"he", "Hebrew"},     {"hu", "Hungarian"},     {"is", "Icelandic"},
      {"id", "Indonesian"}, {"it", "Italian"},   {"ja", "Japanese"},   {"ko", "Korean"},        {"lv", "Latvian"},
      {"lt", "Lithuanian"}, {"nb", "Norwegian"}, {"no", "Norwegian"},  {"nn", "Norwegian"},     {"pl", "Polish"},
      {"pt", "Portuguese"}, {"ro", "Romanian"},  {"ru", "Russian"},    {"sr", "SerboCroatian"}, {"hr", "SerboCroatian"},
      {"sk", "Slovak"},     {"sl", "Slovenian"}, {"es", "Spanish"},    {"sv", "Swedish"},       {"th", "Thai"},
      {"tr", "Turkish"},    {"uk", "Ukrainian"}, {"vi", "Vietnamese"}, {"hi", "Hindi"},
  };
  for (const Language& language : c_Languages) {
    if (language.code == code) return std::string(language.name);
  }
  return "Unknown";
}

std::string DeviceInfo::SystemLanguageCode() {
  const std::string code = LanguageCodeOfLocale(LocaleName());
  // No usable locale variable counts as English, so callers never get an empty code.
  return code.empty() ? "en" : code;
}

std::string DeviceInfo::SystemLanguageName() { return LanguageNameOf(SystemLanguageCode()); }

int DeviceInfo::SystemMemoryMB() {
  const long pages = sysconf(_SC_PHYS_PAGES);
  const long pageSize = sysconf(_SC_PAGESIZE);
  // sysconf answers -1 when it cannot tell; the result is then 0, meaning unknown.
  if (pages <= 0 || pageSize <= 0) return 0;
  // Widened before multiplying, as the byte count can exceed a 32-bit long. For example 4194304
  // pages of 4096 bytes give 16384 MB.
  return static_cast<int>(static_cast<long long>(pages) * pageSize / (1024 * 1024));
}

const std::string& DeviceInfo::GraphicsVendor() { return GraphicsState().vendor; }
const std::string& DeviceInfo::GraphicsDeviceName() { return GraphicsState().deviceName; }
const std::string& DeviceInfo::GraphicsVersion() { return GraphicsState().version; }
int DeviceInfo::GraphicsMemoryMB() { return GraphicsState().memoryMB; }

void DeviceInfo::SetGraphicsDevice(std::string vendor, std::string deviceName, std::string version, int memoryMB) {
  // Replaces all four values together, so nothing from an earlier device remains.
  GraphicsState() = Graphics{std::move(vendor), std::move(deviceName), std::move(version), memoryMB};
}

int DeviceInfo::ScreenWidth() { return Screen::Width(); }
int DeviceInfo::ScreenHeight() { return Screen::Height(); }
Rect DeviceInfo::SafeArea() { return Screen::SafeArea(); }

bool DeviceInfo::SupportsGyroscope() { return Input().gyroscope; }
bool DeviceInfo::SupportsTouch() { return Input().touch; }
bool DeviceInfo::SupportsMouse() { return Input().mouse; }
void DeviceInfo::SetInputSupport(bool gyroscope, bool touch, bool mouse) {
  Input() = InputSupport{gyroscope, touch, mouse};
}

std::string DeviceInfo::ProductName() { return "Brackwing"; }
std::string DeviceInfo::Version() { return BRACKWING_VERSION; }
std::string DeviceInfo::DataFolder() {
  // The path is asked for only while an engine is current; otherwise the result is empty and
  // callers must check for that.
  return Engine::HasCurrent() ? Application::PersistentDataPath() : std::string();
}

}  // namespace engine
