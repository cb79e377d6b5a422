/*
 * Keeps each object's local pose and parent links, and derives world matrices and rotations lazily
 * from them. A setter writes local values and marks the branch dirty; the next world read climbs
 * to the nearest clean ancestor and recomputes downward from there. World setters first convert
 * into the parent's space and then go through the local setters, so dirtying and change counting
 * stay in one place. Hierarchy edits keep the child lists, the stored sibling indices and the
 * scene's root list in step. Version counters shared by all transforms let other modules notice
 * changes without walking the tree.
 */
#include "engine/core/Transform.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/core/HierarchyVersion.h"

namespace engine {

Transform::Transform() = default;
// Children and parent are torn down by the lifecycle before any Transform is deleted.
Transform::~Transform() = default;

// Repeated writes between reads are cheap. Moving a clean parent with 100 clean, childless
// children three times visits 101 nodes the first time and one node each time after, raising
// s_poseVersion by 103. With `moved` false the cache is still invalidated.
void Transform::MarkDirty(bool moved) {
  ++s_poseVersion;
  // Counted even when already dirty: a move the hit test has not looked at yet is still a move.
  // An inactive object is not hit wherever it is; coming back counts as a change of its own.
  if (moved && m_hitPose && GetGameObject().ActiveInHierarchy()) ++s_hitPoseVersion;
  // Invariant: a dirty transform has only dirty descendants, so we can stop early.
  if (m_dirty) return;
  m_dirty = true;
  for (Transform* child : m_children) child->MarkDirty(moved);
}

// Asking the parent for its matrix updates the parent first, so a clean transform has only clean
// ancestors. That is the other side of the invariant MarkDirty relies on to stop early.
void Transform::UpdateWorld() const {
  if (!m_dirty) return;
  const Matrix4x4 local = Matrix4x4::TRS(m_localPosition, m_localRotation, m_localScale);
  if (m_parent) {
    m_localToWorld = m_parent->LocalToWorldMatrix() * local;
    // Rotation is composed separately as quaternions, because the matrix has scale mixed into its
    // axes.
    m_worldRotation = m_parent->Rotation() * m_localRotation;
  } else {
    m_localToWorld = local;
    m_worldRotation = m_localRotation;
  }
  m_dirty = false;
}

// The reference points into the cache, so its contents change on a later update; copy the matrix
// to keep an old pose.
const Matrix4x4& Transform::LocalToWorldMatrix() const {
  UpdateWorld();
  return m_localToWorld;
}

Matrix4x4 Transform::WorldToLocalMatrix() const { return LocalToWorldMatrix().Inverse(); }

// --- hierarchy ------------------------------------------------------------------------------

void Transform::RenumberChildren(std::size_t first) {
  // Children before `first` are left alone, so their indices must already be right.
  for (std::size_t i = first; i < m_children.size(); ++i) m_children[i]->m_siblingIndex = static_cast<std::uint32_t>(i);
}

// Leaves the object in neither a child list nor the root list; the caller must attach it again.
// m_siblingIndex goes stale here and counts again only once a parent is set.
void Transform::DetachFromParent() {
  hierarchy::Changed();
  if (m_parent) {
    auto& siblings = m_parent->m_children;
    const std::size_t at = m_siblingIndex;
    if (!m_parent->m_childOrderMatters) {
      // With children A, B, C, D and B leaving, D moves into slot 1 and the list becomes A, D, C.
      // The index is written before pop_back because `at` may be the last slot itself.
      siblings[at] = siblings.back();
      siblings[at]->m_siblingIndex = static_cast<std::uint32_t>(at);
      siblings.pop_back();
    } else {
      siblings.erase(siblings.begin() + static_cast<std::ptrdiff_t>(at));
      m_parent->RenumberChildren(at);
    }
    m_parent = nullptr;
  } else if (Scene* scene = GetGameObject().GetScene()) {
    scene->RemoveRoot(&GetGameObject());
  }
}

void Transform::SetParent(Transform* parent, bool worldPositionStays) {
  // A null parent alone does not prove there is nothing to do: the object may not be in the
  // scene's root list yet, and then it goes on to be added.
  if (parent == m_parent && (parent || GetGameObject().GetScene()->RootIndex(&GetGameObject()) >= 0)) return;
  // A cycle would make every walk up the parents, such as Root or IsChildOf, run forever.
  if (parent == this || (parent && parent->IsChildOf(*this))) {
    Log::Errorf("Transform: cannot parent '{}' under itself or one of its children", GetGameObject().Name());
    return;
  }
  // The world pose must be read before detaching, since it is derived through the old parent.
  const Vector3 worldPosition = Position();
  const Quaternion worldRotation = Rotation();
  const Vector3 worldScale = LossyScale();

  DetachFromParent();
  m_parent = parent;
  GameObject& object = GetGameObject();
  if (parent) {
    m_siblingIndex = static_cast<std::uint32_t>(parent->m_children.size());
    parent->m_children.push_back(this);
    hierarchy::Changed();
    Scene* scene = parent->GetGameObject().GetScene();
    if (scene != object.GetScene()) object.SetSceneRecursive(scene);
  } else {
    object.GetScene()->AddRoot(&object);
  }
  m_dirty = false;  // MarkDirty stops at dirty nodes; make sure this one propagates.
  MarkDirty();

  if (worldPositionStays) {
    if (parent) {
      const Vector3 parentScale = parent->LossyScale();
      m_localPosition = parent->InverseTransformPoint(worldPosition);
      m_localRotation = Quaternion::Inverse(parent->Rotation()) * worldRotation;
      // Dividing undoes the parent's scale: world scale 2 under a parent scale of 4 gives local
      // 0.5. An axis the parent has flattened to 0 gets 0 instead of a division by zero.
      m_localScale = Vector3(parentScale.x != 0 ? worldScale.x / parentScale.x : 0,
                             parentScale.y != 0 ? worldScale.y / parentScale.y : 0,
                             parentScale.z != 0 ? worldScale.z / parentScale.z : 0);
    } else {
      m_localPosition = worldPosition;
      m_localRotation = worldRotation;
      m_localScale = worldScale;
    }
    MarkDirty();
  }
  object.RefreshActiveInHierarchy();
  // Called last, so the listener sees the final parent, pose and scene. The early returns above do
  // not reach it.
  if (s_parentChanged) s_parentChanged(*this);
}

Transform* Transform::Root() {
  Transform* t = this;
  while (t->m_parent) t = t->m_parent;
  return t;
}

// For a root the stored index is not used; the scene's root list holds the order.
int Transform::GetSiblingIndex() const {
  if (m_parent) return static_cast<int>(m_siblingIndex);
  Scene* scene = GetGameObject().GetScene();
  return scene ? scene->RootIndex(&GetGameObject()) : 0;
}

void Transform::SetSiblingIndex(int index) {
  ++s_hitPoseVersion;
  hierarchy::Changed();
  if (m_parent) {
    auto& siblings = m_parent->m_children;
    const std::size_t from = m_siblingIndex;
    siblings.erase(siblings.begin() + static_cast<std::ptrdiff_t>(from));
    // Clamped after the erase, so `index` counts among the remaining siblings: with four children
    // the highest slot is 3, which appends.
    index = std::clamp(index, 0, static_cast<int>(siblings.size()));
    siblings.insert(siblings.begin() + index, this);
    // Only slots from the lower of the two positions on can have shifted; a move from 3 to 1
    // leaves slot 0 untouched.
    m_parent->RenumberChildren(std::min(from, static_cast<std::size_t>(index)));
  } else if (Scene* scene = GetGameObject().GetScene()) {
    scene->RemoveRoot(&GetGameObject());
    scene->AddRoot(&GetGameObject(), index);
  }
}

// The huge index relies on SetSiblingIndex clamping it to the end for a parented transform.
void Transform::SetAsLastSibling() { SetSiblingIndex(1 << 30); }

// Each name is matched against direct children only, and the first match wins. There is no
// backtracking: if the first "A" has no "B", "A/B" gives nullptr even when a second "A" has one.
// An empty path returns this transform.
Transform* Transform::Find(std::string_view path) const {
  const Transform* current = this;
  while (!path.empty()) {
    const auto slash = path.find('/');
    const std::string_view name = path.substr(0, slash);
    path = slash == std::string_view::npos ? std::string_view{} : path.substr(slash + 1);
    // Skips empty names, so "/A//B" finds the same child as "A/B".
    if (name.empty()) continue;
    const Transform* next = nullptr;
    for (Transform* child : current->m_children) {
      if (child->GetGameObject().Name() == name) {
        next = child;
        break;
      }
    }
    if (!next) return nullptr;
    current = next;
  }
  return const_cast<Transform*>(current);
}

// Counts a transform as a child of itself.
bool Transform::IsChildOf(const Transform& ancestor) const {
  for (const Transform* t = this; t; t = t->m_parent) {
    if (t == &ancestor) return true;
  }
  return false;
}

// --- local pose -----------------------------------------------------------------------------

void Transform::SetLocalPosition(const Vector3& position) {
  const bool moved = !m_localPosition.ExactlyEquals(position);
  m_localPosition = position;
  MarkDirty(moved);
}

void Transform::SetLocalRotation(const Quaternion& rotation) {
  const Quaternion normalized = rotation.Normalized();
  // Compares the normalized value, since that is what is stored; the raw input could differ
  // although the pose stays the same.
  const bool moved = !m_localRotation.ExactlyEquals(normalized);
  m_localRotation = normalized;
  MarkDirty(moved);
}

Vector3 Transform::LocalEulerAngles() const { return m_localRotation.EulerAngles(); }
void Transform::SetLocalEulerAngles(const Vector3& degrees) { SetLocalRotation(Quaternion::Euler(degrees)); }

void Transform::SetLocalScale(const Vector3& scale) {
  const bool moved = !m_localScale.ExactlyEquals(scale);
  m_localScale = scale;
  MarkDirty(moved);
}

// Marks the branch once for both values, where two separate setters would count two changes.
void Transform::SetLocalPositionAndRotation(const Vector3& position, const Quaternion& rotation) {
  const Quaternion normalized = rotation.Normalized();
  const bool moved = !m_localPosition.ExactlyEquals(position) || !m_localRotation.ExactlyEquals(normalized);
  m_localPosition = position;
  m_localRotation = normalized;
  MarkDirty(moved);
}

// --- world pose -----------------------------------------------------------------------------

Vector3 Transform::Position() const { return LocalToWorldMatrix().GetPosition(); }

void Transform::SetPosition(const Vector3& position) {
  SetLocalPosition(m_parent ? m_parent->InverseTransformPoint(position) : position);
}

Quaternion Transform::Rotation() const {
  UpdateWorld();
  return m_worldRotation;
}

void Transform::SetRotation(const Quaternion& rotation) {
  SetLocalRotation(m_parent ? Quaternion::Inverse(m_parent->Rotation()) * rotation : rotation);
}

Vector3 Transform::EulerAngles() const { return Rotation().EulerAngles(); }
void Transform::SetEulerAngles(const Vector3& degrees) { SetRotation(Quaternion::Euler(degrees)); }

void Transform::SetPositionAndRotation(const Vector3& position, const Quaternion& rotation) {
  SetPosition(position);
  SetRotation(rotation);
}

// Multiplies local scales per axis and ignores rotations. Under a parent scaled (2, 1, 1), an
// unscaled child turned 90 degrees about z still reports (2, 1, 1), although its own y axis is the
// one stretched. It walks all ancestors on each call.
Vector3 Transform::LossyScale() const {
  Vector3 scale = m_localScale;
  for (const Transform* t = m_parent; t; t = t->m_parent) scale = Vector3::Scale(scale, t->m_localScale);
  return scale;
}

Vector3 Transform::Forward() const { return Rotation() * Vector3::Forward(); }
Vector3 Transform::Right() const { return Rotation() * Vector3::Right(); }
Vector3 Transform::Up() const { return Rotation() * Vector3::Up(); }
void Transform::SetForward(const Vector3& forward) { SetRotation(Quaternion::LookRotation(forward)); }

void Transform::Translate(const Vector3& translation, Space relativeTo) {
  // TransformDirection leaves scale out, so a Self translation of length 2 moves 2 world units
  // even under a scaled parent.
  SetPosition(Position() + (relativeTo == Space::Self ? TransformDirection(translation) : translation));
}

void Transform::Rotate(const Vector3& eulerDegrees, Space relativeTo) {
  const Quaternion delta = Quaternion::Euler(eulerDegrees);
  if (relativeTo == Space::Self) {
    // Multiplying on the right turns about the object's own axes; the World case multiplies on the
    // left to turn about world axes.
    SetLocalRotation(m_localRotation * delta);
  } else {
    SetRotation(delta * Rotation());
  }
}

void Transform::Rotate(const Vector3& axis, float angleDegrees, Space relativeTo) {
  const Quaternion delta = Quaternion::AngleAxis(angleDegrees, axis);
  if (relativeTo == Space::Self) {
    SetLocalRotation(m_localRotation * delta);
  } else {
    SetRotation(delta * Rotation());
  }
}

void Transform::RotateAround(const Vector3& point, const Vector3& axis, float angleDegrees) {
  const Quaternion delta = Quaternion::AngleAxis(angleDegrees, axis);
  // Turns the offset from the pivot, then adds the pivot back: from (3, 0, 0) around (1, 0, 0),
  // 180 degrees about y ends at (-1, 0, 0).
  SetPosition(point + delta * (Position() - point));
  SetRotation(delta * Rotation());
}

void Transform::LookAt(const Vector3& worldPosition, const Vector3& worldUp) {
  const Vector3 direction = worldPosition - Position();
  // Closer than about 1e-6 units there is no usable direction, so the current rotation is kept.
  if (direction.SqrMagnitude() < 1e-12f) return;
  SetRotation(Quaternion::LookRotation(direction, worldUp));
}

void Transform::LookAt(const Transform& target, const Vector3& worldUp) { LookAt(target.Position(), worldUp); }

// --- conversions ----------------------------------------------------------------------------

Vector3 Transform::TransformPoint(const Vector3& point) const { return LocalToWorldMatrix().MultiplyPoint3x4(point); }
// The inverse is computed anew on each call; for many points, fetch WorldToLocalMatrix once and
// reuse it.
Vector3 Transform::InverseTransformPoint(const Vector3& point) const {
  return WorldToLocalMatrix().MultiplyPoint3x4(point);
}
Vector3 Transform::TransformDirection(const Vector3& direction) const { return Rotation() * direction; }
Vector3 Transform::InverseTransformDirection(const Vector3& direction) const {
  return Quaternion::Inverse(Rotation()) * direction;
}
Vector3 Transform::TransformVector(const Vector3& vector) const { return LocalToWorldMatrix().MultiplyVector(vector); }
Vector3 Transform::InverseTransformVector(const Vector3& vector) const {
  return WorldToLocalMatrix().MultiplyVector(vector);
}

}  // namespace engine
