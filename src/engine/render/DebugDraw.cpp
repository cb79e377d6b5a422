/*
 * Breaks debug shapes down into coloured vertices and gathers them in three lists: depth-tested
 * lines, overlay lines and triangles. Shapes without a duration go straight into those lists,
 * while timed ones wait in s_kept with an end time. Once a frame Prepare copies the timed ones
 * that still last into the lists, and EndFrame empties the lists after drawing. All of this state
 * is static and has no locking.
 */
#include "engine/render/DebugDraw.h"

#include <cmath>

#include "engine/core/Time.h"

namespace engine {

namespace {
// The same numbers are stored in Kept::kind.
constexpr int c_Lines = 0;
constexpr int c_OverlayLines = 1;
constexpr int c_Triangles = 2;
constexpr int c_CircleSegments = 32;

// The eight corners of a box, bit 0 x, bit 1 y, bit 2 z (set: the + side).
void BoxCorners(const Vector3& center, const Vector3& size, const Matrix4x4& m, Vector3 (&out)[8]) {
  // Corner 5 is binary 101, so it takes +x, -y and +z.
  const Vector3 h = size * 0.5f;
  for (int i = 0; i < 8; ++i) {
    const Vector3 local(center.x + ((i & 1) ? h.x : -h.x), center.y + ((i & 2) ? h.y : -h.y),
                        center.z + ((i & 4) ? h.z : -h.z));
    out[i] = m.MultiplyPoint3x4(local);
  }
}
}  // namespace

void DebugDraw::SetEnabled(bool enabled) {
  s_enabled = enabled;
  // Drops the timed shapes too, so nothing old reappears when drawing is enabled again.
  if (!enabled) Clear();
}

// Stores one vertex, so callers have to add both ends of a line, or all three corners of a
// triangle, in a row with the same kind and duration. A timed vertex reaches the frame lists only
// through Prepare; one added after this frame's Prepare first shows in the next frame.
void DebugDraw::Add(int kind, const Vector3& p, const Color32& color, float durationSeconds) {
  const DebugVertex v{p, color};
  if (durationSeconds > 0.0f) {
    s_kept.push_back(Kept{Time::UnscaledTimeAsDouble() + durationSeconds, kind, v});
  } else {
    (kind == c_Lines ? s_lines : kind == c_OverlayLines ? s_overlayLines : s_triangles).push_back(v);
  }
}

void DebugDraw::Line(const Vector3& from, const Vector3& to, const Color& color, float durationSeconds,
                     bool depthTest) {
  // Add does not check s_enabled, so each shape that calls it has to.
  if (!s_enabled) return;
  const int kind = depthTest ? c_Lines : c_OverlayLines;
  const Color32 c(color);
  Add(kind, from, c, durationSeconds);
  Add(kind, to, c, durationSeconds);
}

void DebugDraw::Ray(const Vector3& start, const Vector3& direction, const Color& color, float durationSeconds,
                    bool depthTest) {
  Line(start, start + direction, color, durationSeconds, depthTest);
}

void DebugDraw::WireBox(const Vector3& center, const Vector3& size, const Color& color, const Matrix4x4& localToWorld,
                        float durationSeconds) {
  if (!s_enabled) return;
  Vector3 c[8];
  BoxCorners(center, size, localToWorld, c);
  // Twelve edges: each pair of corners that differ in exactly one bit.
  for (int i = 0; i < 8; ++i) {
    for (int bit = 1; bit < 8; bit <<= 1) {
      // Starting only from the corner with the bit clear gives each edge once: corner 0 links to
      // 1, 2 and 4, and corner 7 starts none.
      if (!(i & bit)) Line(c[i], c[i | bit], color, durationSeconds);
    }
  }
}

void DebugDraw::SolidBox(const Vector3& center, const Vector3& size, const Color& color, const Matrix4x4& localToWorld,
                         float durationSeconds) {
  if (!s_enabled) return;
  Vector3 c[8];
  BoxCorners(center, size, localToWorld, c);
  // Faces as corner quads; triangles are drawn from both sides.
  static const int c_Faces[6][4] = {{0, 2, 6, 4}, {1, 5, 7, 3}, {0, 4, 5, 1}, {2, 3, 7, 6}, {0, 1, 3, 2}, {4, 6, 7, 5}};
  // Corners are listed around the face's edge, so splitting along the first diagonal fills it: {0,
  // 2, 6, 4} becomes 0-2-6 and 0-6-4.
  for (const auto& f : c_Faces) {
    Triangle(c[f[0]], c[f[1]], c[f[2]], color, durationSeconds);
    Triangle(c[f[0]], c[f[2]], c[f[3]], color, durationSeconds);
  }
}

void DebugDraw::WireSphere(const Vector3& center, float radius, const Color& color, float durationSeconds) {
  if (!s_enabled) return;
  for (int axis = 0; axis < 3; ++axis) {
    Vector3 previous;
    // Runs to 32 inclusive: 33 points make 32 segments, and the last point meets the first to
    // close the circle. A sphere costs 96 lines.
    for (int i = 0; i <= c_CircleSegments; ++i) {
      const float a = static_cast<float>(i) / c_CircleSegments * 2.0f * Mathf::c_PI;
      const float u = std::cos(a) * radius, v = std::sin(a) * radius;
      const Vector3 p = center + (axis == 0 ? Vector3(0, u, v) : axis == 1 ? Vector3(u, 0, v) : Vector3(u, v, 0));
      if (i > 0) Line(previous, p, color, durationSeconds);
      previous = p;
    }
  }
}

void DebugDraw::Triangle(const Vector3& a, const Vector3& b, const Vector3& c, const Color& color,
                         float durationSeconds) {
  if (!s_enabled) return;
  const Color32 c32(color);
  Add(c_Triangles, a, c32, durationSeconds);
  Add(c_Triangles, b, c32, durationSeconds);
  Add(c_Triangles, c, c32, durationSeconds);
}

void DebugDraw::Prepare(double now) {
  // Calls after the first do nothing until EndFrame; without this, each further call in a frame
  // would add the timed shapes again.
  if (s_prepared) return;
  s_prepared = true;
  // A shape added at 10.0 for 2 seconds is still copied at 11.9 and is dropped at 12.0.
  std::erase_if(s_kept, [now](const Kept& k) { return k.until <= now; });
  for (const Kept& k : s_kept) {
    (k.kind == c_Lines ? s_lines : k.kind == c_OverlayLines ? s_overlayLines : s_triangles).push_back(k.vertex);
  }
}

void DebugDraw::EndFrame() {
  // Lets the next frame's Prepare run; s_kept is left alone so timed shapes carry over.
  s_prepared = false;
  s_lines.clear();
  s_overlayLines.clear();
  s_triangles.clear();
}

void DebugDraw::Clear() {
  EndFrame();
  s_kept.clear();
}

}  // namespace engine
