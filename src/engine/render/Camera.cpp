/*
 * Converts points between world, viewport and screen space, builds the view and projection
 * matrices, and keeps the list of enabled cameras. Screen conversions go through viewport space,
 * and both directions use the same field of view, aspect and pixel rect, so they undo each other.
 * The pixel rect is worked out from the screen size on each call, so a resize needs no update
 * here. OnEnable and OnDisable maintain a shared list of plain pointers, which Main and AllCameras
 * filter again for active objects.
 */
#include "engine/render/Camera.h"

#include <algorithm>
#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Reflection.h"
#include "engine/core/Screen.h"
#include "engine/core/Transform.h"
#include "engine/math/Bounds.h"
#include "engine/render/RenderBackend.h"

namespace engine {

namespace {

// Holds pointers without owning them, so a camera has to leave the list before its memory goes.
std::vector<Camera*>& Listed() {
  static std::vector<Camera*> cameras;
  return cameras;
}
std::uint64_t s_enableCounter = 0;
Camera* s_current = nullptr;

}  // namespace

// Covers a camera destroyed while still listed or current; otherwise the list or s_current would
// be left pointing at freed memory.
Camera::~Camera() {
  if (m_listed) std::erase(Listed(), this);
  if (s_current == this) s_current = nullptr;
}

void Camera::RegisterType() {
  // These numbers have to match the order of the enumerators in e_ClearFlags.
  TypeRegistry::RegisterEnum<e_ClearFlags>("Camera.e_ClearFlags",
                                           {{"Skybox", 0}, {"SolidColor", 1}, {"Depth", 2}, {"Nothing", 3}});
  TypeRegistry::Register<Camera>("Camera")
      .Base<Component>()
      .Field("fieldOfView", &Camera::m_fieldOfView)
      .Field("nearClipPlane", &Camera::m_nearClipPlane)
      .Field("farClipPlane", &Camera::m_farClipPlane)
      .Field("orthographic", &Camera::m_orthographic)
      .Field("orthographicSize", &Camera::m_orthographicSize)
      .Field("clearFlags", &Camera::m_clearFlags)
      .Field("backgroundColor", &Camera::m_backgroundColor)
      .Field("cullingMask", &Camera::m_cullingMask)
      .Field("depth", &Camera::m_depth)
      .Field("rect", &Camera::m_rect);
}

// m_listed keeps a second call from adding the camera twice. The order number is renewed each
// time, so a camera switched off and on again goes behind the others in Main and in depth ties.
void Camera::OnEnable() {
  if (!m_listed) {
    Listed().push_back(this);
    m_listed = true;
  }
  m_enableOrder = ++s_enableCounter;
}

void Camera::OnDisable() {
  if (m_listed) std::erase(Listed(), this);
  m_listed = false;
}

// Clamps the two corners, not the size, so the part off the screen is cut away: x -0.25 with width
// 0.5 becomes 0 to 0.25, which is 480 pixels of a 1920 wide screen.
Rect Camera::PixelRect() const {
  const float x0 = Mathf::Clamp01(m_rect.x), y0 = Mathf::Clamp01(m_rect.y);
  const float x1 = Mathf::Clamp01(m_rect.x + m_rect.z), y1 = Mathf::Clamp01(m_rect.y + m_rect.w);
  const float w = static_cast<float>(Screen::Width()), h = static_cast<float>(Screen::Height());
  return Rect::MinMaxRect(x0 * w, y0 * h, x1 * w, y1 * h);
}

int Camera::PixelWidth() const { return static_cast<int>(std::lround(PixelRect().width)); }
int Camera::PixelHeight() const { return static_cast<int>(std::lround(PixelRect().height)); }

float Camera::Aspect() const {
  const Rect r = PixelRect();
  // A rect without height counts as square, which avoids a division by zero.
  return r.height > 0.0f ? r.width / r.height : 1.0f;
}

// At distance d the perspective view reaches d * tan(fov / 2) up from the centre: with 60 degrees
// and distance 10, ndcY 1 lies about 5.77 units up. An orthographic view has the same size at
// every distance.
Vector3 Camera::NdcToLocal(float ndcX, float ndcY, float distance) const {
  if (m_orthographic) {
    return Vector3(ndcX * m_orthographicSize * Aspect(), ndcY * m_orthographicSize, distance);
  }
  const float tanHalf = std::tan(m_fieldOfView * Mathf::c_Deg2Rad * 0.5f);
  return Vector3(ndcX * distance * tanHalf * Aspect(), ndcY * distance * tanHalf, distance);
}

Vector3 Camera::WorldToViewportPoint(const Vector3& world) const {
  const Transform& t = GetTransform();
  // Undoes position and rotation but not scale, so local.z stays in world units.
  const Vector3 local = Quaternion::Inverse(t.Rotation()) * (world - t.Position());
  float ndcX, ndcY;
  if (m_orthographic) {
    ndcX = local.x / (m_orthographicSize * Aspect());
    ndcY = local.y / m_orthographicSize;
  } else {
    const float tanHalf = std::tan(m_fieldOfView * Mathf::c_Deg2Rad * 0.5f);
    // A point in the camera's plane has no projection; keep it finite and far off-screen.
    const float z = std::fabs(local.z) < 1e-6f ? (local.z < 0.0f ? -1e-6f : 1e-6f) : local.z;
    ndcX = local.x / (z * tanHalf * Aspect());
    ndcY = local.y / (z * tanHalf);
  }
  // Maps -1..1 to 0..1 and passes the depth through, which lets ViewportToWorldPoint reverse the
  // conversion.
  return Vector3((ndcX + 1.0f) * 0.5f, (ndcY + 1.0f) * 0.5f, local.z);
}

Vector3 Camera::ViewportToWorldPoint(const Vector3& viewport) const {
  const Transform& t = GetTransform();
  const Vector3 local = NdcToLocal(viewport.x * 2.0f - 1.0f, viewport.y * 2.0f - 1.0f, viewport.z);
  return t.Position() + t.Rotation() * local;
}

Vector3 Camera::ViewportToScreenPoint(const Vector3& viewport) const {
  const Rect r = PixelRect();
  return Vector3(r.x + viewport.x * r.width, r.y + viewport.y * r.height, viewport.z);
}

Vector3 Camera::ScreenToViewportPoint(const Vector3& screen) const {
  const Rect r = PixelRect();
  return Vector3(r.width > 0 ? (screen.x - r.x) / r.width : 0.0f, r.height > 0 ? (screen.y - r.y) / r.height : 0.0f,
                 screen.z);
}

Vector3 Camera::WorldToScreenPoint(const Vector3& world) const {
  return ViewportToScreenPoint(WorldToViewportPoint(world));
}

Vector3 Camera::ScreenToWorldPoint(const Vector3& screen) const {
  return ViewportToWorldPoint(ScreenToViewportPoint(screen));
}

Ray Camera::ViewportPointToRay(const Vector3& viewport) const {
  // The viewport point's own z is ignored; the ray starts on the near plane.
  const Vector3 origin = ViewportToWorldPoint(Vector3(viewport.x, viewport.y, m_nearClipPlane));
  const Transform& t = GetTransform();
  // Orthographic rays all run parallel to the view direction; perspective rays spread out from the
  // camera's position.
  if (m_orthographic) return Ray(origin, t.Forward());
  return Ray(origin, origin - t.Position());
}

Ray Camera::ScreenPointToRay(const Vector3& screen) const { return ViewportPointToRay(ScreenToViewportPoint(screen)); }

Matrix4x4 Camera::WorldToCameraMatrix() const {
  const Transform& t = GetTransform();
  const Quaternion inverse = Quaternion::Inverse(t.Rotation());
  // Rigid inverse of the pose (scale plays no part in a view), then flip z for OpenGL.
  Matrix4x4 view = Matrix4x4::TRS(inverse * -t.Position(), inverse, Vector3::One());
  // Negating the third row flips only the resulting z: a point 5 units ahead gets eye z -5.
  for (int col = 0; col < 4; ++col) view(2, col) = -view(2, col);
  return view;
}

Matrix4x4 Camera::ProjectionMatrix() const {
  if (m_orthographic) {
    const float h = m_orthographicSize, w = h * Aspect();
    return Matrix4x4::Ortho(-w, w, -h, h, m_nearClipPlane, m_farClipPlane);
  }
  return Matrix4x4::Perspective(m_fieldOfView, Aspect(), m_nearClipPlane, m_farClipPlane);
}

Matrix4x4 Camera::ViewProjectionMatrix() const { return ProjectionMatrix() * WorldToCameraMatrix(); }

bool Camera::IsVisible(const Bounds& b) const {
  // Rebuilds the frustum on each call; to test many boxes against one view, build a ViewFrustum
  // once and reuse it.
  return ViewFrustum::FromViewProjection(ViewProjectionMatrix()).Intersects(b);
}

// A clip-space point is inside when -w <= x, y, z <= w. Each of the six planes is one of those
// comparisons written as a sum or difference of matrix rows, positive on the inner side. They are
// not normalised, which is enough because Intersects tests only the sign.
ViewFrustum ViewFrustum::FromViewProjection(const Matrix4x4& vp) {
  const Vector4 r0 = vp.GetRow(0), r1 = vp.GetRow(1), r2 = vp.GetRow(2), r3 = vp.GetRow(3);
  return ViewFrustum{{r3 + r0, r3 - r0, r3 + r1, r3 - r1, r3 + r2, r3 - r2}};
}

bool ViewFrustum::Intersects(const Bounds& b) const {
  for (const Vector4& p : planes) {
    // The furthest the box extends along the plane's normal. For plane (1, 0, 0, 5) and x extent
    // 2, a centre at x -6 gives -6 + 5 + 2 = 1 and is kept, while -8 gives -1 and is rejected.
    const float reach = std::fabs(p.x) * b.extents.x + std::fabs(p.y) * b.extents.y + std::fabs(p.z) * b.extents.z;
    if (p.x * b.center.x + p.y * b.center.y + p.z * b.center.z + p.w + reach < 0.0f) return false;
  }
  return true;
}

Camera* Camera::Main() {
  Camera* best = nullptr;
  for (Camera* camera : Listed()) {
    if (!camera->IsActiveAndEnabled() || !camera->CompareTag("MainCamera")) continue;
    // Compares enable numbers, so the result does not rest on the list's order.
    if (!best || camera->m_enableOrder < best->m_enableOrder) best = camera;
  }
  return best;
}

Camera* Camera::Current() { return s_current; }
void Camera::SetCurrent(Camera* camera) { s_current = camera; }

void Camera::AllCameras(std::vector<Camera*>& out) {
  out.clear();
  for (Camera* camera : Listed()) {
    if (camera->IsActiveAndEnabled()) out.push_back(camera);
  }
  // Enable numbers differ between listed cameras, so equal depths still sort the same way every
  // time.
  std::sort(out.begin(), out.end(), [](const Camera* a, const Camera* b) {
    if (a->m_depth != b->m_depth) return a->m_depth < b->m_depth;
    return a->m_enableOrder < b->m_enableOrder;
  });
}

int Camera::AllCamerasCount() {
  int n = 0;
  for (Camera* camera : Listed()) n += camera->IsActiveAndEnabled() ? 1 : 0;
  return n;
}

}  // namespace engine
