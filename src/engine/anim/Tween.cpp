/*
 * Turns each request into a runner entry and hands back only its id, so a handle owns nothing and
 * can be copied or dropped freely. Starting a tween goes through Instance, which makes the runner
 * when needed. Queries, settings and kills go through Existing, so they never create one and do
 * nothing, or report nothing, without it. Each setting looks its entry up again by id, as entries
 * move between and within the runner's lists.
 */
#include "engine/anim/Tween.h"

#include "engine/anim/TweenRunner.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"

namespace engine {
namespace {

std::uint64_t Make(TweenRunner::e_Kind kind, Transform& target, float seconds, const Vector3& to,
                   const Quaternion& toRotation) {
  TweenRunner::Entry entry;
  entry.kind = kind;
  // The weak reference tells the runner when the transform is gone; the raw pointer beside it may
  // be used only while that reference holds.
  entry.target.Reset(&target);
  entry.transform = &target;
  entry.to = to;
  entry.toRotation = toRotation.Normalized();
  entry.seconds = seconds;
  return TweenRunner::Instance().Add(std::move(entry));
}

// A GameObject's tweens are its transform's.
const Object& TargetOf(const Object& target) {
  // Entries store the transform as their target, so comparing against the GameObject itself would
  // match none of the tweens that move it. A Value tween is found only through its owner
  // component.
  if (const auto* object = dynamic_cast<const GameObject*>(&target)) return object->GetTransform();
  return target;
}

}  // namespace

Tween Tween::MoveTo(Transform& target, const Vector3& position, float seconds) {
  return Tween(Make(TweenRunner::e_Kind::Position, target, seconds, position, Quaternion::Identity()));
}

Tween Tween::MoveLocalTo(Transform& target, const Vector3& localPosition, float seconds) {
  return Tween(Make(TweenRunner::e_Kind::LocalPosition, target, seconds, localPosition, Quaternion::Identity()));
}

Tween Tween::RotateTo(Transform& target, const Quaternion& rotation, float seconds) {
  return Tween(Make(TweenRunner::e_Kind::Rotation, target, seconds, Vector3::Zero(), rotation));
}

Tween Tween::RotateLocalTo(Transform& target, const Quaternion& localRotation, float seconds) {
  return Tween(Make(TweenRunner::e_Kind::LocalRotation, target, seconds, Vector3::Zero(), localRotation));
}

Tween Tween::ScaleTo(Transform& target, const Vector3& scale, float seconds) {
  return Tween(Make(TweenRunner::e_Kind::Scale, target, seconds, scale, Quaternion::Identity()));
}

// No transform is set, and the start value is given here instead of being read when the tween
// begins. Both ends travel in the x of a vector.
Tween Tween::Value(Component& owner, float from, float to, float seconds, std::function<void(float)> onUpdate) {
  TweenRunner::Entry entry;
  entry.kind = TweenRunner::e_Kind::Value;
  entry.target.Reset(&owner);
  entry.from = Vector3(from, 0, 0);
  entry.to = Vector3(to, 0, 0);
  entry.onUpdate = std::move(onUpdate);
  entry.seconds = seconds;
  return Tween(TweenRunner::Instance().Add(std::move(entry)));
}

int Tween::Kill(const Object& target, bool complete) {
  TweenRunner* runner = TweenRunner::Existing();
  return runner ? runner->Kill(TargetOf(target), complete) : 0;
}

bool Tween::IsTweening(const Object& target) {
  TweenRunner* runner = TweenRunner::Existing();
  return runner && runner->IsTweening(TargetOf(target));
}

int Tween::ActiveCount() {
  TweenRunner* runner = TweenRunner::Existing();
  return runner ? runner->ActiveCount() : 0;
}

// A change halfway through takes effect at the next advance, at the progress already reached, so
// the value can jump to the new curve.
Tween& Tween::SetEase(Ease ease) {
  if (TweenRunner* runner = TweenRunner::Existing()) {
    if (auto* entry = runner->Find(m_id)) entry->ease = ease;
  }
  return *this;
}

// Replaces what is left of the delay. On a tween already moving it holds the tween where it is,
// and the start value is not taken again.
Tween& Tween::SetDelay(float seconds) {
  if (TweenRunner* runner = TweenRunner::Existing()) {
    if (auto* entry = runner->Find(m_id)) entry->delay = seconds;
  }
  return *this;
}

Tween& Tween::SetUpdate(bool realTime) {
  if (TweenRunner* runner = TweenRunner::Existing()) {
    if (auto* entry = runner->Find(m_id)) entry->realTime = realTime;
  }
  return *this;
}

// Replaces any callback set before.
Tween& Tween::OnComplete(std::function<void()> callback) {
  if (TweenRunner* runner = TweenRunner::Existing()) {
    if (auto* entry = runner->Find(m_id)) entry->onComplete = std::move(callback);
  }
  return *this;
}

void Tween::Kill(bool complete) {
  if (TweenRunner* runner = TweenRunner::Existing()) runner->Kill(m_id, complete);
}

bool Tween::IsActive() const {
  TweenRunner* runner = TweenRunner::Existing();
  return runner && runner->Find(m_id) != nullptr;
}

}  // namespace engine
