// Tween: moves, turns or scales a transform (or drives any value) to a target over a time, with
// an easing curve. A tween is a weak handle: keep it to change or kill the tween, or drop it.
//
//   Tween::ScaleTo(piece, Vector3(0.01f, 0.01f, 0.01f), 8.0f).SetEase(Ease::InOutSine);
//   Tween::MoveTo(panel, target, 0.3f).SetUpdate(true).OnComplete([this] { Close(); });
//
// Tweens advance once a frame (with the frame's Update), in scaled game time unless SetUpdate
// (true) asks for real time, which goes on while the game is paused. The start value is taken
// when the tween starts moving (after its delay). A tween ends by itself at its target (then
// OnComplete runs), when killed, or when its target's object is destroyed (no OnComplete then).
//
// Contents: starting tweens · by target · settings of one tween.
#pragma once

#include <cstdint>
#include <functional>

#include "engine/anim/Easing.h"
#include "engine/math/Quaternion.h"
#include "engine/math/Vector3.h"

namespace engine {

class Component;
class GameObject;
class Object;
class Transform;

class Tween {
 public:
  Tween() = default;

  // --- Starting tweens ----------------------------------------------------------------------
  // World position / local position (units).
  static Tween MoveTo(Transform& target, const Vector3& position, float seconds);
  static Tween MoveLocalTo(Transform& target, const Vector3& localPosition, float seconds);
  // World / local rotation, the shorter way round.
  static Tween RotateTo(Transform& target, const Quaternion& rotation, float seconds);
  static Tween RotateLocalTo(Transform& target, const Quaternion& localRotation, float seconds);
  // Local scale.
  static Tween ScaleTo(Transform& target, const Vector3& scale, float seconds);
  // Any value: `onUpdate` gets the eased value each frame. It lives as long as `owner`.
  static Tween Value(Component& owner, float from, float to, float seconds, std::function<void(float)> onUpdate);

  // --- By target ----------------------------------------------------------------------------
  // Ends every tween on `target` (a transform, or an object's transform, or a Value tween's
  // owner). With `complete` each jumps to its end first and runs its OnComplete. Returns how many.
  static int Kill(const Object& target, bool complete = false);
  static bool IsTweening(const Object& target);
  // Running tweens (not yet ended).
  static int ActiveCount();

  // --- Settings of one tween (chainable; ignored once the tween has ended) -----------------
  Tween& SetEase(Ease ease);
  Tween& SetDelay(float seconds);
  // True: real time, which goes on while the time scale is 0.
  Tween& SetUpdate(bool realTime);
  Tween& OnComplete(std::function<void()> callback);
  void Kill(bool complete = false);
  bool IsActive() const;

 private:
  explicit Tween(std::uint64_t id) : m_id(id) {}
  std::uint64_t m_id = 0;
};

}  // namespace engine
