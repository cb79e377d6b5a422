#include "engine/ui/RectTransform.h"

#include <typeinfo>

#include "engine/core/GameObject.h"
#include "engine/core/Reflection.h"
#include "engine/core/Transform.h"
#include "engine/math/Matrix4x4.h"
#include "engine/ui/HitTargets.h"

namespace engine {
namespace {

std::uint64_t s_syncCount = 0;

}  // namespace

RectTransform* RectTransform::Of(const GameObject& object) {
  for (const auto& component : object.Components()) {
    Component* c = component.get();
    // The address of the type's RTTI record settles it (one record per type on ELF); the usual
    // place, right after the Transform, is found on the second look.
    if (&typeid(*c) == &typeid(RectTransform) && !c->IsDestroyRequested()) return static_cast<RectTransform*>(c);
  }
  return nullptr;
}

std::uint64_t RectTransform::SyncCount() { return s_syncCount; }

// A moved branch re-syncs at once, as a setter would: a rectangle that was synced under its old
// parent takes over the pose the re-parent left (world pose kept, or local pose kept) as its
// anchored position in the new parent, and its children follow a size that may have changed
// with the new parent. One that never synced is not awake yet (its values may still be loading)
// and syncs in Awake.
void RectTransform::OnParentChanged(Transform& moved) {
  RectTransform* rect = Of(moved.GetGameObject());
  if (rect && rect->m_hasWritten) rect->SyncTransformRecursive();
}

void RectTransform::RegisterType() {
  Transform::SetParentChangedListener(&OnParentChanged);
  TypeRegistry::Register<RectTransform>("RectTransform")
      .Base<Component>()
      .Field("anchorMin", &RectTransform::m_anchorMin)
      .Field("anchorMax", &RectTransform::m_anchorMax)
      .Field("pivot", &RectTransform::m_pivot)
      .Field("anchoredPosition", &RectTransform::m_anchoredPosition)
      .Field("sizeDelta", &RectTransform::m_sizeDelta);
}

void RectTransform::Awake() {
  // Rectangles made without the UI types registered still follow re-parents.
  Transform::SetParentChangedListener(&OnParentChanged);
  SyncTransformRecursive();
}

RectTransform* RectTransform::ParentRect() const {
  Transform* parent = GetTransform().Parent();
  return parent ? Of(parent->GetGameObject()) : nullptr;
}

Vector2 RectTransform::ParentSize() const {
  // The cached size counts only for the parent it was taken from; after a re-parent the size is
  // read from the new parent until the next write.
  if (m_hasWritten && GetTransform().Parent() == m_writtenParent) return m_parentSize;
  const RectTransform* parent = ParentRect();
  return parent ? parent->GetRect().size() : Vector2::Zero();
}

void RectTransform::RefreshParent() {
  const RectTransform* parent = ParentRect();
  m_parentSize = parent ? parent->GetRect().size() : Vector2::Zero();
}

Rect RectTransform::GetRect() const {
  // In a parent 800 wide, anchors 0 to 1 and a sizeDelta of -20 give a width of 780; with pivot
  // 0.5 the rectangle runs from -390 to 390.
  const Vector2 size = Vector2::Scale(ParentSize(), m_anchorMax - m_anchorMin) + m_sizeDelta;
  return Rect(-m_pivot.x * size.x, -m_pivot.y * size.y, size.x, size.y);
}

Vector2 RectTransform::AnchorReference() const {
  // The parent's rectangle has its pivot at the origin: its lower-left corner is -pivot × size.
  const RectTransform* parent = ParentRect();
  if (!parent) return Vector2::Zero();
  const Vector2 parentSize = ParentSize();
  // The reference point lies between the anchors at the pivot's fraction. With anchors 0 to 1,
  // pivot 0.25 and a parent 800 wide with pivot 0.5, it is 800 × (0.25 - 0.5) = -200.
  const Vector2 anchor = m_anchorMin + Vector2::Scale(m_anchorMax - m_anchorMin, m_pivot);
  return Vector2::Scale(parentSize, anchor - parent->m_pivot);
}

bool RectTransform::MovedExternally() const {
  if (!m_hasWritten) return false;
  const Transform& t = GetTransform();
  const Vector3& local = t.LocalPosition();
  // The comparison is exact because m_written holds the very values of the last write; a tolerance
  // would let small tween steps be undone.
  return t.Parent() != m_writtenParent || !Vector2(local.x, local.y).ExactlyEquals(m_written);
}

void RectTransform::AbsorbExternalMove() {
  if (!MovedExternally()) return;
  const Vector3& local = GetTransform().LocalPosition();
  // Has to run before anchors or pivot change, since the reference point must still be the one the
  // current position belongs to.
  m_anchoredPosition = Vector2(local.x, local.y) - AnchorReference();
}

void RectTransform::WriteTransform() {
  ++s_syncCount;
  // The rectangle of something the pointer can hit may have changed size or place.
  if (GetTransform().IsHitPose()) hit_targets::Changed();
  RefreshParent();
  Transform& t = GetTransform();
  const Vector2 wanted = AnchorReference() + m_anchoredPosition;
  const Vector3& local = t.LocalPosition();
  if (!Vector2(local.x, local.y).ExactlyEquals(wanted)) t.SetLocalPosition(Vector3(wanted.x, wanted.y, local.z));
  m_written = wanted;
  m_writtenParent = t.Parent();
  m_hasWritten = true;
}

void RectTransform::SyncTransform() {
  AbsorbExternalMove();
  WriteTransform();
}

void RectTransform::SyncTransformRecursive() {
  SyncTransform();
  // Children come after this object's own write, because their size is worked out from this
  // rectangle, which depends on the parent size just refreshed.
  ChildrenChanged();
}

void RectTransform::ChildrenChanged() {
  for (Transform* child : GetTransform().Children()) {
    if (RectTransform* rect = Of(child->GetGameObject())) rect->SyncTransformRecursive();
  }
}

Vector2 RectTransform::AnchoredPosition() const {
  if (MovedExternally()) {
    const Vector3& local = GetTransform().LocalPosition();
    return Vector2(local.x, local.y) - AnchorReference();
  }
  return m_anchoredPosition;
}

// Children need no sync here: they read this rectangle's size and pivot, and a move changes
// neither.
void RectTransform::SetAnchoredPosition(const Vector2& value) {
  AbsorbExternalMove();
  m_anchoredPosition = value;
  WriteTransform();
}

void RectTransform::SetAnchorMin(const Vector2& value) { SetAnchors(value, m_anchorMax); }
void RectTransform::SetAnchorMax(const Vector2& value) { SetAnchors(m_anchorMin, value); }

// Position and sizeDelta keep their numbers, so the rectangle itself changes: with sizeDelta 100
// in a parent 800 wide, going from anchors 0.5 and 0.5 to 0 and 1 widens it from 100 to 900.
void RectTransform::SetAnchors(const Vector2& min, const Vector2& max) {
  if (min.ExactlyEquals(m_anchorMin) && max.ExactlyEquals(m_anchorMax)) return;
  AbsorbExternalMove();
  m_anchorMin = min;
  m_anchorMax = max;
  WriteTransform();
  ChildrenChanged();
}

void RectTransform::SetPivot(const Vector2& value) {
  if (value.ExactlyEquals(m_pivot)) return;
  AbsorbExternalMove();
  m_pivot = value;
  WriteTransform();
  ChildrenChanged();
}

void RectTransform::SetSizeDelta(const Vector2& value) {
  if (value.ExactlyEquals(m_sizeDelta)) return;
  AbsorbExternalMove();
  m_sizeDelta = value;
  WriteTransform();
  ChildrenChanged();
}

Vector2 RectTransform::OffsetMin() const { return AnchoredPosition() - Vector2::Scale(m_sizeDelta, m_pivot); }
Vector2 RectTransform::OffsetMax() const {
  return AnchoredPosition() + Vector2::Scale(m_sizeDelta, Vector2::One() - m_pivot);
}

void RectTransform::SetOffsetMin(const Vector2& value) {
  AbsorbExternalMove();
  const Vector2 offset = value - OffsetMin();
  m_sizeDelta -= offset;
  // Shifting the pivot by this share keeps the opposite corner still. With width 100, pivot 0.5
  // and position 0, moving the minimum from -50 to -30 gives width 80 and position 10, so the
  // maximum stays at 50.
  m_anchoredPosition += Vector2::Scale(offset, Vector2::One() - m_pivot);
  WriteTransform();
  ChildrenChanged();
}

void RectTransform::SetOffsetMax(const Vector2& value) {
  AbsorbExternalMove();
  const Vector2 offset = value - OffsetMax();
  m_sizeDelta += offset;
  m_anchoredPosition += Vector2::Scale(offset, m_pivot);
  WriteTransform();
  ChildrenChanged();
}

void RectTransform::SetSizeWithCurrentAnchors(e_Axis axis, float size) {
  const int a = static_cast<int>(axis);
  Vector2 parentSize = Vector2::Zero();
  // Reads the parent's rectangle directly instead of the size cached at the last write.
  if (const RectTransform* parent = ParentRect()) parentSize = parent->GetRect().size();
  Vector2 sizeDelta = m_sizeDelta;
  // Solves GetRect's size formula for sizeDelta: a width of 300 with anchors 0 to 0.5 in a parent
  // 800 wide needs 300 - 400 = -100.
  sizeDelta[a] = size - parentSize[a] * (m_anchorMax[a] - m_anchorMin[a]);
  SetSizeDelta(sizeDelta);
}

void RectTransform::SetInsetAndSizeFromParentEdge(e_Edge edge, float inset, float size) {
  const int axis = (edge == e_Edge::Top || edge == e_Edge::Bottom) ? 1 : 0;
  const bool end = edge == e_Edge::Top || edge == e_Edge::Right;
  AbsorbExternalMove();
  const float anchor = end ? 1.0f : 0.0f;
  m_anchorMin[axis] = anchor;
  m_anchorMax[axis] = anchor;
  m_sizeDelta[axis] = size;
  // Places the pivot so that the near side is `inset` from the edge. With inset 10, size 100 and
  // pivot 0.5, Left gives 60 and Right gives -60. The other axis keeps its values.
  m_anchoredPosition[axis] = end ? -inset - size * (1.0f - m_pivot[axis]) : inset + size * m_pivot[axis];
  WriteTransform();
  ChildrenChanged();
}

void RectTransform::GetLocalCorners(Vector3 corners[4]) const {
  const Rect r = GetRect();
  corners[0] = Vector3(r.xMin(), r.yMin(), 0.0f);
  corners[1] = Vector3(r.xMin(), r.yMax(), 0.0f);
  corners[2] = Vector3(r.xMax(), r.yMax(), 0.0f);
  corners[3] = Vector3(r.xMax(), r.yMin(), 0.0f);
}

void RectTransform::GetWorldCorners(Vector3 corners[4]) const {
  GetLocalCorners(corners);
  const Matrix4x4& m = GetTransform().LocalToWorldMatrix();
  for (int i = 0; i < 4; ++i) corners[i] = m.MultiplyPoint3x4(corners[i]);
}

Rect RectTransform::WorldRect() const {
  Vector3 c[4];
  GetWorldCorners(c);
  Vector2 min(c[0].x, c[0].y);
  Vector2 max = min;
  // All four corners are needed, since under rotation any of them can be an extreme.
  for (int i = 1; i < 4; ++i) {
    min = Vector2::Min(min, Vector2(c[i].x, c[i].y));
    max = Vector2::Max(max, Vector2(c[i].x, c[i].y));
  }
  return Rect::MinMaxRect(min.x, min.y, max.x, max.y);
}

bool RectTransform::ScreenPointToLocal(const Vector2& screenPoint, Vector2& local) const {
  const Matrix4x4& m = GetTransform().LocalToWorldMatrix();
  // The UI plane of the object: solve for the local (x, y) whose world point has this screen
  // x and y (the z of a screen-space canvas does not matter for where things are on screen).
  const float a = m(0, 0), b = m(0, 1), c = m(1, 0), d = m(1, 1);
  const float det = a * d - b * c;
  // The x and y part of the matrix has no inverse here, as with a zero scale; `local` is left
  // unwritten.
  if (Mathf::Abs(det) < 1e-12f) return false;
  const float x = screenPoint.x - m(0, 3);
  const float y = screenPoint.y - m(1, 3);
  local = Vector2((d * x - b * y) / det, (a * y - c * x) / det);
  return true;
}

bool RectTransform::ContainsScreenPoint(const Vector2& screenPoint) const {
  Vector2 local;
  if (!ScreenPointToLocal(screenPoint, local)) return false;
  const Rect r = GetRect();
  // Edges count as inside, so a point on the border shared by two rectangles hits both.
  return local.x >= r.xMin() && local.x <= r.xMax() && local.y >= r.yMin() && local.y <= r.yMax();
}

const Vector3& RectTransform::LocalScale() const { return GetTransform().LocalScale(); }
void RectTransform::SetLocalScale(const Vector3& scale) { GetTransform().SetLocalScale(scale); }
float RectTransform::LocalRotationZ() const { return GetTransform().LocalEulerAngles().z; }
void RectTransform::SetLocalRotationZ(float degrees) {
  Vector3 euler = GetTransform().LocalEulerAngles();
  euler.z = degrees;
  GetTransform().SetLocalEulerAngles(euler);
}

}  // namespace engine
