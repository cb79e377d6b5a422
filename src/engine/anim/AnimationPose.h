// AnimationPose: blends what the clips of one Animation or Animator give this frame (each at its
// own time and weight) and writes the result to the objects. Where the weights add up to less
// than 1, the object's current value makes up the rest, so a clip fading in starts from the
// pose the object has. Engine-internal: used by Animation and Animator.
#pragma once

#include <vector>

#include "engine/anim/AnimationClip.h"
#include "engine/core/Ref.h"
#include "engine/math/Quaternion.h"
#include "engine/math/Vector3.h"

namespace engine {

class Component;
class IAlphaTarget;
class Transform;

class AnimationPose {
 public:
  // Where one track of a clip lands, found once below the animated object.
  struct Binding {
    Ref<Transform> transform;
    Ref<Component> alphaComponent;  // the component behind `alpha`, for its lifetime
    IAlphaTarget* alpha = nullptr;
  };

  // Finds the targets of `clip`'s tracks below `root` (once; again if a target was destroyed).
  // A path that names nothing is logged once and its track skipped.
  static void Bind(const AnimationClip& clip, Transform& root, std::vector<Binding>& bindings);

  void Begin();
  // Adds `clip` at `time` (seconds, already wrapped) with `weight` (0..1).
  void Add(const AnimationClip& clip, const std::vector<Binding>& bindings, float time, float weight);
  void Apply();

 private:
  struct Slot {
    Transform* transform = nullptr;
    IAlphaTarget* alpha = nullptr;
    AnimationTrack::e_Property property = AnimationTrack::e_Property::Position;
    Vector3 sum;
    Quaternion rotation{0, 0, 0, 0};  // weighted sum, kept in one hemisphere
    float weight = 0.0f;
    float strongest = -1.0f;  // steps (Active) take the value of the heaviest clip
    Vector3 strongestValue;
  };
  Slot& SlotFor(Transform* transform, IAlphaTarget* alpha, AnimationTrack::e_Property property);

  std::vector<Slot> m_slots;
};

}  // namespace engine
