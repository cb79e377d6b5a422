// DebugDraw: world-space lines, wire and solid boxes and wire spheres for debugging, drawn by
// every camera after the scene and batched into one draw per kind. A shape lasts one frame,
// or `durationSeconds` of real time. Off (nothing is kept) unless enabled — the app enables it
// in debug runs; a fresh engine starts enabled so tests can draw.
#pragma once

#include <vector>

#include "engine/math/Color.h"
#include "engine/math/Matrix4x4.h"
#include "engine/math/Quaternion.h"
#include "engine/math/Vector3.h"
#include "engine/render/RenderBackend.h"

namespace engine {

class DebugDraw {
 public:
  static void SetEnabled(bool enabled);
  static bool Enabled() { return s_enabled; }

  static void Line(const Vector3& from, const Vector3& to, const Color& color = Color::White(),
                   float durationSeconds = 0.0f, bool depthTest = true);
  // From `start` along `direction` (its length is the ray's).
  static void Ray(const Vector3& start, const Vector3& direction, const Color& color = Color::White(),
                  float durationSeconds = 0.0f, bool depthTest = true);
  // A box of `size` centred on `center` in the space of `localToWorld` (world by default).
  static void WireBox(const Vector3& center, const Vector3& size, const Color& color = Color::White(),
                      const Matrix4x4& localToWorld = Matrix4x4::Identity(), float durationSeconds = 0.0f);
  static void SolidBox(const Vector3& center, const Vector3& size, const Color& color = Color::White(),
                       const Matrix4x4& localToWorld = Matrix4x4::Identity(), float durationSeconds = 0.0f);
  // Three great circles about the world axes.
  static void WireSphere(const Vector3& center, float radius, const Color& color = Color::White(),
                         float durationSeconds = 0.0f);
  // One filled triangle, seen from both sides.
  static void Triangle(const Vector3& a, const Vector3& b, const Vector3& c, const Color& color,
                       float durationSeconds = 0.0f);

  // For the render system: the batches to draw this frame. Prepare adds the lasting shapes
  // still within their time (`now`: real seconds) to this frame's; EndFrame drops this
  // frame's. Shapes added between frames are drawn in the next one.
  static const std::vector<DebugVertex>& Lines() { return s_lines; }
  static const std::vector<DebugVertex>& OverlayLines() { return s_overlayLines; }
  static const std::vector<DebugVertex>& Triangles() { return s_triangles; }
  static void Prepare(double now);
  static void EndFrame();
  static void Clear();

 private:
  struct Kept {
    double until;
    int kind;  // 0 lines, 1 overlay lines, 2 triangles
    DebugVertex vertex;
  };
  static void Add(int kind, const Vector3& p, const Color32& color, float durationSeconds);

  static inline bool s_enabled = true;
  static inline bool s_prepared = false;
  static inline std::vector<DebugVertex> s_lines;
  static inline std::vector<DebugVertex> s_overlayLines;
  static inline std::vector<DebugVertex> s_triangles;
  static inline std::vector<Kept> s_kept;  // shapes with a duration, added each frame they last
};

}  // namespace engine
