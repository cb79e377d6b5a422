// Canvas: the root of a UI tree drawn over the world in screen space. A root canvas covers the
// screen (or its camera's part of it), scaled by its CanvasScaler, and builds one UiDrawList a
// frame from the graphics below it, in hierarchy order (later siblings on top). A nested canvas
// either draws into its parent's list or, with overrideSorting, draws a list of its own in its
// own sorting order (drop-down lists that must cover everything).
//
// Between canvases, a higher sorting order draws later, on top, and takes pointer input first.
// Among canvases of equal order the one whose order was set most recently is on top, so
// lowering an order by one and raising it again brings a canvas to the front of its equals.
#pragma once

#include <cstdint>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/math/Rect.h"
#include "engine/render/UiDrawList.h"

namespace engine {

class Camera;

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
  // What the canvas drew in the last UI pass.
  const UiDrawList& DrawList() const { return m_drawList; }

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
  void Stamp();

  e_RenderMode m_renderMode = e_RenderMode::ScreenSpaceOverlay;
  Ref<Camera> m_worldCamera;
  int m_sortingOrder = 0;
  bool m_overrideSorting = false;
  float m_scaleFactor = 1.0f;
  std::uint64_t m_sortStamp = 0;
  UiDrawList m_drawList;
};

}  // namespace engine
