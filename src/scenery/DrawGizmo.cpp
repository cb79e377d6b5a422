/*
 * Turns sectors, rectangles, boxes and arrows into debug lines and faces. Overloads that take a
 * transform or a box collider work out the centre, axes and size and hand them to the one overload
 * of each shape that draws. Those drawing overloads return at once while debug drawing is off, so
 * callers need not check first. Arc and Arrow also drop non-finite input, whereas rectangles and
 * boxes pass their values on as given.
 */
#include "scenery/DrawGizmo.h"

#include <algorithm>
#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/math/Quaternion.h"
#include "engine/physics/BoxCollider.h"
#include "engine/render/DebugDraw.h"

using namespace engine;

const Color DrawGizmo::c_green(0.0f, 1.0f, 0.0f, 1.0f);

namespace {

bool Finite(const Vector3& v) { return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z); }

// A unit vector, or `fallback` when `v` has no direction.
Vector3 DirectionOr(const Vector3& v, const Vector3& fallback) {
  // The limit is on the squared length, so vectors of about 1e-6 units or shorter count as having
  // no direction.
  return Finite(v) && v.SqrMagnitude() > 1e-12f ? v.Normalized() : fallback;
}

}  // namespace

// --- Arc --------------------------------------------------------------------------------------

void DrawGizmo::Arc(const Vector3& center, const Vector3& forward, const Vector3& up, float degrees, float size,
                    const Color& color) {
  if (!DebugDraw::Enabled()) return;
  if (!Finite(center) || !std::isfinite(degrees) || !std::isfinite(size)) return;
  // The zero vector serves as a marker here: a normalised result can't be zero, so the next line
  // catches a forward without direction.
  const Vector3 f = DirectionOr(forward, Vector3::Zero());
  if (f == Vector3::Zero()) return;
  const Vector3 axis = DirectionOr(up, Vector3::Up());
  // The sector's width does not depend on which way it is swept, and past a whole turn it only
  // draws over itself. An arc under 2° would round to no step at all: it gets one.
  const float half = std::min(std::fabs(degrees), 180.0f);
  // For 90 degrees, 22.5 rounds to 23 steps over the 180 degree sweep, about 7.8 degrees each; 180
  // gives the full 45.
  const int steps = std::clamp(static_cast<int>(std::lround(half * 0.25f)), 1, c_MaxArcSteps);
  Vector3 previous;
  for (int i = 0; i <= steps; ++i) {
    // Step 0 lands on -half and the last step on +half exactly, whatever the step count.
    const float angle = -half + 2.0f * half * static_cast<float>(i) / static_cast<float>(steps);
    const Vector3 point = center + Quaternion::AngleAxis(angle, axis) * f * size;
    // The first pass has no previous point and draws the sector's first straight side from the
    // centre; the line after the loop draws the other.
    DebugDraw::Line(i == 0 ? center : previous, point, color);
    previous = point;
  }
  DebugDraw::Line(center, previous, color);
}

void DrawGizmo::Arc(const Transform& transform, float degrees, float size, const Color& color) {
  Arc(transform.Position(), transform.Forward(), transform.Up(), degrees, size, color);
}

void DrawGizmo::Arc(const Transform& transform, const Vector3& up, float degrees, float size, const Color& color) {
  Arc(transform.Position(), transform.Forward(), up, degrees, size, color);
}

// --- Rectangle --------------------------------------------------------------------------------

void DrawGizmo::Rectangle(const Vector3& center, const Vector3& forward, const Vector3& up, const Vector2& size,
                          const Color& color, bool filled) {
  if (!DebugDraw::Enabled()) return;
  // The cross product is not normalised, so the width matches size.x only when forward and up are
  // unit vectors square to each other. It shrinks as they lean together and is zero when they are
  // parallel.
  const Vector3 right = Vector3::Cross(forward, up);
  const Vector3 along = forward * (size.y * 0.5f);
  const Vector3 across = right * (size.x * 0.5f);
  const Vector3 corners[4] = {center + along + across, center - along + across, center - along - across,
                              center + along - across};
  // The modulo joins corner 3 back to corner 0 and closes the outline.
  for (int i = 0; i < 4; ++i) DebugDraw::Line(corners[i], corners[(i + 1) % 4], color);
  if (filled) {
    const Color face(color.r, color.g, color.b, color.a * 0.5f);
    // The two triangles share the diagonal between corners 0 and 2 and run the same way round, so
    // they face the same side.
    DebugDraw::Triangle(corners[2], corners[1], corners[0], face);
    DebugDraw::Triangle(corners[0], corners[3], corners[2], face);
  }
}

void DrawGizmo::Rectangle(const Vector3& center, const Vector3& forward, const Vector2& size, const Color& color,
                          bool filled) {
  Rectangle(center, forward, Vector3::Up(), size, color, filled);
}

void DrawGizmo::Rectangle(const Transform& transform, const Vector2& size, const Color& color, bool filled) {
  Rectangle(transform.Position(), transform.Forward(), transform.Up(), size, color, filled);
}

void DrawGizmo::Rectangle(const Vector3& center, const Vector2& size, const Color& color, bool filled) {
  Rectangle(center, Vector3::Forward(), Vector3::Up(), size, color, filled);
}

void DrawGizmo::Rectangle(const BoxCollider& box, const Color& color, bool filled) {
  const Transform& t = box.GetTransform();
  const Vector3 scale = t.LocalScale();
  Rectangle(t.Position() + box.Center(), t.Forward(), Vector3::Up(),
            Vector2(box.Size().x * scale.x, box.Size().z * scale.z), color, filled);
}

// --- Box --------------------------------------------------------------------------------------

void DrawGizmo::Box(const Transform& transform, const Vector3& center, const Vector3& size, const Color& color,
                    bool filled) {
  if (!DebugDraw::Enabled()) return;
  if (filled) {
    // Centre and size stay in local units; the matrix brings in the object's position, rotation
    // and scale, so they must not be scaled beforehand.
    DebugDraw::SolidBox(center, size, color, transform.LocalToWorldMatrix());
  } else {
    DebugDraw::WireBox(center, size, color, transform.LocalToWorldMatrix());
  }
}

void DrawGizmo::Box(const BoxCollider& box, const Color& color, bool filled) {
  Box(box.GetTransform(), box.Center(), box.Size(), color, filled);
}

// --- Arrow ------------------------------------------------------------------------------------

void DrawGizmo::Arrow(const Vector3& position, const Vector3& direction, const Color& color, float headLength,
                      float headAngle) {
  if (!DebugDraw::Enabled()) return;
  if (!Finite(position) || !Finite(direction) || !std::isfinite(headLength) || !std::isfinite(headAngle)) return;
  const Vector3 forward = DirectionOr(direction, Vector3::Zero());
  if (forward == Vector3::Zero()) return;
  // The length of direction is the length of the arrow; the unit vector is used only for the head.
  const Vector3 tip = position + direction;
  DebugDraw::Line(position, tip, color);
  Vector3 up = Vector3::ProjectOnPlane(Vector3::Up(), forward);
  // World up projected off a vertical arrow leaves nothing, so world forward takes its place.
  // Without such an axis the two head strokes would have nothing to turn about.
  up = DirectionOr(up, DirectionOr(Vector3::ProjectOnPlane(Vector3::Forward(), forward), Vector3::Forward()));
  const Vector3 back = -forward * headLength;
  DebugDraw::Line(tip, tip + Quaternion::AngleAxis(headAngle, up) * back, color);
  DebugDraw::Line(tip, tip + Quaternion::AngleAxis(-headAngle, up) * back, color);
}

void DrawGizmo::Arrow(const Vector3& position, const Vector3& direction, const Color& color) {
  // An arrow 8 units long gets head strokes of 2 units.
  Arrow(position, direction, color, direction.Magnitude() * 0.25f, 20.0f);
}
