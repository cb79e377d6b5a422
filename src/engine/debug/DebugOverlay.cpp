#include "engine/debug/DebugOverlay.h"

#include <imgui.h>

#include <algorithm>
#include <cfloat>
#include <filesystem>

#include "engine/core/Log.h"
#include "engine/core/ObjectLifecycle.h"
#include "engine/core/Screen.h"
#include "engine/core/Time.h"
#include "engine/debug/Gui.h"
#include "engine/debug/GuiRenderer.h"
#include "engine/input/Input.h"

namespace engine {
namespace {

DebugOverlay* s_current = nullptr;

// Glyphs are made this big and drawn at each control's own size: larger sizes stay sharp.
constexpr float c_AtlasFontPixels = 32.0f;

}  // namespace

DebugOverlay::DebugOverlay(const DebugOverlayOptions& options) : m_options(options), m_enabled(options.enabled) {
  s_current = this;
  Gui::Reset();
  ImGuiContext* previous = ImGui::GetCurrentContext();
  m_context = ImGui::CreateContext();
  ImGui::SetCurrentContext(m_context);
  ImGuiIO& io = ImGui::GetIO();
  io.IniFilename = nullptr;  // nothing of the overlay is saved between runs
  io.LogFilename = nullptr;
  std::error_code ec;
  if (!m_options.fontFile.empty() && std::filesystem::is_regular_file(m_options.fontFile, ec)) {
    io.Fonts->AddFontFromFileTTF(m_options.fontFile.c_str(), c_AtlasFontPixels);
  }
  if (io.Fonts->Fonts.empty()) io.Fonts->AddFontDefault();
  if (m_options.draw) m_renderer = CreateGlGuiRenderer();
  m_draws = m_renderer != nullptr;
  if (!m_renderer) m_renderer = CreateNullGuiRenderer();
  if (previous) ImGui::SetCurrentContext(previous);
}

DebugOverlay::~DebugOverlay() { Shutdown(); }

DebugOverlay* DebugOverlay::Current() { return s_current; }

void DebugOverlay::FeedInput() {
  ImGuiIO& io = ImGui::GetIO();
  const float width = static_cast<float>(Screen::Width());
  const float height = static_cast<float>(Screen::Height());
  io.DisplaySize = ImVec2(width, height);
  io.DisplayFramebufferScale = ImVec2(1.0f, 1.0f);  // Screen is in drawable pixels already
  io.DeltaTime = std::max(Time::UnscaledDeltaTime(), 1e-4f);
  if (Input::MousePresent() || Input::TouchCount() > 0) {
    const Vector3 mouse = Input::MousePosition();
    io.MousePos = ImVec2(mouse.x, height - 1.0f - mouse.y);  // ImGui counts from the top
  } else {
    io.MousePos = ImVec2(-FLT_MAX, -FLT_MAX);
  }
  for (int b = 0; b < 3; ++b) {
    // ImGui sees one state per frame, so a press or release this frame counts as down and the
    // release reaches it a frame later: a click inside one frame is still a click, and a drag
    // ends where the pointer was let go.
    io.MouseDown[b] = Input::GetMouseButton(b) || Input::GetMouseButtonDown(b) || Input::GetMouseButtonUp(b);
  }
  const Vector2 wheel = Input::MouseScrollDelta();
  io.MouseWheel = wheel.y;
  io.MouseWheelH = wheel.x;
}

void DebugOverlay::Render() {
  if (m_options.toggleKey != KeyCode::None && Input::GetKeyDown(m_options.toggleKey)) m_enabled = !m_enabled;
  m_lastVertices = 0;
  if (!m_enabled || !m_context || !Engine::HasCurrent()) return;
  if (!m_options.buildDrawData && !PointerAtWork()) {
    // Nothing can be pressed, dragged or scrolled: the controls answer from their rectangles.
    const bool present = Input::MousePresent();
    const Vector3 mouse = Input::MousePosition();
    Gui::BeginBlindPass(present, Vector2(mouse.x, static_cast<float>(Screen::Height()) - 1.0f - mouse.y));
    Engine::Current().Lifecycle().RunGui();
    Gui::EndPass();
    return;
  }
  ImGuiContext* previous = ImGui::GetCurrentContext();
  ImGui::SetCurrentContext(m_context);
  FeedInput();
  const ImGuiIO& io = ImGui::GetIO();
  m_buttonDownSeen = io.MouseDown[0] || io.MouseDown[1] || io.MouseDown[2];
  m_renderer->NewFrame();
  ImGui::NewFrame();
  m_builtAFrame = true;

  // One invisible window over the whole screen holds every control of the frame.
  ImGui::SetNextWindowPos(ImVec2(0, 0));
  ImGui::SetNextWindowSize(ImGui::GetIO().DisplaySize);
  ImGui::PushStyleVar(ImGuiStyleVar_WindowPadding, ImVec2(0, 0));
  ImGui::PushStyleVar(ImGuiStyleVar_WindowBorderSize, 0.0f);
  const ImGuiWindowFlags flags = ImGuiWindowFlags_NoDecoration | ImGuiWindowFlags_NoBackground |
                                 ImGuiWindowFlags_NoMove | ImGuiWindowFlags_NoSavedSettings |
                                 ImGuiWindowFlags_NoBringToFrontOnFocus | ImGuiWindowFlags_NoNav |
                                 ImGuiWindowFlags_NoFocusOnAppearing | ImGuiWindowFlags_NoScrollWithMouse;
  ImGui::Begin("##BrackwingGui", nullptr, flags);
  Gui::BeginPass();
  Engine::Current().Lifecycle().RunGui();
  Gui::EndPass();
  ImGui::End();
  ImGui::PopStyleVar(2);

  ImGui::Render();
  ImDrawData* data = ImGui::GetDrawData();
  m_lastVertices = data ? data->TotalVtxCount : 0;
  if (data) m_renderer->Draw(data);
  if (previous && previous != m_context) ImGui::SetCurrentContext(previous);
}

bool DebugOverlay::PointerAtWork() const {
  // ImGui finds the window under the pointer among those of its last frame: there must be one.
  if (!m_builtAFrame) return true;
  // ImGui must see a button go up as well as down, or its next press would not count as one.
  if (m_buttonDownSeen) return true;
  if (Gui::AnyControlHeld() || Input::TouchCount() > 0) return true;
  for (int b = 0; b < 3; ++b) {
    if (Input::GetMouseButton(b) || Input::GetMouseButtonDown(b) || Input::GetMouseButtonUp(b)) return true;
  }
  const Vector2 wheel = Input::MouseScrollDelta();
  return wheel.x != 0.0f || wheel.y != 0.0f;
}

void DebugOverlay::Shutdown() {
  if (!m_context) return;
  ImGuiContext* previous = ImGui::GetCurrentContext();
  ImGuiContext* mine = m_context;
  ImGui::SetCurrentContext(mine);
  m_renderer.reset();
  ImGui::DestroyContext(mine);
  m_context = nullptr;
  ImGui::SetCurrentContext(previous != mine ? previous : nullptr);
  if (s_current == this) s_current = nullptr;
}

}  // namespace engine
