/*
 * Turns the static settings, cameras and enabled renderers into plain structs and hands them to
 * the backend, one frame at a time. UI lists and screenshot requests pile up until the frame that
 * serves them. Render draws each camera in turn and then the UI, and EndFrame reads back pictures,
 * presents and marks the UI lists as used. That mark, m_uiDrawn, links the frames: it tells
 * SubmitUi to start over and DrawFrame to leave old lists out. Shutdown may draw once more for the
 * final screenshot before it closes the backend.
 */
#include "engine/render/RenderSystem.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Screen.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/render/Camera.h"
#include "engine/render/DebugDraw.h"
#include "engine/render/ImageFile.h"
#include "engine/render/Light.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/QualitySettings.h"
#include "engine/render/RenderSettings.h"
#include "engine/render/RenderTypes.h"
#include "engine/render/Shader.h"
#include "engine/render/gl/GlRenderBackend.h"

namespace engine {

namespace {
RenderSystem* s_active = nullptr;
constexpr std::size_t c_MaxFrameSamples = 1 << 16;  // 18 minutes at 60 fps; 512 KB

FrameEnvironment GatherEnvironment() {
  FrameEnvironment env;
  if (Light* light = Light::MainLight()) {
    env.hasLight = true;
    env.lightDirection = light->Direction().Normalized();
    env.lightColor = light->GetColor() * light->Intensity();
  }
  const float ambient = RenderSettings::AmbientIntensity();
  env.ambientSky = RenderSettings::AmbientSkyColor() * ambient;
  env.ambientEquator = RenderSettings::AmbientEquatorColor() * ambient;
  env.ambientGround = RenderSettings::AmbientGroundColor() * ambient;
  env.fog = RenderSettings::Fog();
  env.fogMode = static_cast<int>(RenderSettings::FogMode());
  env.fogColor = RenderSettings::FogColor();
  env.fogStart = RenderSettings::FogStartDistance();
  env.fogEnd = RenderSettings::FogEndDistance();
  env.fogDensity = RenderSettings::FogDensity();
  env.fogEased = RenderSettings::FogEased();
  env.time = Time::TimeSinceStart();
  // A bare pointer: RenderSettings keeps the ownership, so the sky material must stay set until
  // the frame is drawn.
  env.skybox = RenderSettings::Skybox().get();
  return env;
}

RenderView MakeView(const Camera& camera) {
  RenderView view;
  view.view = camera.WorldToCameraMatrix();
  view.projection = camera.ProjectionMatrix();
  view.viewProjection = view.projection * view.view;
  view.position = camera.GetTransform().Position();
  view.forward = camera.GetTransform().Forward();
  const Rect r = camera.PixelRect();
  // Rounds the edges, not the size, so views that share an edge meet without gap or overlap: with
  // an edge at 640.5, the left view ends at 641 and the right one starts there. At least one pixel
  // is kept, even for an empty rectangle.
  view.viewportX = static_cast<int>(r.x + 0.5f);
  view.viewportY = static_cast<int>(r.y + 0.5f);
  view.viewportWidth = std::max(1, static_cast<int>(r.xMax() + 0.5f) - view.viewportX);
  view.viewportHeight = std::max(1, static_cast<int>(r.yMax() + 0.5f) - view.viewportY);
  view.clearFlags = camera.ClearFlags();
  view.background = camera.BackgroundColor();
  return view;
}

// The queue decides first and the order number last, because std::sort does not keep equal items
// in place. Within queue 3000, sorting order 0 at distance 10 draws before sorting order 1 at
// distance 50, although the second is farther away.
bool DrawsBefore(const DrawItem& a, const DrawItem& b) {
  if (a.queue != b.queue) return a.queue < b.queue;
  if (a.queue >= 2500) {
    // Transparent: sorting order first, then back to front.
    if (a.sortingOrder != b.sortingOrder) return a.sortingOrder < b.sortingOrder;
    if (a.distance != b.distance) return a.distance > b.distance;
  } else if (a.material != b.material) {
    // Opaque: group by material to save state changes.
    return a.material < b.material;
  }
  return a.order < b.order;
}
}  // namespace

bool RenderSystem::Install(Engine& engine, const RenderOptions& options, std::unique_ptr<RenderBackend> backend) {
  RegisterRenderTypes();
  RegisterRenderResources(engine.GetResources());
  if (backend) {
    // Given by the caller.
  } else if (options.headless) {
    backend = CreateNullRenderBackend();
    if (!options.screenshotFile.empty()) {
      Log::Warningf("Headless runs draw no picture: no screenshot for '{}'", options.screenshotFile);
    }
  } else {
    backend = CreateGlRenderBackend(options);
    if (!backend) return false;
  }
  engine.RegisterStaticClear([] {
    RenderSettings::Reset();
    QualitySettings::Reset();
    Shader::ClearGlobals();
    DebugDraw::Clear();
    DebugDraw::SetEnabled(true);
  });
  engine.AddSystem(std::make_unique<RenderSystem>(std::move(backend), options));
  return true;
}

RenderSystem* RenderSystem::Active() { return s_active; }

RenderSystem::RenderSystem(std::unique_ptr<RenderBackend> backend, RenderOptions options)
    : m_backend(std::move(backend)), m_options(std::move(options)) {
  s_active = this;
  m_items.reserve(1024);
  if (!IsHeadless()) m_frameSamples.reserve(3600);  // a minute at 60 fps before the first growth
}

RenderSystem::~RenderSystem() {
  // A newer system may have taken the pointer over in its constructor; destroying the older one
  // must not clear it.
  if (s_active == this) s_active = nullptr;
}

void RenderSystem::PollInput() { m_backend->RefreshSize(); }

void RenderSystem::SubmitUi(const UiDrawList& list) {
  // The first list after a drawn frame starts the next frame's set.
  if (m_uiDrawn) {
    m_uiCount = 0;
    m_uiDrawn = false;
  }
  // m_uiCount is the number of live slots and the vector never shrinks: after a frame with three
  // lists, the next first list goes into slot 0 and slots 1 and 2 wait unused. Copying with assign
  // keeps their capacity, and a field added to UiDrawList needs its own line here.
  if (m_uiCount == m_uiLists.size()) m_uiLists.emplace_back();
  UiDrawList& slot = m_uiLists[m_uiCount++];
  slot.vertices.assign(list.vertices.begin(), list.vertices.end());
  slot.indices.assign(list.indices.begin(), list.indices.end());
  slot.commands.assign(list.commands.begin(), list.commands.end());
  slot.sortingOrder = list.sortingOrder;
}

void RenderSystem::RequestScreenshot(std::string path) {
  if (IsHeadless()) {
    Log::Warningf("Headless runs draw no picture: no screenshot for '{}'", path);
    return;
  }
  m_pendingScreenshots.push_back(std::move(path));
}

void RenderSystem::Render() {
  m_frameStart = std::chrono::steady_clock::now();
  DrawFrame(/*again=*/false);
}

void RenderSystem::DrawFrame(bool again) {
  m_stats = RenderStats();
  DebugDraw::Prepare(Time::UnscaledTimeAsDouble());
  const FrameEnvironment environment = GatherEnvironment();
  m_backend->BeginFrame(Screen::Width(), Screen::Height(), environment);
  Camera::AllCameras(m_cameras);
  // Without a camera the UI still needs a view to draw in, so one black view of the whole screen
  // is begun.
  if (m_cameras.empty()) {
    RenderView none;
    none.viewportWidth = Screen::Width();
    none.viewportHeight = Screen::Height();
    none.background = Color::Black();
    m_backend->BeginView(none);
  }
  for (Camera* camera : m_cameras) DrawCamera(*camera);
  m_stats.cameras = static_cast<int>(m_cameras.size());

  // Lists submitted since the last frame; drawing the same frame again keeps the last ones.
  const std::size_t uiCount = (m_uiDrawn && !again) ? 0 : m_uiCount;
  // With no SubmitUi since the last frame, m_uiDrawn is still true and the count is 0, so old
  // lists do not linger on screen. Indices are sorted instead of the lists, and equal orders keep
  // the submission order: orders 5, 0, 5 draw as 1, 0, 2.
  m_uiOrder.resize(uiCount);
  for (std::size_t i = 0; i < uiCount; ++i) m_uiOrder[i] = static_cast<int>(i);
  std::sort(m_uiOrder.begin(), m_uiOrder.end(), [this](int a, int b) {
    const int sa = m_uiLists[static_cast<std::size_t>(a)].sortingOrder,
              sb = m_uiLists[static_cast<std::size_t>(b)].sortingOrder;
    return sa != sb ? sa < sb : a < b;
  });
  for (int index : m_uiOrder) {
    const UiDrawList& list = m_uiLists[static_cast<std::size_t>(index)];
    m_backend->DrawUi(list);
    ++m_stats.uiLists;
    m_stats.uiCommands += static_cast<int>(list.commands.size());
  }
}

void RenderSystem::DrawCamera(Camera& camera) {
  const RenderView view = MakeView(camera);
  const ViewFrustum frustum = ViewFrustum::FromViewProjection(view.viewProjection);
  const LayerMask mask = camera.CullingMask();
  // The current camera stays set through BeginView, AppendDraws and the draws, and both ways out
  // of the method have to clear it.
  Camera::SetCurrent(&camera);
  m_backend->BeginView(view);
  // The null backend draws nothing: gathering, culling and sorting for it would only burn the
  // time headless runs are for (no renderer counts as visible there).
  if (IsHeadless()) {
    Camera::SetCurrent(nullptr);
    return;
  }

  m_items.clear();
  const int frame = Time::FrameCount();
  for (Renderer* renderer : Renderer::AllEnabled()) {
    if (!renderer->IsActiveAndEnabled() || !mask.Contains(renderer->GetGameObject().Layer()) ||
        !frustum.Intersects(renderer->WorldBounds())) {
      // Counted per camera: a renderer that two cameras leave out adds 2.
      ++m_stats.culled;
      continue;
    }
    const std::size_t before = m_items.size();
    renderer->AppendDraws(view, m_items);
    if (m_items.size() > before) renderer->MarkDrawn(frame);
    // The renderer's enable order fills the upper bits and the item's place the low 16: enable
    // order 3, third item gives (3 << 16) | 2 = 196610. So a tie falls back to the renderer
    // enabled first, with its own items in the order it added them.
    const std::uint64_t enabled = renderer->EnableOrder() << 16;
    for (std::size_t i = before; i < m_items.size(); ++i) m_items[i].order = enabled | ((i - before) & 0xFFFF);
  }
  std::sort(m_items.begin(), m_items.end(), DrawsBefore);
  for (const DrawItem& item : m_items) {
    m_backend->Draw(item);
    ++m_stats.drawCalls;
    m_stats.triangles += item.mesh->IndexCount(item.subMesh) / 3;
  }
  // Debug shapes belong to the world: cameras that see the Default layer draw them.
  if (mask.Contains(0)) {
    if (!DebugDraw::Lines().empty() || !DebugDraw::Triangles().empty()) {
      m_backend->DrawDebug(DebugDraw::Lines(), DebugDraw::Triangles(), true);
    }
    if (!DebugDraw::OverlayLines().empty()) m_backend->DrawDebug(DebugDraw::OverlayLines(), {}, false);
  }
  Camera::SetCurrent(nullptr);
}

bool RenderSystem::SaveScreenshot(const std::string& path) {
  int width = 0, height = 0;
  if (!m_backend->ReadPixels(width, height, m_pixels)) {
    Log::Warningf("No picture to save as '{}'", path);
    return false;
  }
  // The framebuffer's alpha is whatever blending left; a screenshot is opaque.
  for (std::size_t i = 3; i < m_pixels.size(); i += 4) m_pixels[i] = 255;
  if (!ImageFile::WritePng(path, width, height, 4, m_pixels.data())) return false;
  Log::Infof("Screenshot saved: {} ({}x{})", path, width, height);
  return true;
}

void RenderSystem::EndFrame() {
  // Counted before the test below, so with a limit of 100 the 100th EndFrame sees 100 and takes
  // the picture; a negative limit leaves that to a quit request.
  ++m_framesEnded;
  // Pictures are read before Present, since after a buffer swap OpenGL leaves the back buffer's
  // content undefined.
  for (const std::string& path : m_pendingScreenshots) SaveScreenshot(path);
  m_pendingScreenshots.clear();
  if (!m_options.screenshotFile.empty() && !m_finalScreenshotTaken && !IsHeadless()) {
    const bool lastFrame = (m_options.frames >= 0 && m_framesEnded >= m_options.frames) ||
                           (Engine::HasCurrent() && Engine::Current().QuitRequested());
    if (lastFrame) {
      SaveScreenshot(m_options.screenshotFile);
      m_finalScreenshotTaken = true;
    }
  }
  m_backend->Present();
  DebugDraw::EndFrame();
  m_uiDrawn = true;
  if (m_frameSamples.size() < c_MaxFrameSamples && !IsHeadless()) {
    const std::chrono::duration<float, std::milli> spent = std::chrono::steady_clock::now() - m_frameStart;
    m_frameSamples.push_back({spent.count(), static_cast<std::uint32_t>(m_stats.triangles)});
  }
}

void RenderSystem::LogFrameTimes() const {
  if (m_frameSamples.empty()) return;
  // Median and 90th percentile of a set of samples.
  auto spread = [](std::vector<float> ms) {
    std::sort(ms.begin(), ms.end());
    // Ten samples give indices 5 and 9, a single one gives 0 for both; an empty set would have no
    // element to read.
    return std::pair{ms[ms.size() / 2], ms[std::min(ms.size() - 1, ms.size() * 9 / 10)]};
  };
  std::vector<float> all, busy;
  std::uint32_t most = 0;
  for (const FrameSample& s : m_frameSamples) most = std::max(most, s.triangles);
  // With 1000 triangles at most, the floor is 800. The sample holding the maximum always passes
  // it, so busy is never empty and spread can index it.
  const std::uint32_t busyFloor = most - most / 5;  // within 20 % of the most triangles drawn
  for (const FrameSample& s : m_frameSamples) {
    all.push_back(s.milliseconds);
    if (s.triangles >= busyFloor) busy.push_back(s.milliseconds);
  }
  const auto [median, p90] = spread(all);
  const auto [busyMedian, busyP90] = spread(busy);
  Log::Infof(
      "Render timing: {} frames, median {:.2f} ms, 90th percentile {:.2f} ms; busiest {} frames ({} to {} "
      "triangles): median {:.2f} ms, 90th percentile {:.2f} ms",
      all.size(), median, p90, busy.size(), busyFloor, most, busyMedian, busyP90);
}

void RenderSystem::Shutdown() {
  // A run that ended on time or by itself: draw the last frame once more and keep it.
  if (!m_options.screenshotFile.empty() && !m_finalScreenshotTaken && !IsHeadless()) {
    // EndFrame has marked the UI lists as drawn, so a plain redraw would lose them. All of this
    // needs the backend, which is why it closes last.
    DrawFrame(/*again=*/true);
    SaveScreenshot(m_options.screenshotFile);
    m_finalScreenshotTaken = true;
  }
  LogFrameTimes();
  m_backend->Shutdown();
}

}  // namespace engine
