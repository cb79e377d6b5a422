/*
 * Turns the graphics below each canvas into vertices, indices and draw commands, and decides which
 * canvas draws over which. ForceUpdateCanvases drives the pass: root rectangles are sized, then
 * layout is rebuilt, then fades advance and draw lists are built, each step using what the earlier
 * ones set. Order comes from the sorting order and, among equals, from a stamp drawn from a shared
 * counter. A canvas without a list of its own looks up an ancestor for its order and scale.
 */
#include "engine/ui/Canvas.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/core/Reflection.h"
#include "engine/core/Screen.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/render/Camera.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/Font.h"
#include "engine/ui/LayoutRebuilder.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiWalk.h"

namespace engine {
namespace {

std::vector<Canvas*> s_canvases;  // enabled canvases, in the order they were enabled
// The last stamp handed out; a larger stamp is a more recent change and wins a tie.
std::uint64_t s_nextStamp = 0;

// True when b can be drawn as part of a's command. Clip rectangles count only if both are clipped,
// so leftover values in unclipped commands do not split a batch.
bool SameState(const UiDrawCommand& a, const UiDrawCommand& b) {
  return a.texture == b.texture && a.mode == b.mode && a.clipped == b.clipped && (!a.clipped || a.clip == b.clip) &&
         a.sdfSpread == b.sdfSpread && a.sdfSoftness == b.sdfSoftness && a.outlineWidth == b.outlineWidth &&
         a.outlineColor == b.outlineColor && a.shadowOffset.ExactlyEquals(b.shadowOffset) &&
         a.shadowColor == b.shadowColor;
}

}  // namespace

Canvas::Canvas() = default;

// Covers a canvas destroyed while still listed; erasing one that is absent does nothing.
Canvas::~Canvas() { std::erase(s_canvases, this); }

void Canvas::RegisterType() {
  TypeRegistry::RegisterEnum<e_RenderMode>("Canvas.e_RenderMode",
                                           {{"ScreenSpaceOverlay", 0}, {"ScreenSpaceCamera", 1}});
  TypeRegistry::Register<Canvas>("Canvas")
      .Base<Component>()
      .Field("renderMode", &Canvas::m_renderMode)
      .Field("worldCamera", &Canvas::m_worldCamera)
      .Field("sortingOrder", &Canvas::m_sortingOrder)
      .Field("overrideSorting", &Canvas::m_overrideSorting)
      .Field("scaleFactor", &Canvas::m_scaleFactor)
      .Method("SetSortingOrder", &Canvas::SetSortingOrder)
      .Method("SetOverrideSorting", &Canvas::SetOverrideSorting);
}

void Canvas::Awake() {
  if (!GetComponent<RectTransform>()) GetGameObject().AddComponent<RectTransform>();
}

void Canvas::OnEnable() {
  // The search prevents a second entry, which would make the canvas draw twice.
  if (std::find(s_canvases.begin(), s_canvases.end(), this) == s_canvases.end()) s_canvases.push_back(this);
  Stamp();
}

void Canvas::OnDisable() { std::erase(s_canvases, this); }

void Canvas::Stamp() { m_sortStamp = ++s_nextStamp; }

void Canvas::SetWorldCamera(Camera* camera) { m_worldCamera.Reset(camera); }

// Canvases that are disabled do not count, so a nested canvas becomes a root once every canvas
// above it is disabled.
bool Canvas::IsRootCanvas() const {
  for (const GameObject* o = GetGameObject().ParentObject(); o; o = o->ParentObject()) {
    if (const Canvas* c = o->GetComponent<Canvas>(); c && c->Enabled()) return false;
  }
  return true;
}

// Overwrites the result on the way up, so the topmost enabled canvas wins. With none above, the
// canvas itself is returned, enabled or not.
Canvas* Canvas::RootCanvas() {
  Canvas* root = this;
  for (GameObject* o = GetGameObject().ParentObject(); o; o = o->ParentObject()) {
    if (Canvas* c = o->GetComponent<Canvas>(); c && c->Enabled()) root = c;
  }
  return root;
}

// The search starts at this object and stops at the nearest canvas with its own list, so a canvas
// nested under an overriding one joins that list and not the root's.
Canvas* Canvas::ListCanvas() {
  for (GameObject* o = &GetGameObject(); o; o = o->ParentObject()) {
    if (Canvas* c = o->GetComponent<Canvas>(); c && c->Enabled() && c->DrawsOwnList()) return c;
  }
  return RootCanvas();
}

bool Canvas::DrawsOwnList() const { return m_overrideSorting || IsRootCanvas(); }

// A nested canvas keeps its own m_sortingOrder, but the value has no effect until it overrides
// sorting.
int Canvas::SortingOrder() const {
  if (DrawsOwnList()) return m_sortingOrder;
  return const_cast<Canvas*>(this)->ListCanvas()->m_sortingOrder;
}

void Canvas::SetSortingOrder(int order) {
  m_sortingOrder = order;
  Stamp();
}

void Canvas::SetOverrideSorting(bool overrideSorting) {
  // Unlike SetSortingOrder, setting the same value again takes no new stamp, so the place among
  // equals stays.
  if (m_overrideSorting == overrideSorting) return;
  m_overrideSorting = overrideSorting;
  Stamp();
}

float Canvas::ScaleFactor() const {
  // Recurses once at most, since the canvas RootCanvas returns here is itself a root.
  if (!IsRootCanvas()) return const_cast<Canvas*>(this)->RootCanvas()->ScaleFactor();
  return m_scaleFactor;
}

// The floor keeps the division by scale in UpdateRootRect finite; NaN fails the comparison and
// becomes the floor too.
void Canvas::SetScaleFactor(float factor) { m_scaleFactor = factor > 1e-4f ? factor : 1e-4f; }

Rect Canvas::PixelRect() const {
  if (m_renderMode == e_RenderMode::ScreenSpaceCamera) {
    if (const Camera* camera = m_worldCamera.Get()) return camera->PixelRect();
  }
  return Rect(0.0f, 0.0f, static_cast<float>(Screen::Width()), static_cast<float>(Screen::Height()));
}

void Canvas::UpdateRootRect() {
  RectTransform* rect = GetComponent<RectTransform>();
  if (!rect) return;
  const Rect pixels = PixelRect();
  if (const CanvasScaler* scaler = GetComponent<CanvasScaler>(); scaler && scaler->Enabled()) {
    // Overwrites any factor set by hand for as long as the scaler is enabled.
    SetScaleFactor(scaler->ComputeScaleFactor(pixels.size(), Screen::Dpi()));
  }
  const float scale = m_scaleFactor;
  Transform& t = GetTransform();
  // The canvas's bottom-left corner is the bottom-left of its pixel rectangle, one unit is
  // `scale` pixels, and its rectangle spans the whole area.
  rect->SetAnchors(Vector2::Zero(), Vector2::Zero());
  rect->SetPivot(Vector2(0.5f, 0.5f));
  // With both anchors at one point the size delta is the whole size. A scale of 2 on 1920x1080
  // pixels gives 960x540 units, which the local scale below turns back into 1920x1080 pixels.
  rect->SetSizeDelta(pixels.size() / scale);
  if (!t.LocalScale().ExactlyEquals(Vector3(scale, scale, 1.0f))) t.SetLocalScale(Vector3(scale, scale, 1.0f));
  if (!t.LocalRotation().ExactlyEquals(Quaternion::Identity())) t.SetLocalRotation(Quaternion::Identity());
  const Vector2 center = pixels.center();
  const Vector3 position = t.Position();
  // The pivot is in the middle, so placing it on the pixel center puts the bottom-left corner on
  // that of the pixel rectangle. The depth is left as it was.
  if (position.x != center.x || position.y != center.y) t.SetPosition(Vector3(center.x, center.y, position.z));
  rect->SyncTransformRecursive();
}

void Canvas::BuildDrawList() {
  m_drawList.Clear();
  m_drawList.sortingOrder = SortingOrder();
  auto& list = m_drawList;
  ui_walk::WalkCanvas(*this, [&list](Graphic& graphic, const ui_walk::State& state) {
    Color tint = graphic.Tint();
    tint.a *= state.alpha;
    // 1/512 is just under half a step of 8-bit alpha, so nothing would show; the graphic is
    // dropped before its mesh is requested.
    if (tint.a <= 1.0f / 512.0f) return;
    if (state.clipped && (state.clip.width <= 0.0f || state.clip.height <= 0.0f)) return;
    const UiMesh& mesh = graphic.GetMesh();
    if (mesh.Empty()) return;
    const Matrix4x4& m = graphic.GetTransform().LocalToWorldMatrix();
    // The length of the graphic's x axis in pixels: a canvas scale of 2 and a local scale of 1.5
    // give 3.
    const float pixelsPerUnit = Vector2(m(0, 0), m(1, 0)).Magnitude();
    // Indices in a mesh count from its own first vertex, so they are shifted by the vertices
    // already listed: with 8 there, mesh index 2 becomes 10.
    const auto base = static_cast<std::uint32_t>(list.vertices.size());
    // Tints in 8 bits: (a × b + 127) / 255 rounds as the float product would.
    const Color32 t(tint);
    const bool plain = t == Color32(255, 255, 255, 255);
    auto mul = [](std::uint8_t a, std::uint8_t b) {
      return static_cast<std::uint8_t>((static_cast<unsigned>(a) * b + 127u) / 255u);
    };
    for (const UiVertex& v : mesh.vertices) {
      const Vector3 p = m.MultiplyPoint3x4(Vector3(v.position.x, v.position.y, 0.0f));
      const Color32 c =
          plain ? v.color : Color32(mul(v.color.r, t.r), mul(v.color.g, t.g), mul(v.color.b, t.b), mul(v.color.a, t.a));
      list.vertices.push_back(UiVertex{Vector2(p.x, p.y), v.uv, c});
    }
    for (const UiMesh::Section& section : mesh.sections) {
      if (section.indexCount == 0) continue;
      UiDrawCommand command;
      command.texture = section.texture;
      command.mode = section.mode;
      command.clipped = state.clipped;
      command.clip = state.clip;
      // Runs before the SameState test, because the state it describes helps decide whether the
      // section can join the previous command.
      graphic.DescribeDraw(command, pixelsPerUnit);
      const auto first = static_cast<std::uint32_t>(list.indices.size());
      // Only the last command can be extended. Joining an earlier one with equal state would move
      // this section beneath whatever was drawn in between.
      if (!list.commands.empty() && SameState(list.commands.back(), command) &&
          list.commands.back().firstIndex + list.commands.back().indexCount == first) {
        list.commands.back().indexCount += section.indexCount;
      } else {
        command.firstIndex = first;
        command.indexCount = section.indexCount;
        list.commands.push_back(command);
      }
      for (std::uint32_t i = 0; i < section.indexCount; ++i) {
        list.indices.push_back(base + mesh.indices[section.firstIndex + i]);
      }
    }
  });
}

// Fills `out` back to front. Orders and stamps of (0, 5), (0, 3) and (-1, 9) come out as (-1, 9),
// (0, 3), (0, 5).
void Canvas::GetCanvasesInDrawOrder(std::vector<Canvas*>& out) {
  out.clear();
  for (Canvas* canvas : s_canvases) {
    if (canvas->IsActiveAndEnabled() && canvas->DrawsOwnList()) out.push_back(canvas);
  }
  std::stable_sort(out.begin(), out.end(), [](const Canvas* a, const Canvas* b) {
    const int orderA = a->SortingOrder();
    const int orderB = b->SortingOrder();
    if (orderA != orderB) return orderA < orderB;
    return a->m_sortStamp < b->m_sortStamp;
  });
}

void Canvas::ForceUpdateCanvases() {
  static std::vector<Canvas*> canvases;
  GetCanvasesInDrawOrder(canvases);
  for (Canvas* canvas : canvases) {
    if (canvas->IsRootCanvas()) canvas->UpdateRootRect();
  }
  // A separate loop, so that every root has its new size before any layout runs.
  for (Canvas* canvas : canvases) {
    if (canvas->IsRootCanvas()) {
      if (auto* rect = canvas->GetComponent<RectTransform>()) LayoutRebuilder::RebuildTree(*rect);
    }
  }
  // Fades run in real time, once per frame however often the pass runs.
  static int s_fadeFrame = -1;
  // A second pass in the same frame gets zero seconds, so it rebuilds the lists without moving the
  // fades on.
  const float fadeSeconds = s_fadeFrame == Time::FrameCount() ? 0.0f : Time::UnscaledDeltaTime();
  s_fadeFrame = Time::FrameCount();
  for (Canvas* canvas : canvases) {
    if (fadeSeconds > 0.0f) {
      ui_walk::WalkCanvas(*canvas, [fadeSeconds](Graphic& g, const ui_walk::State&) { g.AdvanceFade(fadeSeconds); });
    }
    canvas->BuildDrawList();
  }
  // Comes after all the lists are built, so font changes caused by building meshes are included.
  Font::ApplyAllChanges();
}

}  // namespace engine
