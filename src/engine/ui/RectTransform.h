// RectTransform: the layout rectangle of a UI object — anchors in its parent's rectangle, a
// pivot, an anchored position and a size — that drives the object's Transform.
//
// The core Transform stays the one pose of the object: rotation (about z) and non-uniform scale
// are read from it, and every change here writes the Transform's local x and y (z is kept), so
// world matrices, picking and drawing need nothing UI-specific. Local positions are relative to
// the parent rectangle's pivot. When something else moves the Transform (a tween, a re-parent
// that keeps the world pose), the anchored position follows the move instead of undoing it.
//
// Nothing is synced on a schedule: every setter writes this Transform and those of the
// rectangles below it at once (their anchors hang off this one's size), a canvas that resizes
// does the same through its own rectangle's setters, and a re-parent syncs the moved branch
// the moment the Transform takes its new parent. So whatever reads a rectangle — layout, hit
// tests, drawing — sees the current one in the same frame, and an unchanged tree costs nothing.
//
// Rectangles are in the parent's units; under a Canvas one unit is one reference pixel, scaled
// to screen pixels by the canvas scale factor. World coordinates of screen-space canvases are
// screen pixels with the origin at the bottom-left.
#pragma once

#include <cstdint>

#include "engine/core/Component.h"
#include "engine/math/Rect.h"
#include "engine/math/Vector2.h"
#include "engine/math/Vector3.h"

namespace engine {

class GameObject;
class Transform;

class RectTransform final : public Component {
 public:
  enum class e_Axis { Horizontal = 0, Vertical = 1 };
  enum class e_Edge { Left, Right, Top, Bottom };

  static void RegisterType();

  // --- Layout values ------------------------------------------------------------------------
  // Anchors: where the corners sit in the parent, 0..1 on each axis.
  const Vector2& AnchorMin() const { return m_anchorMin; }
  const Vector2& AnchorMax() const { return m_anchorMax; }
  void SetAnchorMin(const Vector2& value);
  void SetAnchorMax(const Vector2& value);
  void SetAnchors(const Vector2& min, const Vector2& max);
  // The point the object turns and scales about, 0..1 of its own rectangle.
  const Vector2& Pivot() const { return m_pivot; }
  void SetPivot(const Vector2& value);
  // The pivot's offset from the anchor reference point (units).
  Vector2 AnchoredPosition() const;
  void SetAnchoredPosition(const Vector2& value);
  // How much bigger than the anchored area the rectangle is (units).
  const Vector2& SizeDelta() const { return m_sizeDelta; }
  void SetSizeDelta(const Vector2& value);
  // The lower-left and upper-right corners' offsets from their anchors (units).
  Vector2 OffsetMin() const;
  Vector2 OffsetMax() const;
  void SetOffsetMin(const Vector2& value);
  void SetOffsetMax(const Vector2& value);

  // Sets the size on one axis, whatever the anchors.
  void SetSizeWithCurrentAnchors(e_Axis axis, float size);
  // Anchors to one parent edge, `inset` units from it, `size` units long on that axis.
  void SetInsetAndSizeFromParentEdge(e_Edge edge, float inset, float size);

  // --- Derived ------------------------------------------------------------------------------
  // The rectangle in local space: the pivot is at (0, 0).
  Rect GetRect() const;
  Vector2 Size() const { return GetRect().size(); }
  // Corners in local space / in world space (screen pixels under a screen-space canvas), in
  // the order bottom-left, top-left, top-right, bottom-right.
  void GetLocalCorners(Vector3 corners[4]) const;
  void GetWorldCorners(Vector3 corners[4]) const;
  // The axis-aligned screen rectangle around the world corners.
  Rect WorldRect() const;
  // The parent's RectTransform, or nullptr for a root.
  RectTransform* ParentRect() const;
  // The object's RectTransform, or nullptr; what GetComponent<RectTransform>() answers, found
  // by exact type (the class is final) instead of a dynamic_cast per component.
  static RectTransform* Of(const GameObject& object);

  // A world (screen) point in this rectangle's local space; false when the transform cannot
  // be inverted (a zero scale).
  bool ScreenPointToLocal(const Vector2& screenPoint, Vector2& local) const;
  bool ContainsScreenPoint(const Vector2& screenPoint) const;

  // --- Transform shortcuts ------------------------------------------------------------------
  const Vector3& LocalScale() const;
  void SetLocalScale(const Vector3& scale);
  float LocalRotationZ() const;  // degrees
  void SetLocalRotationZ(float degrees);

  // --- Engine side ----------------------------------------------------------------------------
  // Writes the Transform's local position from the layout values (taking over a move made by
  // someone else first), then does the same for every descendant. Setters, Awake and re-parents
  // call it; nothing needs to call it once a frame.
  void SyncTransform();
  void SyncTransformRecursive();
  // How many times a rectangle has written its Transform (a setter or a sync) since the program
  // started: a tree that did not change adds nothing to it (tests and benchmarks watch it).
  static std::uint64_t SyncCount();

  void Awake() override;

 private:
  Vector2 AnchorReference() const;
  // The parent rectangle's size as of the last sync (kept so a rectangle is found without
  // walking up to the canvas); worked out afresh while unsynced or just re-parented.
  Vector2 ParentSize() const;
  void RefreshParent();
  bool MovedExternally() const;
  void AbsorbExternalMove();
  void WriteTransform();
  void ChildrenChanged();
  static void OnParentChanged(Transform& moved);

  Vector2 m_anchorMin{0.5f, 0.5f};
  Vector2 m_anchorMax{0.5f, 0.5f};
  Vector2 m_pivot{0.5f, 0.5f};
  Vector2 m_anchoredPosition{0.0f, 0.0f};
  Vector2 m_sizeDelta{100.0f, 100.0f};

  // What this component last wrote into the Transform, to tell our own writes from others'.
  Vector2 m_written;
  const Transform* m_writtenParent = nullptr;
  bool m_hasWritten = false;
  Vector2 m_parentSize;
};

}  // namespace engine
