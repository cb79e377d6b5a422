/*
 * Runs the UI pass over the enabled canvases and turns the graphics below them into draw lists.
 * ForceUpdateCanvases sizes the root canvases, rebuilds layout, advances fades and marks the lists
 * stale; DrawList then builds a stale list when it is asked for. A build walks the graphics in
 * order, keeps the unchanged front part of the previous list and makes the rest again. The
 * canvases share a registry of enabled ones and a stamp counter that settles which of two equal
 * sorting orders is on top.
 */
#include "engine/ui/Canvas.h"

#include <algorithm>
#include <typeinfo>

#include "engine/core/GameObject.h"
#include "engine/core/Reflection.h"
#include "engine/core/Screen.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/render/Camera.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/Font.h"
#include "engine/ui/HitTargets.h"
#include "engine/ui/LayoutRebuilder.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiWalk.h"

namespace engine {
namespace {

std::vector<Canvas*> s_canvases;  // enabled canvases, in the order they were enabled
// Counts up and is incremented before use, so a higher stamp means a later change and 0 belongs to
// a canvas that was never stamped.
std::uint64_t s_nextStamp = 0;

// Tells whether two commands can be drawn as one. The clip rectangles count only when clipping is
// on, and the index ranges are left out because they say where a command lies, not how it draws.
bool SameState(const UiDrawCommand& a, const UiDrawCommand& b) {
  return a.texture == b.texture && a.mode == b.mode && a.clipped == b.clipped && (!a.clipped || a.clip == b.clip) &&
         a.sdfSpread == b.sdfSpread && a.sdfSoftness == b.sdfSoftness && a.outlineWidth == b.outlineWidth &&
         a.outlineColor == b.outlineColor && a.shadowOffset.ExactlyEquals(b.shadowOffset) &&
         a.shadowColor == b.shadowColor;
}

// The enabled Canvas of an object, found by exact type (the class is final).
Canvas* EnabledCanvasOf(const GameObject& object) {
  for (const auto& component : object.Components()) {
    Component* c = component.get();
    // A canvas waiting for destruction is passed over, but the first other one settles the answer:
    // if it is disabled the object counts as having none.
    if (&typeid(*c) == &typeid(Canvas) && !c->IsDestroyRequested())
      return c->Enabled() ? static_cast<Canvas*>(c) : nullptr;
  }
  return nullptr;
}

// Whether a canvas's walk would reach the graphic: it is active and enabled, no disabled canvas
// is between it and the canvas whose list it goes into, and that canvas is drawn.
bool IsDrawn(const Graphic& graphic) {
  if (!graphic.IsActiveAndEnabled() || graphic.IsDestroyRequested()) return false;
  for (const GameObject* o = &graphic.GetGameObject(); o; o = o->ParentObject()) {
    for (const auto& component : o->Components()) {
      Component* c = component.get();
      if (&typeid(*c) != &typeid(Canvas) || c->IsDestroyRequested()) continue;
      const auto* canvas = static_cast<const Canvas*>(c);
      if (!canvas->Enabled()) return false;
      // A nested canvas without a list of its own does not end the climb, since the canvas that
      // does own the list may still be disabled.
      if (canvas->DrawsOwnList()) return true;
    }
  }
  return false;
}

}  // namespace

Canvas::Canvas() = default;

// The registry holds raw pointers, so a destroyed canvas must not stay in it.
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
  // UpdateRootRect does nothing for an object without a RectTransform, so one is added here.
  if (!GetComponent<RectTransform>()) GetGameObject().AddComponent<RectTransform>();
}

void Canvas::OnEnable() {
  // The search keeps a canvas in the registry once; a second entry would put it into the draw
  // order twice.
  if (std::find(s_canvases.begin(), s_canvases.end(), this) == s_canvases.end()) s_canvases.push_back(this);
  Stamp();
}

void Canvas::OnDisable() {
  std::erase(s_canvases, this);
  hit_targets::Changed();
  // Shown again, it starts its list afresh.
  m_drawn.clear();
  m_drawListStale = true;
}

// Moves the canvas in front of its equals. With A (stamp 1) and B (stamp 2) both at order 5, B is
// on top; A.SetSortingOrder(5) gives A stamp 3 and puts it over B.
void Canvas::Stamp() {
  m_sortStamp = ++s_nextStamp;
  // A canvas coming in or changing its order may now be the one on top.
  hit_targets::Changed();
}

void Canvas::SetWorldCamera(Camera* camera) {
  if (m_worldCamera.Get() == camera) return;
  m_worldCamera.Reset(camera);
  hit_targets::Changed();
}

// Looks only at the objects above, and a disabled canvas there does not count: disabling the outer
// canvas makes the nested one a root.
bool Canvas::IsRootCanvas() const {
  for (const GameObject* o = GetGameObject().ParentObject(); o; o = o->ParentObject()) {
    if (EnabledCanvasOf(*o)) return false;
  }
  return true;
}

Canvas* Canvas::RootCanvas() {
  Canvas* root = this;
  for (GameObject* o = GetGameObject().ParentObject(); o; o = o->ParentObject()) {
    // The climb goes on to the top, so the last canvas found, the outermost, wins; with none
    // above, the canvas is its own root.
    if (Canvas* c = EnabledCanvasOf(*o)) root = c;
  }
  return root;
}

Canvas* Canvas::ListCanvas() {
  for (GameObject* o = &GetGameObject(); o; o = o->ParentObject()) {
    if (Canvas* c = EnabledCanvasOf(*o); c && c->DrawsOwnList()) return c;
  }
  // Reached only when neither this object nor one above has an enabled canvas, as the outermost
  // enabled one draws its own list; RootCanvas then answers this canvas.
  return RootCanvas();
}

bool Canvas::DrawsOwnList() const { return m_overrideSorting || IsRootCanvas(); }

int Canvas::SortingOrder() const {
  if (DrawsOwnList()) return m_sortingOrder;
  // The order comes from the nearest canvas above that draws its own list, which may be a nested
  // one that overrides sorting. The cast is needed only because ListCanvas is not const.
  return const_cast<Canvas*>(this)->ListCanvas()->m_sortingOrder;
}

void Canvas::SetSortingOrder(int order) {
  m_sortingOrder = order;
  Stamp();
}

void Canvas::SetOverrideSorting(bool overrideSorting) {
  if (m_overrideSorting == overrideSorting) return;
  m_overrideSorting = overrideSorting;
  Stamp();
}

float Canvas::ScaleFactor() const {
  // A nested canvas's own factor is ignored. The outermost canvas is a root, so this call goes one
  // level deep.
  if (!IsRootCanvas()) return const_cast<Canvas*>(this)->RootCanvas()->ScaleFactor();
  return m_scaleFactor;
}

// UpdateRootRect divides by the factor, so zero and negative values become 0.0001; NaN fails the
// comparison and ends there too.
void Canvas::SetScaleFactor(float factor) { m_scaleFactor = factor > 1e-4f ? factor : 1e-4f; }

Rect Canvas::PixelRect() const {
  if (m_renderMode == e_RenderMode::ScreenSpaceCamera) {
    if (const Camera* camera = m_worldCamera.Get()) return camera->PixelRect();
  }
  return Rect(0.0f, 0.0f, static_cast<float>(Screen::Width()), static_cast<float>(Screen::Height()));
}

void Canvas::UpdateRootRect() {
  RectTransform* rect = RectTransform::Of(GetGameObject());
  if (!rect) return;
  const Rect pixels = PixelRect();
  const CanvasScaler* scaler = nullptr;
  for (const auto& component : GetGameObject().Components()) {
    // Exact type (the class is final), as for the canvas itself.
    const Component& candidate = *component;
    if (&typeid(candidate) == &typeid(CanvasScaler) && !component->IsDestroyRequested()) {
      scaler = static_cast<const CanvasScaler*>(component.get());
      break;
    }
  }
  // Must come before the factor is read below. Without an enabled scaler the last factor set stays
  // in force.
  if (scaler && scaler->Enabled()) {
    SetScaleFactor(scaler->ComputeScaleFactor(pixels.size(), Screen::Dpi()));
  }
  const float scale = m_scaleFactor;
  Transform& t = GetTransform();
  // The canvas's bottom-left corner is the bottom-left of its pixel rectangle, one unit is
  // `scale` pixels, and its rectangle spans the whole area.
  rect->SetAnchors(Vector2::Zero(), Vector2::Zero());
  rect->SetPivot(Vector2(0.5f, 0.5f));
  // For a 1920 x 1080 area at scale 1.5 the rectangle is 1280 x 720 units, and with the pivot in
  // the middle the canvas sits at (960, 540).
  rect->SetSizeDelta(pixels.size() / scale);
  if (!t.LocalScale().ExactlyEquals(Vector3(scale, scale, 1.0f))) t.SetLocalScale(Vector3(scale, scale, 1.0f));
  if (!t.LocalRotation().ExactlyEquals(Quaternion::Identity())) t.SetLocalRotation(Quaternion::Identity());
  // The size setters above re-sync whatever hangs below when the screen size changed; moving
  // the whole canvas moves what is below through the Transform, so only its own rectangle
  // takes the new position in.
  const Vector2 center = pixels.center();
  const Vector3 position = t.Position();
  if (position.x != center.x || position.y != center.y) {
    t.SetPosition(Vector3(center.x, center.y, position.z));
    rect->SyncTransform();
  }
}

const UiDrawList& Canvas::DrawList() {
  if (m_drawListStale) {
    BuildDrawList();
    // Glyphs the texts of this build added reach the GPU before the list is drawn.
    Font::ApplyAllChanges();
  }
  return m_drawList;
}

// Cuts the list back to its first `graphics` entries, using the ends recorded for the last one
// kept. The count must not exceed the entries in m_drawn. If two graphics of 6 indices each share
// a command of 12, dropping the second sets its count back to 6.
void Canvas::TruncateDrawList(std::size_t graphics) {
  m_drawn.resize(graphics);
  if (graphics == 0) {
    m_drawList.Clear();
    return;
  }
  const DrawnGraphic& last = m_drawn.back();
  m_drawList.vertices.resize(last.vertexEnd);
  m_drawList.indices.resize(last.indexEnd);
  m_drawList.commands.resize(last.commandEnd);
  // A later graphic may have merged its indices into the last command kept.
  if (last.commandEnd > 0) m_drawList.commands.back().indexCount = last.lastCommandIndexCount;
}

void Canvas::BuildDrawList() {
  m_drawListStale = false;
  // The list carries a copy of the order, so a changed order reaches it at the next build.
  m_drawList.sortingOrder = SortingOrder();
  // Graphics are compared in walk order with what the last build drew; the list up to the
  // first difference stays, the rest is made again.
  std::size_t index = 0;
  // Once false it stays false: the list only grows at its end, so everything after the first
  // difference is made again. A change in the third of 10 graphics gives 2 reused and 8 built.
  bool same = true;
  int reused = 0, built = 0;
  auto& list = m_drawList;
  ui_walk::WalkCanvas(*this, [&](Graphic& graphic, const ui_walk::State& state) {
    DrawnGraphic drawn;
    drawn.graphic = &graphic;
    Color tint = graphic.Tint();
    tint.a *= state.alpha;
    drawn.clipped = state.clipped;
    drawn.clip = state.clip;
    const UiMesh* mesh = nullptr;
    const bool hidden =
        tint.a <= 1.0f / 512.0f || (state.clipped && (state.clip.width <= 0.0f || state.clip.height <= 0.0f));
    // GetMesh is not called for a hidden graphic, so none is made for it. Its meshVersion stays 0,
    // as for an empty mesh.
    if (!hidden) {
      mesh = &graphic.GetMesh();
      if (!mesh->Empty()) {
        drawn.meshVersion = graphic.MeshVersion();
        drawn.pose = graphic.GetTransform().LocalToWorldMatrix();
        drawn.tint = Color32(tint);
        // The length of the transformed x axis is the pixels per unit, whatever the rotation: at
        // scale 2 turned by 90 degrees the axis is (0, 2), still 2.
        graphic.DescribeDraw(drawn.look, Vector2(drawn.pose(0, 0), drawn.pose(1, 0)).Magnitude());
      }
    }
    if (same && index < m_drawn.size()) {
      const DrawnGraphic& before = m_drawn[index];
      // With version 0 on both sides nothing was or will be drawn, so a hidden graphic may move or
      // change its tint without breaking the reuse.
      if (before.graphic == drawn.graphic && before.meshVersion == drawn.meshVersion &&
          (drawn.meshVersion == 0 ||
           (before.pose == drawn.pose && before.tint == drawn.tint && before.clipped == drawn.clipped &&
            (!drawn.clipped || before.clip == drawn.clip) && SameState(before.look, drawn.look)))) {
        ++index;
        ++reused;
        return;
      }
    }
    if (same) {
      same = false;
      TruncateDrawList(index);
    }
    ++index;
    ++built;
    if (drawn.meshVersion != 0) {
      const Matrix4x4& m = drawn.pose;
      const float pixelsPerUnit = Vector2(m(0, 0), m(1, 0)).Magnitude();
      // Mesh indices count from the mesh's own first vertex; with 8 vertices already in the list,
      // index 2 becomes 10.
      const auto base = static_cast<std::uint32_t>(list.vertices.size());
      // Tints in 8 bits: (a × b + 127) / 255 rounds as the float product would.
      const Color32 t = drawn.tint;
      const bool plain = t == Color32(255, 255, 255, 255);
      auto mul = [](std::uint8_t a, std::uint8_t b) {
        // For example 200 × 128 gives (25600 + 127) / 255 = 100, where the exact quotient is
        // 100.39.
        return static_cast<std::uint8_t>((static_cast<unsigned>(a) * b + 127u) / 255u);
      };
      for (const UiVertex& v : mesh->vertices) {
        const Vector3 p = m.MultiplyPoint3x4(Vector3(v.position.x, v.position.y, 0.0f));
        const Color32 c =
            plain ? v.color
                  : Color32(mul(v.color.r, t.r), mul(v.color.g, t.g), mul(v.color.b, t.b), mul(v.color.a, t.a));
        list.vertices.push_back(UiVertex{Vector2(p.x, p.y), v.uv, c});
      }
      for (const UiMesh::Section& section : mesh->sections) {
        if (section.indexCount == 0) continue;
        UiDrawCommand command;
        command.texture = section.texture;
        command.mode = section.mode;
        command.clipped = state.clipped;
        command.clip = state.clip;
        graphic.DescribeDraw(command, pixelsPerUnit);
        const auto first = static_cast<std::uint32_t>(list.indices.size());
        // Only the last command is tried, since joining an earlier one would change what is drawn
        // on top. The index ranges must also touch, as a command covers one unbroken run.
        if (!list.commands.empty() && SameState(list.commands.back(), command) &&
            list.commands.back().firstIndex + list.commands.back().indexCount == first) {
          list.commands.back().indexCount += section.indexCount;
        } else {
          command.firstIndex = first;
          command.indexCount = section.indexCount;
          list.commands.push_back(command);
        }
        for (std::uint32_t i = 0; i < section.indexCount; ++i) {
          list.indices.push_back(base + mesh->indices[section.firstIndex + i]);
        }
      }
    }
    // Recorded for hidden graphics too, with the ends unchanged from the one before, so the list
    // can be cut after any entry.
    drawn.vertexEnd = static_cast<std::uint32_t>(list.vertices.size());
    drawn.indexEnd = static_cast<std::uint32_t>(list.indices.size());
    drawn.commandEnd = static_cast<std::uint32_t>(list.commands.size());
    drawn.lastCommandIndexCount = list.commands.empty() ? 0u : list.commands.back().indexCount;
    m_drawn.push_back(drawn);
  });
  // Graphics gone from the end.
  if (same && index < m_drawn.size()) TruncateDrawList(index);
  m_reusedGraphics = reused;
  m_builtGraphics = built;
}

void Canvas::GetCanvasesInDrawOrder(std::vector<Canvas*>& out) {
  out.clear();
  for (Canvas* canvas : s_canvases) {
    if (canvas->IsActiveAndEnabled() && canvas->DrawsOwnList()) out.push_back(canvas);
  }
  std::stable_sort(out.begin(), out.end(), [](const Canvas* a, const Canvas* b) {
    const int orderA = a->SortingOrder();
    const int orderB = b->SortingOrder();
    // Back to front: the lower order comes first, and among equals the older stamp.
    if (orderA != orderB) return orderA < orderB;
    return a->m_sortStamp < b->m_sortStamp;
  });
}

void Canvas::ForceUpdateCanvases() {
  static std::vector<Canvas*> canvases;
  GetCanvasesInDrawOrder(canvases);
  for (Canvas* canvas : canvases) {
    // Roots take their size before layout runs, because the trees below are laid out inside it.
    if (canvas->IsRootCanvas()) canvas->UpdateRootRect();
  }
  static std::vector<RectTransform*> roots;
  roots.clear();
  for (Canvas* canvas : canvases) {
    if (!canvas->IsRootCanvas()) continue;
    if (RectTransform* rect = RectTransform::Of(canvas->GetGameObject())) roots.push_back(rect);
  }
  LayoutRebuilder::RebuildTrees(roots);
  // Fades run in real time, once per frame however often the pass runs.
  static int s_fadeFrame = -1;
  // A second pass in the same frame gets 0 seconds, so a fade does not run at double speed.
  const float fadeSeconds = s_fadeFrame == Time::FrameCount() ? 0.0f : Time::UnscaledDeltaTime();
  s_fadeFrame = Time::FrameCount();
  if (fadeSeconds > 0.0f) Graphic::AdvanceFades(fadeSeconds, &IsDrawn);
  // Only marked here: a list nobody asks for costs no build.
  for (Canvas* canvas : canvases) canvas->m_drawListStale = true;
}

}  // namespace engine
