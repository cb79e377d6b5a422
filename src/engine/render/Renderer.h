// Renderer: the base of every component that draws (MeshRenderer, ParticleSystem): its
// materials, whether it is enabled, its world bounds. Its statics reach the running render
// system: UI lists to draw this frame, screenshots and the last frame's counts.
//
// Materials: SharedMaterial() is the material as loaded, shared with every renderer using it;
// GetMaterial() gives this renderer its own copy on first use (later calls return that copy),
// so changing it changes only this renderer.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Resources.h"
#include "engine/math/Bounds.h"

namespace engine {

class Material;
struct DrawItem;
struct RenderView;
struct UiDrawList;

// What the last frame drew.
struct RenderStats {
  int cameras = 0;
  int drawCalls = 0;  // mesh draws (one per sub-mesh), sky and debug batches not counted
  std::size_t triangles = 0;
  int culled = 0;  // renderers a camera's mask or view left out
  int uiLists = 0;
  int uiCommands = 0;
};

class Renderer : public Component {
 public:
  ~Renderer() override;
  static void RegisterType();

  // --- Materials (one per sub-mesh; the last one repeats for further sub-meshes) -------------
  const std::shared_ptr<Material>& SharedMaterial() const;
  void SetSharedMaterial(std::shared_ptr<Material> material);
  const std::vector<std::shared_ptr<Material>>& SharedMaterials() const { return m_materials; }
  void SetSharedMaterials(std::vector<std::shared_ptr<Material>> materials);
  // This renderer's own copy of material `index` (made on first use; nullptr without one).
  Material* GetMaterial(int index = 0);
  // The material sub-mesh `subMesh` draws with, or nullptr.
  const Material* MaterialFor(int subMesh) const;

  // --- Drawing ------------------------------------------------------------------------------------
  // World-space bounds of what it draws.
  virtual Bounds WorldBounds() const = 0;
  // Whether a camera drew it in the last frame.
  bool IsVisible() const;
  // Breaks ties between transparent renderers: higher draws later (on top).
  int SortingOrder() const { return m_sortingOrder; }
  void SetSortingOrder(int order) { m_sortingOrder = order; }

  // --- The running render system (no effect without one) --------------------------------------
  // Draws the list (a copy of it) after the world in the next frame drawn, with the other lists
  // submitted since the last one, in sortingOrder order; then it is dropped.
  static void SubmitUi(const UiDrawList& list);
  // Saves the frame as a PNG at the end of this frame (logs where, or why not).
  static void CaptureScreenshot(const std::string& path);
  static const RenderStats& Stats();

  // --- Engine hooks -------------------------------------------------------------------------------
  void Awake() override;
  void OnEnable() override;
  void OnDisable() override;
  // Adds what this renderer draws for a camera's view (items for the render system to sort).
  virtual void AppendDraws(const RenderView& view, std::vector<DrawItem>& out) = 0;
  void MarkDrawn(int frame) { m_drawnFrame = frame; }
  // Every enabled renderer on an active object, in no set order (a removal moves the last one
  // into its place, so enabling and disabling cost the same however many there are).
  static const std::vector<Renderer*>& AllEnabled();
  // Rises with every OnEnable: of two renderers, the one enabled later has the higher number.
  std::uint64_t EnableOrder() const { return m_enableOrder; }

 private:
  void Unlist();

  std::vector<std::shared_ptr<Material>> m_materials;
  std::vector<bool> m_ownMaterial;                     // GetMaterial made a copy for this slot
  std::vector<ResourceRef<Material>> m_materialPaths;  // set from data files
  int m_sortingOrder = 0;
  int m_drawnFrame = -1;
  std::size_t m_listIndex = static_cast<std::size_t>(-1);
  std::uint64_t m_enableOrder = 0;
};

}  // namespace engine
