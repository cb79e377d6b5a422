// Graphic: the base of every UI component that draws (Image, Text, the input field's caret).
// It keeps a colour, whether pointer input may hit it, its mesh in local space (rebuilt only
// when something it depends on changes) and a tint that control states fade in and out.
#pragma once

#include <cstdint>

#include "engine/core/Component.h"
#include "engine/math/Color.h"
#include "engine/math/Rect.h"
#include "engine/ui/UiMesh.h"

namespace engine {

class Canvas;
class RectTransform;
struct UiDrawCommand;

class Graphic : public Component {
 public:
  ~Graphic() override;
  static void RegisterType();

  // --- Look -----------------------------------------------------------------------------------
  const Color& GetColor() const { return m_color; }
  void SetColor(const Color& color);
  void SetAlpha(float alpha);
  // Multiplied into the colour at draw time; Selectable states and toggles fade it. Real time,
  // so it works while the game is paused. A duration of 0 sets it at once.
  void CrossFadeColor(const Color& target, float durationSeconds);
  void CrossFadeAlpha(float alpha, float durationSeconds);
  const Color& Tint() const { return m_tint; }

  // --- Pointer input ------------------------------------------------------------------------
  // Whether the event system may hit this graphic (and what it belongs to).
  bool RaycastTarget() const { return m_raycastTarget; }
  void SetRaycastTarget(bool target);
  // Whether a screen point hits this graphic: inside its rectangle, by default.
  virtual bool Raycast(const Vector2& screenPoint) const;

  // --- Engine side ------------------------------------------------------------------------------
  RectTransform* GetRectTransform() const;
  // The canvas it draws into (the nearest enabled Canvas above it), or nullptr.
  Canvas* GetCanvas() const;
  // The mesh will be rebuilt before it is next drawn.
  void SetVerticesDirty() { m_dirty = true; }
  // The local-space mesh, rebuilt first when dirty or when the rectangle changed size.
  const UiMesh& GetMesh();
  // Changes whenever the mesh is rebuilt, and is never the same for two meshes of any graphics
  // (canvases keep a list whose graphics' meshes are all as they were).
  std::uint64_t MeshVersion() const { return m_meshVersion; }
  // Lets a graphic set the SDF parameters of its draw commands (text effects); `pixelsPerUnit`
  // is how many screen pixels one local unit covers.
  virtual void DescribeDraw(UiDrawCommand& /*command*/, float /*pixelsPerUnit*/) const {}
  // Moves the tint fade on by real seconds.
  void AdvanceFade(float unscaledDeltaTime);
  // Moves on the fades of the graphics that have one under way and that `drawn` says are on
  // show (a hidden graphic's fade waits), without walking the graphics that are not fading.
  static void AdvanceFades(float unscaledDeltaTime, bool (*drawn)(const Graphic&));

  void Awake() override;
  void OnEnable() override;
  void OnDisable() override;

 protected:
  // Fills `mesh` (already cleared) for the rectangle `rect` (local units).
  virtual void OnPopulateMesh(UiMesh& mesh, const Rect& rect) = 0;

  Color m_color = Color::White();
  bool m_raycastTarget = true;

 private:
  UiMesh m_mesh;
  Rect m_meshRect;
  std::uint64_t m_meshVersion = 0;
  bool m_dirty = true;
  Color m_tint = Color::White();
  Color m_tintFrom = Color::White();
  Color m_tintTo = Color::White();
  float m_fadeElapsed = 0.0f;
  float m_fadeDuration = 0.0f;
  bool m_fadeListed = false;  // in the list of fading graphics
};

}  // namespace engine
