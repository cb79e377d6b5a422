// Canvas: the root of a UI tree drawn over the world in screen space. A root canvas covers the
// screen (or its camera's part of it), scaled by its CanvasScaler, and keeps one UiDrawList of
// the graphics below it, in hierarchy order (later siblings on top). A nested canvas
// either draws into its parent's list or, with overrideSorting, draws a list of its own in its
// own sorting order (drop-down lists that must cover everything).
//
// Between canvases, a higher sorting order draws later, on top, and takes pointer input first.
// Among canvases of equal order the one whose order was set most recently is on top, so
// lowering an order by one and raising it again brings a canvas to the front of its equals.
//
// The list is built when asked for after a UI pass (the UI system asks when a renderer will
// draw it; headless nobody does, so no mesh is made), and a build keeps the part of the last
// list whose graphics are unchanged — same mesh, pose, tint and clip, in the same order — so an
// unchanged canvas re-uses its list as it is.
#pragma once

#include <cstdint>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/math/Matrix4x4.h"
#include "engine/math/Rect.h"
#include "engine/render/UiDrawList.h"

namespace engine {

class Camera;
class Graphic;

class Canvas final : public Component {
 public:
  enum class e_RenderMode : std::uint8_t {
    ScreenSpaceOverlay,  // the whole screen
    ScreenSpaceCamera,   // the pixel rectangle of `worldCamera` (the whole screen without one)
  };

  Canvas();
  ~Canvas() override;
  static void RegisterType();

  e_RenderMode RenderMode() const { return m_renderMode; }
  void SetRenderMode(e_RenderMode mode) { m_renderMode = mode; }
  Camera* WorldCamera() const { return m_worldCamera.Get(); }
  void SetWorldCamera(Camera* camera);

  // --- Order ------------------------------------------------------------------------------------
  // The order of a nested canvas that does not override sorting is its root's.
  int SortingOrder() const;
  // Setting the order (even to the value it has) re-sorts: see the top of this file.
  void SetSortingOrder(int order);
  bool OverrideSorting() const { return m_overrideSorting; }
  void SetOverrideSorting(bool overrideSorting);
  // A root canvas, or a nested one with overrideSorting: it draws a list of its own.
  bool DrawsOwnList() const;
  bool IsRootCanvas() const;
  Canvas* RootCanvas();
  // The canvas whose list this canvas's graphics go into.
  Canvas* ListCanvas();

  // --- Size -------------------------------------------------------------------------------------
  // Screen pixels per canvas unit (a root canvas; its CanvasScaler sets it every frame).
  float ScaleFactor() const;
  void SetScaleFactor(float factor);
  // The screen rectangle a root canvas covers, in pixels.
  Rect PixelRect() const;

  // --- Drawing ----------------------------------------------------------------------------------
  // What the canvas draws as of the last UI pass (built now if it was not yet).
  const UiDrawList& DrawList();
  // How many graphics the last build took from the list before it instead of re-making them,
  // and how many it made (tests and benchmarks watch them).
  int ReusedGraphics() const { return m_reusedGraphics; }
  int BuiltGraphics() const { return m_builtGraphics; }

  // --- Every canvas -----------------------------------------------------------------------------
  // The enabled canvases that draw their own lists, back to front.
  static void GetCanvasesInDrawOrder(std::vector<Canvas*>& out);
  // Runs the UI pass now: sizes root canvases, syncs RectTransforms, runs layout, rebuilds
  // changed meshes and the draw lists. The UI system runs it once a frame before rendering.
  static void ForceUpdateCanvases();

  void Awake() override;
  void OnEnable() override;
  void OnDisable() override;

  // Engine side: one step of the UI pass for a root canvas / a list canvas.
  void UpdateRootRect();
  void BuildDrawList();

 private:
  // What one graphic put into the list, to tell at the next build whether it is unchanged, and
  // where its part of the list ends.
  struct DrawnGraphic {
    const Graphic* graphic = nullptr;
    std::uint64_t meshVersion = 0;  // 0: nothing drawn (invisible or clipped away)
    Matrix4x4 pose;
    Color32 tint;
    bool clipped = false;
    Rect clip;
    UiDrawCommand look;  // what the graphic says about its commands' effects
    std::uint32_t vertexEnd = 0, indexEnd = 0, commandEnd = 0, lastCommandIndexCount = 0;
  };

  void Stamp();
  void TruncateDrawList(std::size_t graphics);

  e_RenderMode m_renderMode = e_RenderMode::ScreenSpaceOverlay;
  Ref<Camera> m_worldCamera;
  int m_sortingOrder = 0;
  bool m_overrideSorting = false;
  float m_scaleFactor = 1.0f;
  std::uint64_t m_sortStamp = 0;
  UiDrawList m_drawList;
  bool m_drawListStale = true;
  std::vector<DrawnGraphic> m_drawn;
  int m_reusedGraphics = 0;
  int m_builtGraphics = 0;
};

}  // namespace engine
