// Transform: position, rotation and scale of a GameObject, and its place in the hierarchy.
// Local values are stored; world values are derived and cached until something above changes.
#pragma once

#include <cstdint>
#include <string_view>
#include <vector>

#include "engine/core/Component.h"
#include "engine/math/Matrix4x4.h"
#include "engine/math/Quaternion.h"
#include "engine/math/Vector3.h"

namespace engine {

enum class Space { Self, World };

class Transform final : public Component {
 public:
  Transform();
  ~Transform() override;

  // Hierarchy.
  Transform* Parent() const { return m_parent; }
  // Keeps the world pose by default, as an editor does when you drag an object.
  void SetParent(Transform* parent, bool worldPositionStays = true);
  Transform* Root();
  int ChildCount() const { return static_cast<int>(m_children.size()); }
  Transform* GetChild(int index) const { return m_children.at(static_cast<std::size_t>(index)); }
  const std::vector<Transform*>& Children() const { return m_children; }
  int GetSiblingIndex() const;
  void SetSiblingIndex(int index);
  // For a container whose children's order means nothing (a pool's copies, effects waiting to
  // go back to it): a child leaving it takes the last child into its place, so thousands of
  // children come and go in constant time. Elsewhere a leaving child keeps the others' order.
  void SetChildOrderMatters(bool matters) { m_childOrderMatters = matters; }
  bool ChildOrderMatters() const { return m_childOrderMatters; }
  void SetAsFirstSibling() { SetSiblingIndex(0); }
  void SetAsLastSibling();
  // A direct child by name, or a path of names ("Panel_Info/text_Title"). Inactive children count.
  Transform* Find(std::string_view path) const;
  bool IsChildOf(const Transform& ancestor) const;

  // Local pose (relative to the parent).
  const Vector3& LocalPosition() const { return m_localPosition; }
  void SetLocalPosition(const Vector3& position);
  const Quaternion& LocalRotation() const { return m_localRotation; }
  void SetLocalRotation(const Quaternion& rotation);
  Vector3 LocalEulerAngles() const;
  void SetLocalEulerAngles(const Vector3& degrees);
  const Vector3& LocalScale() const { return m_localScale; }
  void SetLocalScale(const Vector3& scale);
  void SetLocalPositionAndRotation(const Vector3& position, const Quaternion& rotation);

  // World pose.
  Vector3 Position() const;
  void SetPosition(const Vector3& position);
  Quaternion Rotation() const;
  void SetRotation(const Quaternion& rotation);
  Vector3 EulerAngles() const;
  void SetEulerAngles(const Vector3& degrees);
  void SetPositionAndRotation(const Vector3& position, const Quaternion& rotation);
  // World scale as far as a scale can be read off a matrix with rotation in between.
  Vector3 LossyScale() const;

  Vector3 Forward() const;
  Vector3 Right() const;
  Vector3 Up() const;
  void SetForward(const Vector3& forward);

  void Translate(const Vector3& translation, Space relativeTo = Space::Self);
  void Rotate(const Vector3& eulerDegrees, Space relativeTo = Space::Self);
  void Rotate(const Vector3& axis, float angleDegrees, Space relativeTo = Space::Self);
  void RotateAround(const Vector3& point, const Vector3& axis, float angleDegrees);
  void LookAt(const Vector3& worldPosition, const Vector3& worldUp = Vector3::Up());
  void LookAt(const Transform& target, const Vector3& worldUp = Vector3::Up());

  Vector3 TransformPoint(const Vector3& point) const;
  Vector3 InverseTransformPoint(const Vector3& point) const;
  Vector3 TransformDirection(const Vector3& direction) const;  // rotation only
  Vector3 InverseTransformDirection(const Vector3& direction) const;
  Vector3 TransformVector(const Vector3& vector) const;  // rotation and scale
  Vector3 InverseTransformVector(const Vector3& vector) const;

  const Matrix4x4& LocalToWorldMatrix() const;
  Matrix4x4 WorldToLocalMatrix() const;

  // Counts changes to any transform's pose or parent, so a module that mirrors poses (physics)
  // can tell cheaply whether anything moved since it last looked.
  static std::uint64_t PoseVersion() { return s_poseVersion; }
  // The same count for the transforms marked by MarkHitPose only (what the UI's pointer hit
  // test looks at: raycast targets and masks) and for every re-order of siblings, which changes
  // what draws on top. The hit test keeps its answer while it stands still, however much the
  // world and the UI's pictures move.
  static std::uint64_t HitPoseVersion() { return s_hitPoseVersion; }
  void MarkHitPose(bool hit = true) { m_hitPose = hit; }
  bool IsHitPose() const { return m_hitPose; }

  // One listener told after any transform has taken a new parent (the UI re-syncs the layout
  // rectangles of the moved branch), so nothing has to walk hierarchies each frame to find out.
  using ParentChangedListener = void (*)(Transform& moved);
  static void SetParentChangedListener(ParentChangedListener listener) { s_parentChanged = listener; }

 private:
  friend class GameObject;
  friend class ObjectLifecycle;
  // `moved` false: the write set the pose it already had (an animation holding a key), which
  // the hit-pose count leaves out.
  void MarkDirty(bool moved = true);
  void UpdateWorld() const;
  void DetachFromParent();
  // Sets the sibling index of the children from `first` on.
  void RenumberChildren(std::size_t first);

  Transform* m_parent = nullptr;
  std::vector<Transform*> m_children;
  std::uint32_t m_siblingIndex = 0;  // this transform's place in m_parent->m_children
  bool m_childOrderMatters = true;
  bool m_hitPose = false;
  Vector3 m_localPosition = Vector3::Zero();
  Quaternion m_localRotation = Quaternion::Identity();
  Vector3 m_localScale = Vector3::One();

  mutable Matrix4x4 m_localToWorld = Matrix4x4::Identity();
  mutable Quaternion m_worldRotation = Quaternion::Identity();
  mutable bool m_dirty = true;

  static inline std::uint64_t s_poseVersion = 0;
  static inline std::uint64_t s_hitPoseVersion = 0;
  static inline ParentChangedListener s_parentChanged = nullptr;
};

}  // namespace engine
