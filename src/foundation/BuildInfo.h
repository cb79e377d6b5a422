// BuildInfo: the facts of the build that code branches on — debug build or not, the edition
// (standard, or the tournament edition), the release state and version, the version that ran
// last and the leaderboard version. Its object survives scene loads and installs the error
// capture; a later copy destroys itself.
//
// The debug build is a build setting, not scene data: the CMake option BRACKWING_DEBUG_BUILD
// gives the default and the game's --debug turns it on (SetDebugBuildSetting). Every BuildInfo
// starts from that setting, so neither a scene file nor a BuildInfo made on demand can turn a
// release run into a debug one; with no BuildInfo at all the game behaves as a release build.
#pragma once

#include <string>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

class BuildInfo : public engine::Component {
 public:
  enum class e_SKU { standard = 0, Vazuva = 1, any = 2 };
  enum class e_state { Alpha = 0, Beta = 1, Release = 2 };

  BuildInfo();
  ~BuildInfo() override;

  // --- The build setting ---------------------------------------------------------------------
  // Whether this run is a debug build; BuildInfos made from now on start from it.
  static bool DebugBuildSetting();
  static void SetDebugBuildSetting(bool debug);

  // --- Access -------------------------------------------------------------------------------
  // The cached BuildInfo, else the first one in the loaded scenes, else a new object
  // "BuildInfo" (release state Alpha, debug as the build setting says).
  static BuildInfo* Instance();

  // m_debugBuild and a release state other than Release; false when no BuildInfo exists
  // (this does not make one). Debug logging, flags and the overlay hang on it.
  static bool Debug();
  // Sets m_debugBuild of the instance (for tools and tests; the build setting is the road).
  static void SetDebug(bool debug);
  // The application's version from the platform ("0.1.0", the project's version).
  static std::string Version();
  // Version, then " " and the release state unless it is Release, then " (Debug)" in a debug
  // build: "0.1.0 Beta (Debug)".
  static std::string VersionString();
  static e_state State();
  static void SetState(e_state state);
  static e_SKU SKU();
  static void SetSKU(e_SKU sku);
  static bool StandardSKU() { return SKU() == e_SKU::standard; }
  static bool VazuvaSKU() { return SKU() == e_SKU::Vazuva; }
  static bool BlasterSupport() { return true; }
  // The stored entry "lastVersionRun", or "" when it is absent or unreadable.
  static std::string LastVersionRun();
  static void SetLastVersionRun(const std::string& version);
  // Running inside the development editor, in a debug build (the desktop game never is).
  static bool DevEnv();
  // The state's name ("Beta").
  static const char* StateName(e_state state);

  void Awake() override;
  // Reports the errors the log queued since the last frame (the capture's main-thread side).
  void Update() override;

  static void RegisterType();

  // Set from the build setting at construction; not a data-file field.
  bool m_debugBuild;
  e_SKU m_sku = e_SKU::standard;
  // Read and written through the leaderboard's version.
  int m_leaderboardVersion = 0;
  e_state m_state = e_state::Alpha;

 private:
  // The live instance without making one: the cached one, else the earliest-made live one.
  static BuildInfo* Existing();

  static inline engine::Ref<BuildInfo> instance;
};
