#include "foundation/GUIDebug.h"

#include <algorithm>
#include <filesystem>
#include <memory>

#include "combat/EnemyPlane.h"
#include "combat/EnemyPlaneMgr.h"
#include "combat/GunPod.h"
#include "combat/Parachute.h"
#include "combat/Player.h"
#include "combat/Scorecard.h"
#include "combat/Wave.h"
#include "engine/core/Application.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Reflection.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Screen.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/debug/DebugOverlay.h"
#include "engine/debug/Gui.h"
#include "engine/i18n/LocalizationManager.h"
#include "engine/platform/DateTime.h"
#include "engine/render/Renderer.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Text.h"
#include "foundation/BuildInfo.h"
#include "foundation/ErrorHandler.h"
#include "foundation/GameSettings.h"
#include "foundation/GameState.h"
#include "foundation/Numbers.h"
#include "foundation/SoundManager.h"
#include "foundation/World.h"
#include "input/Zuvezaz_Debug.h"
#include "ui/Localization.h"
#include "ui/Menus.h"

namespace {

// Compares plain ASCII, so neither the locale nor a negative char value matters, as they would
// with std::isdigit.
bool IsDigit(char c) { return c >= '0' && c <= '9'; }

}  // namespace

// --- Debug log ----------------------------------------------------------------------------------

bool GUIDebug::DebugBuild() { return BuildInfo::Debug(); }

void GUIDebug::Log(Format format) { Write(engine::LogType::Log, format.text, {false, ""}); }
void GUIDebug::Log(Format format, Args args) { Write(engine::LogType::Log, format.text, args); }
// The empty argument list makes a "{0}" in this text a format error, unlike in the one-argument
// Log.
void GUIDebug::LogWarning(Format format) { Write(engine::LogType::Warning, format.text, {}); }
void GUIDebug::LogWarning(Format format, Args args) { Write(engine::LogType::Warning, format.text, args); }
void GUIDebug::LogError(Format format) { Write(engine::LogType::Error, format.text, {}); }
void GUIDebug::LogError(Format format, Args args) { Write(engine::LogType::Error, format.text, args); }

void GUIDebug::Write(engine::LogType type, std::string_view format, Args args) {
  // Release builds do not even format.
  if (!DebugBuild()) return;
  std::string text;
  std::string error;
  // A failed format goes straight to the engine log with the original text quoted. It is joined by
  // hand, not formatted, so its braces cannot cause a second error.
  if (!TryFormat(format, args, text, error)) {
    engine::Log::Error("GUIDebug: format error in the debug text \"" + std::string(format) + "\": " + error);
    return;
  }
  engine::Log::Write(type, text);
}

// One pass from left to right that appends to `out`. On false, `out` still holds whatever was
// built before the error, so callers should use it only on true.
bool GUIDebug::TryFormat(std::string_view format, Args args, std::string& out, std::string& error) {
  out.clear();
  out.reserve(format.size() + 16 * args.size());
  const std::size_t n = format.size();
  std::size_t i = 0;
  while (i < n) {
    const char c = format[i];
    // Outside a placeholder a '}' is valid only as a pair: "a}}b" gives "a}b", while "a}b" fails
    // with position 1.
    if (c == '}') {
      if (i + 1 < n && format[i + 1] == '}') {
        out.push_back('}');
        i += 2;
        continue;
      }
      error = "a '}' at " + std::to_string(i) + " closes no placeholder (write \"}}\" for a brace)";
      return false;
    }
    if (c != '{') {
      out.push_back(c);
      ++i;
      continue;
    }
    if (i + 1 < n && format[i + 1] == '{') {
      out.push_back('{');
      i += 2;
      continue;
    }
    // {index[,width][:format]}
    const std::size_t start = i++;
    // Reports the position of the opening brace, however far `i` has moved since, and returns
    // false so that callers can return its result directly.
    auto malformed = [&] {
      error = "the '{' at " + std::to_string(start) +
              " opens no placeholder \"{index[,width][:format]}\" (write \"{{\" for a brace)";
      return false;
    };
    std::size_t index = 0;
    const std::size_t indexStart = i;
    // At most six digits are read, which keeps the index below 1000000 and free of overflow. A
    // seventh digit is left in place and fails the closing-brace check below.
    while (i < n && IsDigit(format[i]) && i - indexStart < 6)
      index = index * 10 + static_cast<std::size_t>(format[i++] - '0');
    if (i == indexStart) return malformed();
    int width = 0;
    if (i < n && format[i] == ',') {
      ++i;
      // The sign is kept apart from the digits, so "{0,-6}" gives width -6 (left-aligned) and
      // "{0,-}" is malformed. Four digits at most limit the width to 9999.
      const bool left = i < n && format[i] == '-';
      if (left) ++i;
      const std::size_t widthStart = i;
      while (i < n && IsDigit(format[i]) && i - widthStart < 4) width = width * 10 + (format[i++] - '0');
      if (i == widthStart) return malformed();
      if (left) width = -width;
    }
    // Stays empty without a ':'. For "{0:0.0}" it becomes "0.0", a view into the format text and
    // not a copy.
    std::string_view spec;
    if (i < n && format[i] == ':') {
      const std::size_t specStart = ++i;
      while (i < n && format[i] != '}' && format[i] != '{') ++i;
      spec = format.substr(specStart, i - specStart);
    }
    // One check for all remaining mistakes: text that ends too early, a stray character such as a
    // space, too many digits, or a '{' inside the format part.
    if (i >= n || format[i] != '}') return malformed();
    ++i;
    // Must come before the argument is read below, since indexing from begin() has no bounds check
    // of its own.
    if (index >= args.size()) {
      error = "{" + std::to_string(index) + "} has no argument (" + std::to_string(args.size()) + " given)";
      return false;
    }
    // The value is appended first and measured afterwards, so no temporary string is needed. The
    // length counts chars, so a multi-byte UTF-8 character counts more than once.
    const std::size_t valueStart = out.size();
    args.begin()[index].AppendTo(out, spec);
    const std::size_t length = out.size() - valueStart;
    const std::size_t pad = static_cast<std::size_t>(width < 0 ? -width : width);
    if (length < pad) {
      // A positive width puts the spaces before the value: "12.5" with width 6 gets two in front,
      // with width -6 two behind. A longer value is never cut.
      if (width > 0) {
        out.insert(valueStart, pad - length, ' ');
      } else {
        out.append(pad - length, ' ');
      }
    }
  }
  return true;
}

// --- Flags --------------------------------------------------------------------------------------

bool GUIDebug::DisplayDebug() {
  GUIDebug* debug = Instance();
  return debug && DebugBuild() && debug->m_displayDebug;
}
void GUIDebug::DisplayDebug(bool value) {
  if (GUIDebug* debug = Instance()) debug->m_displayDebug = value;
  Zuvezaz_Debug::Show(value);
}

bool GUIDebug::DisplayFPS() {
  GUIDebug* debug = Instance();
  return debug && debug->m_displayFPS;
}
void GUIDebug::DisplayFPS(bool value) {
  GUIDebug* debug = Instance();
  if (!debug) return;
  debug->m_displayFPS = value;
  // Update stops touching the label once the flag is off, so the last reading would stay on screen
  // unless it is emptied here.
  if (!value) {
    debug->m_fpsText.clear();
    debug->ShowFrameTime();
  }
}

bool GUIDebug::DisplayPlaneInfo() {
  GUIDebug* debug = Instance();
  return debug && DebugBuild() && debug->m_displayPlaneInfo;
}
void GUIDebug::DisplayPlaneInfo(bool value) {
  if (GUIDebug* debug = Instance()) debug->m_displayPlaneInfo = value;
}

bool GUIDebug::TestStartupNotes() {
  GUIDebug* debug = Instance();
  return debug && DebugBuild() && debug->m_displayStartupNotifications;
}
void GUIDebug::TestStartupNotes(bool value) {
  if (GUIDebug* debug = Instance()) debug->m_displayStartupNotifications = value;
}

bool GUIDebug::BlockNetwork() {
  GUIDebug* debug = Instance();
  return debug && DebugBuild() && debug->m_blockNetwork;
}
void GUIDebug::BlockNetwork(bool value) {
  if (GUIDebug* debug = Instance()) debug->m_blockNetwork = value;
}

bool GUIDebug::SpawnPlanes() {
  GUIDebug* debug = Instance();
  // Reads the other way round from the other flags: true unless a debug build's instance has it
  // turned off. The null test comes first, so the field is read only when an instance exists.
  return !debug || !DebugBuild() || debug->m_spawnPlanes;
}
void GUIDebug::SpawnPlanes(bool value) {
  if (GUIDebug* debug = Instance()) debug->m_spawnPlanes = value;
}

int GUIDebug::ForceWaveNum() {
  GUIDebug* debug = Instance();
  return debug ? debug->m_startWaveNum : 0;
}
void GUIDebug::ForceWaveNum(int value) {
  if (GUIDebug* debug = Instance()) debug->m_startWaveNum = value;
}

int GUIDebug::ForceWorldNum() {
  GUIDebug* debug = Instance();
  return debug && DebugBuild() ? debug->m_forceWorldNum : 0;
}
void GUIDebug::ForceWorldNum(int value) {
  if (GUIDebug* debug = Instance()) debug->m_forceWorldNum = value;
}

// --- Component ----------------------------------------------------------------------------------

void GUIDebug::Start() {
  if (Instance() != this) return;
  // DisplayFPS() reads its field in every build, so clearing it here is what makes a release build
  // start with it off, whatever the scene set.
  if (!DebugBuild()) {
    m_displayFPS = false;
    m_displayDebug = false;
    m_blockNetwork = false;
  }
  Initialise();
  // The flag keeps a repeated Start from subscribing twice, which would run Initialise twice per
  // scene load.
  if (DebugBuild() && !m_subscribedToSceneLoads) {
    m_subscribedToSceneLoads = true;
    engine::SceneManager::Current().sceneLoaded.Subscribe(
        *this, [this](engine::Scene&, engine::LoadSceneMode) { OnSceneLoaded(); });
  }
}

void GUIDebug::OnSceneLoaded() { Initialise(); }

void GUIDebug::Initialise() {
  if (!DebugBuild()) {
    // The debug canvas is the debug object's own child.
    for (engine::Transform* child : GetTransform().Children()) {
      if (child->GetGameObject().Name() == "Canvas_Debug") child->GetGameObject().SetActive(false);
    }
    return;
  }
  engine::Transform* debugCanvas = GetTransform().Find("Canvas_Debug");
  m_debugCanvas.Reset(debugCanvas ? debugCanvas->GetGameObject().GetComponent<engine::Canvas>() : nullptr);
  // Missing labels leave their read-outs off.
  auto findLabel = [](std::string_view name) {
    engine::GameObject* object = engine::GameObject::Find(name);
    engine::Text* label = object ? object->GetComponent<engine::Text>() : nullptr;
    if (label) label->SetText("");
    return engine::Ref<engine::Text>(label);
  };
  m_FPS = findLabel("FPS");
  m_time = findLabel("WaveTime");
  m_buttonWidth = static_cast<int>(engine::Screen::Width() * 0.15f);
  m_buttonHeight = static_cast<int>(engine::Screen::Height() * 0.06f);
  m_fpsText.clear();
  deltaTime = 0.0f;
  GUIDebug::Log("Debug overlay ready: buttons {0} x {1} px", {m_buttonWidth, m_buttonHeight});
}

void GUIDebug::Update() {
  if (!DebugBuild() || !m_displayFPS || Instance() != this) return;
  deltaTime += (engine::Time::UnscaledDeltaTime() - deltaTime) * 0.1f;
  const float fps = deltaTime > 0.0f ? 1.0f / deltaTime : 0.0f;
  std::string error;
  TryFormat("{0:0.0} ms ({1:0.} fps)", {deltaTime * 1000.0f, fps}, m_fpsText, error);
  ShowFrameTime();
  ShowWaveTime();
}

// The read-outs keep counting while hidden, so they are up to date the moment F1 brings them back.
void GUIDebug::LateUpdate() {
  if (!DebugBuild() || Instance() != this) return;
  engine::Canvas* canvas = m_debugCanvas.Get();
  const engine::DebugOverlay* overlay = engine::DebugOverlay::Current();
  if (!canvas || !overlay) return;
  if (canvas->Enabled() != overlay->Enabled()) canvas->SetEnabled(overlay->Enabled());
}

void GUIDebug::ShowWaveTime() {
  engine::Text* label = m_time.Get();
  if (!label || !DisplayDebug()) return;
  const std::shared_ptr<Wave> wave = EnemyPlaneMgr::CurrentWave();
  if (!wave) return;
  const int seconds = static_cast<int>(wave->m_time);
  std::string text;
  std::string error;
  TryFormat("{0}:{1:00}", {seconds / 60, seconds % 60}, text, error);
  // The par time of competitive and blitz matches follows once the match rules keep one.
  if (label->GetText() != text) label->SetText(text);
}

void GUIDebug::ShowFrameTime() {
  // Sets the text only when it differs, so an unchanged reading does not touch the label. Without
  // a label the text just stays in m_fpsText.
  if (engine::Text* label = m_FPS.Get(); label && label->GetText() != m_fpsText) label->SetText(m_fpsText);
}

void GUIDebug::OnGUI() {
  if (!DebugBuild() || !m_displayDebug || Instance() != this) return;
  DrawOverlay();
}

namespace {

const char* TrueFalse(bool value) { return value ? "True" : "False"; }

// The overlay's layout, in pixels from the top-left corner.
constexpr float c_FirstButtonY = 75.0f;
constexpr float c_LineX = 5.0f;
constexpr float c_LineWidth = 500.0f;
constexpr float c_LineHeight = 20.0f;
constexpr float c_FontSize = 18.0f;

// Where "Spawn a chute" drops its parachute: ahead of the gun, high enough to watch it fall.
const engine::Vector3 c_ChuteSpawn(0.0f, 100.0f, 80.0f);
// Damage that brings down any plane of the tables at once.
constexpr float c_KillDamage = 50.0f;

// Launches every plane of the wave and shoots each down as it comes, then ends the wave: what
// the gunner would have done, in one frame. Answers the wave's plane count.
int ShootDownWave(Wave& wave) {
  const int planes = wave.PlaneCount();
  for (int i = 0; i < planes; ++i) {
    wave.LaunchPlane();
    if (wave.m_planes.empty()) continue;
    if (EnemyPlane* plane = wave.m_planes.back().Get()) plane->ApplyDamage(c_KillDamage);
  }
  wave.Abort();
  return planes;
}

}  // namespace

std::vector<GUIDebug::Row> GUIDebug::OverlayRows() const {
  std::vector<Row> rows;
  rows.push_back({std::string("Debug Tools: ") + TrueFalse(m_showButtons),
                  [] {
                    if (GUIDebug* debug = Instance()) debug->m_showButtons = !debug->m_showButtons;
                  },
                  true});
  if (!m_showButtons) return rows;

  rows.push_back({std::string("God Mode: ") + TrueFalse(GameSettings::GodMode()),
                  [] { GameSettings::GodMode(!GameSettings::GodMode()); }});
  rows.push_back({"Spawn a chute", [] { Parachute::Create(c_ChuteSpawn); }});
  rows.push_back({});  // a gap between the player's rows and the language and world rows

  const auto& languages = engine::LocalizationManager::Languages();
  const engine::LanguageInfo* current = engine::LocalizationManager::CurrentLanguage();
  if (current && !languages.empty()) {
    std::size_t next = 0;
    for (std::size_t i = 0; i < languages.size(); ++i) {
      if (languages[i].code == current->code) next = (i + 1) % languages.size();
    }
    const engine::LanguageInfo& to = languages[next];
    rows.push_back({"Switch from " + current->name + "  to " + to.name, [code = to.code] {
                      engine::LocalizationManager::SetCurrentLanguageCode(code);
                      Localization::SetFont();
                    }});
  } else {
    rows.push_back({});  // a language list without languages: nothing to switch to
  }

  rows.push_back({"Switch worlds", [] {
                    // The list position one past the world's own number: worlds are numbered
                    // from 1, so from World01 this goes to the third world of the list, and
                    // without a world (number 0) to the second.
                    const std::vector<std::string> names = World::GetPrefabNames(false);
                    const int next = World::Index() + 1;
                    if (next >= 0 && next < static_cast<int>(names.size())) {
                      World::Load(names[static_cast<std::size_t>(next)], false, false);
                    }
                  }});
  rows.push_back({std::string("Spawn Planes: ") + TrueFalse(SpawnPlanes()), [] { SpawnPlanes(!SpawnPlanes()); }});
  // The frame-time read-out ("16.7 ms (60 fps)") in the level's corner.
  rows.push_back({std::string("Display FPS: ") + TrueFalse(DisplayFPS()), [] { DisplayFPS(!DisplayFPS()); }});

  rows.push_back({"Dump Wave Info",
                  [] {
                    if (BuildInfo::VazuvaSKU()) {
                      // Run on the overlay's object: it waits a frame for the match set-up.
                      if (GUIDebug* debug = Instance()) debug->StartRoutine(Wave::DumpCompetitiveInfo());
                    } else {
                      Wave::DumpWaveInfo();
                    }
                  },
                  true});
  rows.push_back({"Damage",
                  [] {
                    SoundManager::PlayClip("MultipleBulletHits01");
                    GunPod::FireBulletSparks();
                    Player::DeductHealth();
                  },
                  true});
  rows.push_back({"Repair", [] { Player::AddHealth(); }, true});
  rows.push_back({"Kill Wave",
                  [] {
                    const std::shared_ptr<Wave> wave = EnemyPlaneMgr::CurrentWave();
                    if (!wave) return;
                    const int planes = ShootDownWave(*wave);
                    // Made-up but plausible counts, so the results screen has numbers to show.
                    const int critsPerPlane = Numbers::RandomNumber(1, 3);
                    const int hitsPerPlane = Numbers::RandomNumber(4, 8);
                    Scorecard::LevelCritHits(Scorecard::LevelCritHits() + planes * critsPerPlane);
                    Scorecard::LevelHits(Scorecard::LevelHits() + planes * hitsPerPlane);
                    Scorecard::LevelKills(planes);
                    GameState::State(e_GameState::WaveComplete);
                  },
                  true});
  rows.push_back({"Next wave: " + std::to_string(EnemyPlaneMgr::WaveNumber() + 1),
                  [] { EnemyPlaneMgr::WaveNumber(EnemyPlaneMgr::WaveNumber() + 1); }, true});
  rows.push_back({"Wave 98", [] { EnemyPlaneMgr::WaveNumber(97); }, true});
  rows.push_back({"Next Ju390 wave",
                  [] {
                    // The wave before it, so that the wave ended here leads straight to it.
                    const int appearance = Wave::GetNextPlaneAppearance("Ju390");
                    if (appearance > 0) EnemyPlaneMgr::WaveNumber(appearance - 1);
                    const std::shared_ptr<Wave> wave = EnemyPlaneMgr::CurrentWave();
                    if (!wave) return;
                    ShootDownWave(*wave);
                    GameState::State(e_GameState::WaveComplete);
                  },
                  true});
  return rows;
}

bool GUIDebug::OverButton(float x, float y) {
  GUIDebug* debug = Instance();
  if (!debug || !DebugBuild() || !debug->m_displayDebug) return false;
  const float width = static_cast<float>(debug->m_buttonWidth);
  const float height = static_cast<float>(debug->m_buttonHeight);
  // The rows are laid out from the top of the screen down.
  const float down = static_cast<float>(engine::Screen::Height()) - y - c_FirstButtonY;
  if (x < 0.0f || x >= width || height <= 0.0f || down < 0.0f) return false;
  const auto row = static_cast<std::size_t>(down / height);
  const std::vector<Row> rows = debug->OverlayRows();
  return row < rows.size() && !rows[row].caption.empty();
}

void GUIDebug::DrawOverlay() {
  // Comes first so that the status lines drawn below the buttons show the current values.
  RebuildDebugItems();

  engine::GuiStyle styled = engine::GuiStyle::Button();
  styled.fontSize = c_FontSize;
  const engine::GuiStyle plain = engine::GuiStyle::Button();
  engine::Gui::SetContentColor(engine::Color::White());
  const float width = static_cast<float>(m_buttonWidth);
  const float height = static_cast<float>(m_buttonHeight);
  float y = c_FirstButtonY;
  // Pressing acts after the whole list is drawn: an action may change the rows themselves.
  std::function<void()> pressed;
  // Empty rows draw nothing but still advance y: with 64 pixel buttons the third row sits at 75 +
  // 2 * 64 = 203, whether or not the second has a caption.
  for (const Row& row : OverlayRows()) {
    if (!row.caption.empty() &&
        engine::Gui::Button(engine::Rect(0.0f, y, width, height), row.caption, row.styled ? styled : plain)) {
      // Copies the action, because the row list is a temporary that is gone after the loop.
      pressed = row.press;
    }
    y += height;
  }

  engine::GuiStyle line = engine::GuiStyle::Label();
  line.fontSize = c_FontSize;
  line.textColor = engine::Color::Green();
  engine::Gui::SetContentColor(engine::Color::Black());
  // Continues at the y the buttons ended on, so the lines move down when the tools are opened.
  for (const std::string& item : m_DebugItems) {
    engine::Gui::Label(engine::Rect(c_LineX, y, c_LineWidth, c_LineHeight), item, line);
    y += c_LineHeight;
  }
  // The content colour set above stays in force for later Gui drawing, so it is put back to white
  // before the action runs.
  engine::Gui::SetContentColor(engine::Color::White());
  if (pressed) pressed();
}

void GUIDebug::RebuildDebugItems() {
  m_DebugItems.clear();
  std::string menuLine;
  std::string error;
  TryFormat("Menu: {0}({1:N2}) Back: {2}",
            {Menus::MenuName(Menus::CurrentMenu), Menus::CurrentMenuTime, Menus::MenuName(Menus::PreviousMenu)},
            menuLine, error);
  m_DebugItems.push_back(std::move(menuLine));
  // The input mode lives in the settings (the input-mode code reads it there too).
  const engine::EnumInfo* modes = engine::TypeRegistry::FindEnum<e_inputMode>();
  GameSettings* settings = GameSettings::Instance();
  const int mode = settings ? static_cast<int>(settings->m_inputMode) : 0;
  const std::string* name = modes ? modes->NameOf(mode) : nullptr;
  m_DebugItems.push_back("Input mode:\t\t" + (name ? *name : std::to_string(mode)));
}

// --- Overlay operations ---------------------------------------------------------------------------

void GUIDebug::TestLoadWorld() {
  const std::vector<std::string> names = World::GetPrefabNames(false);
  if (names.empty()) return;
  // The first five are the stock worlds every device has.
  const int choices = std::min(static_cast<int>(names.size()), 5);
  const std::string& name = names[static_cast<std::size_t>(Numbers::RandomNumber(0, choices))];
  GUIDebug::Log("Loading world {0}", {name});
  World::Load(name, false, true);
}

void GUIDebug::DumpWaveInfo() { Wave::DumpWaveInfo(); }

void GUIDebug::TestReportErrorToDB() {
  ErrorHandler::ReportErrorToDB("This is a test error", "Here's a fake stackTrace", engine::LogType::Error);
}

// --- Screenshots --------------------------------------------------------------------------------

std::string GUIDebug::ScreenshotFileName() {
  // If the time cannot be formatted, the name falls back to plain "Screenshot.png".
  return "Screenshot" + engine::DateTime::Now().TryFormat("yyyyMMdd_HHmmss").value_or("") + ".png";
}

void GUIDebug::Screenshot() { Screenshot(ScreenshotFileName(), 0.0f); }

void GUIDebug::Screenshot(const std::string& fileName, float delaySeconds, const std::string& folder) {
  GUIDebug* debug = Instance();
  if (!debug) return;
  // The two parts are joined as they are, so `folder` must bring its own trailing separator:
  // "shots/" and "a.png" give "shots/a.png". The routine runs on the instance, hence the check
  // above.
  debug->StartRoutine(debug->iScreenshot(folder + fileName, delaySeconds));
}

// The path is taken by value because the routine outlives the call that started it; a reference to
// the caller's joined string would dangle after the first wait.
engine::Routine GUIDebug::iScreenshot(std::string path, float delaySeconds) {
  if (delaySeconds > 0.0f) co_await engine::WaitForSeconds(delaySeconds);
  // Waited for even without a delay, so the capture comes after the frame has been drawn.
  co_await engine::WaitForEndOfFrame();
  Capture(path);
}

void GUIDebug::Capture(const std::string& path) {
  // A bare file name lands in the data folder, where the player finds saves and settings too.
  const std::filesystem::path file(path);
  // An absolute path is used unchanged; "shots/a.png" becomes that path below the persistent data
  // folder.
  const std::string where =
      file.is_absolute() ? path : (std::filesystem::path(engine::Application::PersistentDataPath()) / file).string();
  engine::Renderer::CaptureScreenshot(where);
}

void GUIDebug::RegisterType() {
  engine::TypeRegistry::Register<GUIDebug>("GUIDebug")
      .Base<engine::Component>()
      .Field("isPersistant", &GUIDebug::isPersistant)
      .Field("m_displayFPS", &GUIDebug::m_displayFPS)
      .Field("m_displayDebug", &GUIDebug::m_displayDebug)
      .Field("m_displayStartupNotifications", &GUIDebug::m_displayStartupNotifications)
      .Field("m_blockNetwork", &GUIDebug::m_blockNetwork)
      .Field("m_displayPlaneInfo", &GUIDebug::m_displayPlaneInfo)
      .Field("m_spawnPlanes", &GUIDebug::m_spawnPlanes)
      .Field("m_startWaveNum", &GUIDebug::m_startWaveNum)
      .Field("m_forceWorldNum", &GUIDebug::m_forceWorldNum)
      .Field("m_showButtons", &GUIDebug::m_showButtons)
      .Method("Screenshot", static_cast<void (GUIDebug::*)()>(&GUIDebug::Screenshot))
      .Method("TestLoadWorld", &GUIDebug::TestLoadWorld)
      .Method("DumpWaveInfo", &GUIDebug::DumpWaveInfo)
      .Method("TestReportErrorToDB", &GUIDebug::TestReportErrorToDB);
}
