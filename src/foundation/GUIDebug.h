// GUIDebug: the debug gate of the game — the debug log every part writes through, the debug
// flags, the on-screen overlay with its test buttons and read-outs, and screenshots.
//
// Whether a build is a debug build is BuildInfo::Debug(). In a release build the log calls
// write (and format) nothing, the gated flags read their release values and the overlay stays
// off, whatever the scene object's fields say.
//
// Contents: debug log · flags · overlay operations · screenshots · component.
#pragma once

#include <functional>
#include <initializer_list>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Ref.h"
#include "engine/core/Routine.h"
#include "engine/i18n/TextFormat.h"
#include "foundation/Singleton.h"

namespace engine {
enum class LogType;
class Canvas;
class Text;
}  // namespace engine

class GUIDebug : public Singleton<GUIDebug> {
 public:
  // --- Debug log ------------------------------------------------------------------------------
  // A format text of the debug log. Only text written in the code (a string literal) can be
  // one, so text from outside — a server answer, an error message, a translation — can only
  // ever go in as an argument: GUIDebug::Log("Server said {0}", {answer}).
  struct Format {
    template <std::size_t N>
    consteval Format(const char (&text)[N]) : text(text, N - 1) {}
    std::string_view text;
  };
  using Args = std::initializer_list<engine::FormatArg>;

  // Placeholders "{0}", "{1}", ... take the arguments in order, with an optional width
  // ("{0,6}", "{0,-6}") and format ("{0:0.0}", "{1:00}", "{0:N0}", "{2:D3}"; see TextFormat.h);
  // "{{" and "}}" are literal braces. Any other brace, or a placeholder past the last argument,
  // is a format error: the message is not written and the error is logged instead (nothing
  // throws). Debug builds only.
  //
  // The one-argument Log still formats its text, with the arguments (false, nothing): "{0}"
  // reads "False" and "{1}" reads "". The one-argument LogWarning and LogError have none.
  static void Log(Format format);
  static void Log(Format format, Args args);
  static void LogWarning(Format format);
  static void LogWarning(Format format, Args args);
  // Error level: reaches the error capture like every engine error.
  static void LogError(Format format);
  static void LogError(Format format, Args args);

  // --- Flags --------------------------------------------------------------------------------
  // Each reads the instance's field; outside debug builds the gated ones read their release
  // value (false, SpawnPlanes true, ForceWorldNum 0). Without an instance they read the same
  // release values and writing them does nothing.
  static bool DisplayDebug();
  // Also shows or hides the blaster's debug panel.
  static void DisplayDebug(bool value);
  // Every build.
  static bool DisplayFPS();
  // Turning it off also clears the frame-time read-out.
  static void DisplayFPS(bool value);
  static bool DisplayPlaneInfo();
  static void DisplayPlaneInfo(bool value);
  static bool TestStartupNotes();
  static void TestStartupNotes(bool value);
  static bool BlockNetwork();
  static void BlockNetwork(bool value);
  static bool SpawnPlanes();
  static void SpawnPlanes(bool value);
  // Every build (the caller checks the build).
  static int ForceWaveNum();
  static void ForceWaveNum(int value);
  // 1-based world number to load instead of the requested one; 0: none.
  static int ForceWorldNum();
  static void ForceWorldNum(int value);

  // --- Overlay --------------------------------------------------------------------------------
  // One row of the overlay's test buttons: its caption, what pressing it does, and whether it
  // has the overlay's own larger style (else the default button style).
  struct Row {
    std::string caption;
    std::function<void()> press;
    bool styled = false;
  };
  // The rows as the overlay draws them now, top to bottom: the "Debug Tools" toggle, then, when
  // it is on, the 13 test buttons. The fourth row is a gap (no caption, nothing to press) that
  // sets the player's rows apart from the language and world rows.
  std::vector<Row> OverlayRows() const;
  // Whether a screen point (pixels, bottom-left origin) lies on one of the overlay's buttons as
  // it is drawn now: a click there is the developer's, not the guns'.
  static bool OverButton(float x, float y);

  // Operations the debug canvas's controls can call. Screenshot captures the screen to
  // "Screenshot" + local date and time (yyyyMMdd_HHmmss) + ".png" in the data folder.
  void Screenshot();
  // Loads one of the first five worlds of the device's list at random, planes and all.
  void TestLoadWorld();
  // Writes the wave tables of every mode (see Wave::DumpWaveInfo).
  void DumpWaveInfo();
  // Sends a made-up error through the error capture's filter and report, as a real one goes.
  void TestReportErrorToDB();

  // --- Screenshots ----------------------------------------------------------------------------
  // Waits `delaySeconds` of game time when above 0, then the end of the frame, and captures
  // the screen to `folder` + `fileName` (a relative result lands in the data folder).
  static void Screenshot(const std::string& fileName, float delaySeconds, const std::string& folder = "");
  // "Screenshot" + yyyyMMdd_HHmmss of the local time + ".png".
  static std::string ScreenshotFileName();

  // --- Component ----------------------------------------------------------------------------
  void Start() override;
  void Update() override;
  void LateUpdate() override;
  void OnGUI() override;
  static void RegisterType();

  // Status lines the overlay draws; rebuilt on every draw.
  static inline std::vector<std::string> m_DebugItems;

  int m_buttonWidth = 0;       // pixels: 15 % of the screen width
  int m_buttonHeight = 0;      // pixels: 6 % of the screen height
  bool m_showButtons = false;  // editor too: a debug scene may open the tools from the start
  float deltaTime = 0.0f;      // smoothed real seconds per frame
  // The frame-time and wave-timer read-outs: the labels of the scene objects "FPS" and
  // "WaveTime", when the debug canvas has them.
  engine::Ref<engine::Text> m_FPS;
  engine::Ref<engine::Text> m_time;
  // The frame-time read-out's text, also without a label.
  std::string m_fpsText;
  // The canvas of the read-outs ("Canvas_Debug", the debug object's child): drawn only while
  // the engine's overlay is, so the overlay's key (F1) clears all the debug text at once.
  engine::Ref<engine::Canvas> m_debugCanvas;

  // Editor fields (the scene object sets them).
  bool m_displayFPS = false;
  bool m_displayDebug = false;
  bool m_displayStartupNotifications = false;
  bool m_blockNetwork = false;
  bool m_displayPlaneInfo = false;
  bool m_spawnPlanes = true;
  int m_startWaveNum = 0;
  int m_forceWorldNum = 0;

 private:
  static void Write(engine::LogType type, std::string_view format, Args args);
  // The text of `format` with `args`, or false with `error` saying what is wrong with it.
  static bool TryFormat(std::string_view format, Args args, std::string& out, std::string& error);
  static bool DebugBuild();
  static void Capture(const std::string& path);

  void Initialise();
  void ShowFrameTime();
  void ShowWaveTime();
  void OnSceneLoaded();
  engine::Routine iScreenshot(std::string path, float delaySeconds);
  void DrawOverlay();
  void RebuildDebugItems();

  bool m_subscribedToSceneLoads = false;
};
