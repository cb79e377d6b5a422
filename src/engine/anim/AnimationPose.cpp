/*
 * Mixes weighted clip samples into one slot per pair of transform and property, then writes each
 * slot to its object. A frame runs Begin, then Add for each clip with the bindings that Bind
 * prepared for it, then Apply. Slots hold raw pointers, so no target may be destroyed between Add
 * and Apply. Sums stay unnormalized until Apply, which knows the total weight.
 */
#include "engine/anim/AnimationPose.h"

#include "engine/anim/IAlphaTarget.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"

namespace engine {

void AnimationPose::Bind(const AnimationClip& clip, Transform& root, std::vector<Binding>& bindings) {
  // A size mismatch marks a list not yet bound to this clip. Warnings belong to that pass alone,
  // so a later rebind stays quiet about paths that still lead nowhere.
  const bool first = bindings.size() != clip.tracks.size();
  if (!first) {
    // Rebind only when a target went away (say, a child was replaced).
    bool stale = false;
    for (std::size_t i = 0; i < bindings.size() && !stale; ++i) {
      // Cell() tells a binding that once had a target from one whose path was not found; without
      // it an unresolved track would force a rebind on each call.
      stale = bindings[i].transform.Cell() && !bindings[i].transform;
    }
    if (!stale) return;
  }
  bindings.assign(clip.tracks.size(), Binding{});
  for (std::size_t i = 0; i < clip.tracks.size(); ++i) {
    const AnimationTrack& track = clip.tracks[i];
    Transform* target = track.path.empty() || track.path == "." ? &root : root.Find(track.path);
    if (!target) {
      if (first) {
        Log::Warningf("Animation clip '{}' on '{}': no object at '{}'", clip.name, root.GetGameObject().Name(),
                      track.path);
      }
      continue;
    }
    bindings[i].transform.Reset(target);
    if (track.property != AnimationTrack::e_Property::Alpha) continue;
    for (const auto& component : target->GetGameObject().Components()) {
      // The first component that offers an alpha wins. The Ref stored beside the raw pointer is
      // what lets Add see that the component has gone.
      if (auto* alpha = dynamic_cast<IAlphaTarget*>(component.get())) {
        bindings[i].alpha = alpha;
        bindings[i].alphaComponent.Reset(component.get());
        break;
      }
    }
    if (!bindings[i].alpha && first) {
      Log::Warningf("Animation clip '{}': '{}' has no component with an alpha to animate", clip.name,
                    target->GetGameObject().Name());
    }
  }
}

void AnimationPose::Begin() { m_slots.clear(); }

// The reference holds only until the next new slot, since growing the vector may move its
// elements; Add is done with it before it takes the next track.
AnimationPose::Slot& AnimationPose::SlotFor(Transform* transform, IAlphaTarget* alpha,
                                            AnimationTrack::e_Property property) {
  for (Slot& slot : m_slots) {
    if (slot.transform == transform && slot.property == property) return slot;
  }
  Slot& slot = m_slots.emplace_back();
  slot.transform = transform;
  slot.alpha = alpha;
  slot.property = property;
  return slot;
}

void AnimationPose::Add(const AnimationClip& clip, const std::vector<Binding>& bindings, float time, float weight) {
  // Tracks and bindings are matched by index, so the list must come from Bind with this same clip.
  if (weight <= 0.0f || bindings.size() != clip.tracks.size()) return;
  using Property = AnimationTrack::e_Property;
  for (std::size_t i = 0; i < clip.tracks.size(); ++i) {
    const AnimationTrack& track = clip.tracks[i];
    Transform* transform = bindings[i].transform.Get();
    if (!transform || track.keys.empty()) continue;
    IAlphaTarget* alpha = bindings[i].alphaComponent ? bindings[i].alpha : nullptr;
    if (track.property == Property::Alpha && !alpha) continue;
    const Vector3 value = track.Evaluate(time);
    Slot& slot = SlotFor(transform, alpha, track.property);
    if (track.property == Property::Rotation) {
      Quaternion q = Quaternion::Euler(value);
      // q and -q are the same rotation. Flipping q to the side of the sum keeps two similar
      // rotations of opposite sign from cancelling out.
      if (slot.weight > 0.0f && Quaternion::Dot(q, slot.rotation) < 0.0f) q = Quaternion(-q.x, -q.y, -q.z, -q.w);
      slot.rotation = Quaternion(slot.rotation.x + q.x * weight, slot.rotation.y + q.y * weight,
                                 slot.rotation.z + q.z * weight, slot.rotation.w + q.w * weight);
    } else {
      slot.sum += value * weight;
    }
    // The comparison is strict, so between equal weights the clip added first keeps the step
    // value.
    if (weight > slot.strongest) {
      slot.strongest = weight;
      slot.strongestValue = value;
    }
    slot.weight += weight;
  }
}

void AnimationPose::Apply() {
  using Property = AnimationTrack::e_Property;
  // Blends the accumulated value with the current one for the weight that is missing.
  auto blend = [](const Slot& slot, const Vector3& current) {
    // Two clips at 0.25 each leave 0.5 for the current value; two at 1 each give sum / 2, their
    // average.
    return slot.weight >= 1.0f ? slot.sum / slot.weight : slot.sum + current * (1.0f - slot.weight);
  };
  for (const Slot& slot : m_slots) {
    Transform& t = *slot.transform;
    switch (slot.property) {
      case Property::Position:
        t.SetLocalPosition(blend(slot, t.LocalPosition()));
        break;
      case Property::Scale:
        t.SetLocalScale(blend(slot, t.LocalScale()));
        break;
      case Property::Rotation: {
        Quaternion sum = slot.rotation;
        if (slot.weight < 1.0f) {
          Quaternion current = t.LocalRotation();
          if (Quaternion::Dot(current, sum) < 0.0f)
            current = Quaternion(-current.x, -current.y, -current.z, -current.w);
          const float rest = 1.0f - slot.weight;
          sum = Quaternion(sum.x + current.x * rest, sum.y + current.y * rest, sum.z + current.z * rest,
                           sum.w + current.w * rest);
        }
        // A weighted sum of unit quaternions is generally shorter than 1, so it needs normalizing
        // before it is a rotation again.
        t.SetLocalRotation(sum.Normalized());
        break;
      }
      case Property::Active:
        t.GetGameObject().SetActive(slot.strongestValue.x >= 0.5f);
        break;
      case Property::Alpha:
        // Add makes no Alpha slot without a target, so the pointer is set here.
        slot.alpha->SetAlpha(blend(slot, Vector3(slot.alpha->GetAlpha(), 0, 0)).x);
        break;
    }
  }
}

}  // namespace engine
