// DrawGizmo: the shapes debug runs draw over the scene (sector arcs, rectangles, boxes, arrows),
// through the engine's debug drawing, which keeps nothing unless the run is a debug one.
// A shape lasts the frame it is drawn in.
//
// Degenerate input draws what still makes sense rather than nothing at all: an arc narrower than
// the 4° its points are spaced by is one step wide, a negative arc is the same sector, and a
// zero-length arrow (or a non-finite one) draws nothing, since it has no direction to point.
#pragma once

#include "engine/math/Color.h"
#include "engine/math/Vector2.h"
#include "engine/math/Vector3.h"

namespace engine {
class BoxCollider;
class Transform;
}  // namespace engine

class DrawGizmo {
 public:
  static const engine::Color c_green;

  // --- Arc ------------------------------------------------------------------------------------
  // The outline of a sector 2 × `degrees` wide about `up`, `size` units from `center` along
  // `forward` turned from −degrees to +degrees in steps of about 4°.
  static void Arc(const engine::Vector3& center, const engine::Vector3& forward, const engine::Vector3& up,
                  float degrees, float size, const engine::Color& color);
  static void Arc(const engine::Transform& transform, float degrees, float size, const engine::Color& color);
  static void Arc(const engine::Transform& transform, const engine::Vector3& up, float degrees, float size,
                  const engine::Color& color);

  // --- Rectangle ------------------------------------------------------------------------------
  // A `size.x` (across, along forward × up) by `size.y` (along forward) outline; filled adds the
  // face at half the colour's alpha.
  static void Rectangle(const engine::Vector3& center, const engine::Vector3& forward, const engine::Vector3& up,
                        const engine::Vector2& size, const engine::Color& color, bool filled = false);
  static void Rectangle(const engine::Vector3& center, const engine::Vector3& forward, const engine::Vector2& size,
                        const engine::Color& color, bool filled = false);  // world up
  static void Rectangle(const engine::Transform& transform, const engine::Vector2& size, const engine::Color& color,
                        bool filled = false);
  static void Rectangle(const engine::Vector3& center, const engine::Vector2& size, const engine::Color& color,
                        bool filled = false);  // world forward and up
  // The box's footprint: its x and z sizes times the object's scale, at its centre offset.
  static void Rectangle(const engine::BoxCollider& box, const engine::Color& color, bool filled = false);

  // --- Box ------------------------------------------------------------------------------------
  // A box in the transform's local space: wire, or solid when filled.
  static void Box(const engine::Transform& transform, const engine::Vector3& center, const engine::Vector3& size,
                  const engine::Color& color, bool filled = false);
  static void Box(const engine::BoxCollider& box, const engine::Color& color, bool filled = false);

  // --- Arrow ----------------------------------------------------------------------------------
  // A ray along `direction` and two head strokes from its tip, `headAngle` degrees either side of
  // the way back, about the arrow's up (world up made square to it; world forward for an arrow
  // pointing straight up or down). Without a head length: a quarter of the arrow, 20°.
  static void Arrow(const engine::Vector3& position, const engine::Vector3& direction, const engine::Color& color,
                    float headLength, float headAngle);
  static void Arrow(const engine::Vector3& position, const engine::Vector3& direction, const engine::Color& color);

  // Arcs are drawn with at most this many steps (a whole turn).
  static constexpr int c_MaxArcSteps = 45;
};
