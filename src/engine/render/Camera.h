// Camera: a component that draws the layers in its culling mask from its object's position
// and rotation. The camera looks along its object's +z with +y up and +x to the right on
// screen. Screen points are pixels from the bottom-left corner (z: world units in front of the
// camera); viewport points run 0..1 over the camera's rect. Cameras draw in depth order, so
// the world, the gun port and overlays can each have their own.
//
// Contents: projection · clearing · layers and order · conversions · matrices · statics.
#pragma once

#include <cstdint>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Layers.h"
#include "engine/math/Color.h"
#include "engine/math/Matrix4x4.h"
#include "engine/math/Ray.h"
#include "engine/math/Rect.h"
#include "engine/math/Vector3.h"
#include "engine/math/Vector4.h"

namespace engine {

struct Bounds;

class Camera : public Component {
 public:
  enum class e_ClearFlags : std::uint8_t {
    Skybox,      // RenderSettings' sky material (the background colour when there is none)
    SolidColor,  // the background colour
    Depth,       // keep the colours of the cameras before, clear depth (a gun port over the world)
    Nothing,
  };

  Camera() = default;
  ~Camera() override;
  static void RegisterType();

  // --- Projection ---------------------------------------------------------------------------
  float FieldOfView() const { return m_fieldOfView; }  // vertical, degrees
  void SetFieldOfView(float degrees) { m_fieldOfView = degrees; }
  float NearClipPlane() const { return m_nearClipPlane; }  // world units
  void SetNearClipPlane(float distance) { m_nearClipPlane = distance; }
  float FarClipPlane() const { return m_farClipPlane; }
  void SetFarClipPlane(float distance) { m_farClipPlane = distance; }
  bool Orthographic() const { return m_orthographic; }
  void SetOrthographic(bool orthographic) { m_orthographic = orthographic; }
  float OrthographicSize() const { return m_orthographicSize; }  // half the view's height, world units
  void SetOrthographicSize(float size) { m_orthographicSize = size; }
  // Width over height of the pixel rect.
  float Aspect() const;

  // --- Clearing -------------------------------------------------------------------------------
  e_ClearFlags ClearFlags() const { return m_clearFlags; }
  void SetClearFlags(e_ClearFlags flags) { m_clearFlags = flags; }
  const Color& BackgroundColor() const { return m_backgroundColor; }
  void SetBackgroundColor(const Color& color) { m_backgroundColor = color; }

  // --- Layers and order -----------------------------------------------------------------------
  LayerMask CullingMask() const { return m_cullingMask; }
  void SetCullingMask(LayerMask mask) { m_cullingMask = mask; }
  // Lower depths draw first.
  float Depth() const { return m_depth; }
  void SetDepth(float depth) { m_depth = depth; }
  // Normalised viewport rect (0..1 of the screen); the whole screen by default.
  Rect GetRect() const { return Rect(m_rect.x, m_rect.y, m_rect.z, m_rect.w); }
  void SetRect(const Rect& rect) { m_rect = Vector4(rect.x, rect.y, rect.width, rect.height); }
  // The rect in screen pixels, and its size.
  Rect PixelRect() const;
  int PixelWidth() const;
  int PixelHeight() const;

  // --- Conversions ------------------------------------------------------------------------------
  // World point → (pixels x, pixels y, world units in front of the camera). A point behind the
  // camera gets a negative z (and mirrored x, y).
  Vector3 WorldToScreenPoint(const Vector3& world) const;
  // (pixels x, pixels y, distance in front) → world point; the inverse of WorldToScreenPoint.
  Vector3 ScreenToWorldPoint(const Vector3& screen) const;
  // (0..1, 0..1, distance in front) over the camera's rect.
  Vector3 WorldToViewportPoint(const Vector3& world) const;
  Vector3 ViewportToWorldPoint(const Vector3& viewport) const;
  Vector3 ScreenToViewportPoint(const Vector3& screen) const;
  Vector3 ViewportToScreenPoint(const Vector3& viewport) const;
  // From the near plane through the screen point, into the scene.
  Ray ScreenPointToRay(const Vector3& screen) const;
  Ray ViewportPointToRay(const Vector3& viewport) const;

  // --- Matrices (OpenGL conventions: a right-handed eye space looking down -z) --------------------
  // World → eye: the inverse of the camera's pose, with z flipped for OpenGL.
  Matrix4x4 WorldToCameraMatrix() const;
  Matrix4x4 ProjectionMatrix() const;
  // Projection × world-to-camera.
  Matrix4x4 ViewProjectionMatrix() const;
  // Whether any part of the world-space box is inside the view (frustum test).
  bool IsVisible(const Bounds& worldBounds) const;

  // --- Statics --------------------------------------------------------------------------------------
  // The first enabled camera on an active object tagged "MainCamera", or nullptr.
  static Camera* Main();
  // The camera drawing right now, while the renderer draws; nullptr at any other time.
  static Camera* Current();
  // Every enabled camera on an active object, in depth order (ties: the order they were enabled).
  static void AllCameras(std::vector<Camera*>& out);
  static int AllCamerasCount();

  void OnEnable() override;
  void OnDisable() override;

  // For the renderer.
  static void SetCurrent(Camera* camera);

 private:
  // (ndc x, ndc y) and a distance in front → the point in the camera's own (left-handed) space.
  Vector3 NdcToLocal(float ndcX, float ndcY, float distance) const;

  float m_fieldOfView = 60.0f;
  float m_nearClipPlane = 0.3f;
  float m_farClipPlane = 1000.0f;
  bool m_orthographic = false;
  float m_orthographicSize = 5.0f;
  e_ClearFlags m_clearFlags = e_ClearFlags::Skybox;
  Color m_backgroundColor{0.19f, 0.30f, 0.47f, 1.0f};
  LayerMask m_cullingMask = LayerMask::All();
  float m_depth = 0.0f;
  Vector4 m_rect{0.0f, 0.0f, 1.0f, 1.0f};  // x, y, width, height in 0..1
  std::uint64_t m_enableOrder = 0;
  bool m_listed = false;
};

}  // namespace engine
