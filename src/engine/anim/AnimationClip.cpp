/*
 * Loads keyframe clips from JSON and works out their values at a given time. RegisterType names
 * the fields and enum values for the loader, and the codec adds the short array form for keys.
 * SortKeys must run before a clip is sampled, because Evaluate searches the keys in time order and
 * Length reads each track's last key. Evaluate does not wrap: callers first bring a running time
 * into the clip with WrapTime.
 */
#include "engine/anim/AnimationClip.h"

#include <algorithm>

#include "engine/core/Reflection.h"
#include "engine/math/Mathf.h"

namespace engine {

// Keys read compactly as [time, x, y, z] as well as field by field. Only this file registers
// AnimationKey fields, so this is the one codec for it.
template <>
struct FieldCodec<AnimationKey> {
  static bool Read(const JsonValue& json, AnimationKey& out, FieldContext& context) {
    if (!json.IsArray()) return codec::ReadStruct(json, typeid(AnimationKey), &out, context);
    if (json.Size() < 2 || json.Size() > 4) return context.Fail("a key is [time, x] up to [time, x, y, z]");
    // Components left out stay 0, so [0.5, 2] is time 0.5 with value (2, 0, 0).
    float values[4] = {0, 0, 0, 0};
    for (std::size_t i = 0; i < json.Size(); ++i) {
      const JsonValue& item = json[i];
      // A boolean may stand for a value but not for the time: [1, true] reads as time 1 with x 1,
      // which suits on/off tracks.
      if (item.IsBool() && i > 0) {
        values[i] = item.AsBool() ? 1.0f : 0.0f;
      } else if (item.IsNumber()) {
        values[i] = item.AsFloat();
      } else {
        return context.Fail("a key holds numbers, got " + std::string(item.TypeName()));
      }
    }
    // The key is written only after every item has passed, so a failed array leaves it unchanged.
    out.time = values[0];
    out.value = Vector3(values[1], values[2], values[3]);
    return true;
  }
};

Vector3 AnimationTrack::Evaluate(float time) const {
  if (keys.empty()) return Vector3::Zero();
  // Outside the keys the first or last value holds. These returns also ensure that the search
  // below finds a key with another one before it.
  if (time <= keys.front().time) return keys.front().value;
  if (time >= keys.back().time) return keys.back().value;
  // The segment [i, i + 1] holding `time`.
  const auto next =
      std::upper_bound(keys.begin(), keys.end(), time, [](float t, const AnimationKey& key) { return t < key.time; });
  // upper_bound gives the first key after the time, so the segment starts one before it. With keys
  // at 0, 1 and 3, time 1.5 gives i = 1 and u = 0.25.
  const std::size_t i = static_cast<std::size_t>(next - keys.begin()) - 1;
  const AnimationKey& a = keys[i];
  const AnimationKey& b = keys[i + 1];
  const float span = b.time - a.time;
  // An Active track is on or off, so it holds the earlier key whatever its interpolation says.
  if (property == e_Property::Active || interpolation == e_Interpolation::Constant || span <= 0.0f) return a.value;
  const float u = (time - a.time) / span;
  if (interpolation == e_Interpolation::Linear) return Vector3::LerpUnclamped(a.value, b.value, u);
  // Cubic Hermite with Catmull-Rom slopes (units per second), flat at the ends.
  auto slope = [this](std::size_t k) {
    if (k == 0 || k + 1 >= keys.size()) return Vector3::Zero();
    const float dt = keys[k + 1].time - keys[k - 1].time;
    // The slope runs from the key before to the key after: with values 0, 2 and 6 at times 0, 1
    // and 3, the middle key's slope is 6 / 3 = 2 per second.
    return dt > 0.0f ? (keys[k + 1].value - keys[k - 1].value) / dt : Vector3::Zero();
  };
  const float u2 = u * u, u3 = u2 * u;
  const float h00 = 2 * u3 - 3 * u2 + 1, h10 = u3 - 2 * u2 + u, h01 = -2 * u3 + 3 * u2, h11 = u3 - u2;
  // Slopes are per second while u runs from 0 to 1 over the segment, so each is scaled by the
  // span.
  return a.value * h00 + slope(i) * (h10 * span) + b.value * h01 + slope(i + 1) * (h11 * span);
}

float AnimationClip::Length() const {
  // A length set in the clip wins over the keys, and may cut them short or hold the last pose
  // longer.
  if (length > 0.0f) return length;
  float last = 0.0f;
  for (const AnimationTrack& track : tracks) {
    if (!track.keys.empty()) last = std::max(last, track.keys.back().time);
  }
  return last;
}

void AnimationClip::SortKeys() {
  for (AnimationTrack& track : tracks) {
    // A stable sort keeps keys of equal time in their written order. Inside a track such a pair
    // makes a jump, and Evaluate takes the later one from that time on.
    std::stable_sort(track.keys.begin(), track.keys.end(),
                     [](const AnimationKey& x, const AnimationKey& y) { return x.time < y.time; });
  }
}

// For a 2 second clip at time 2.5, Loop gives 0.5, PingPong gives 1.5 on the way back, and the
// other modes stay at 2.
float AnimationClip::WrapTime(float time, float length, e_WrapMode mode) {
  if (length <= 0.0f) return 0.0f;
  switch (mode) {
    case e_WrapMode::Loop:
      return Mathf::Repeat(time, length);
    case e_WrapMode::PingPong:
      return Mathf::PingPong(time, length);
    case e_WrapMode::Default:
    case e_WrapMode::Once:
    case e_WrapMode::ClampForever:
      return std::clamp(time, 0.0f, length);
  }
  return time;
}

void AnimationClip::RegisterType() {
  using Property = AnimationTrack::e_Property;
  using Interpolation = AnimationTrack::e_Interpolation;
  TypeRegistry::RegisterEnum<Property>("AnimationTrack.e_Property", {{"Position", static_cast<int>(Property::Position)},
                                                                     {"Rotation", static_cast<int>(Property::Rotation)},
                                                                     {"Scale", static_cast<int>(Property::Scale)},
                                                                     {"Active", static_cast<int>(Property::Active)},
                                                                     {"Alpha", static_cast<int>(Property::Alpha)}});
  TypeRegistry::RegisterEnum<Interpolation>("AnimationTrack.e_Interpolation",
                                            {{"Linear", static_cast<int>(Interpolation::Linear)},
                                             {"Smooth", static_cast<int>(Interpolation::Smooth)},
                                             {"Constant", static_cast<int>(Interpolation::Constant)}});
  TypeRegistry::RegisterEnum<e_WrapMode>("AnimationClip.e_WrapMode",
                                         {{"Default", static_cast<int>(e_WrapMode::Default)},
                                          {"Once", static_cast<int>(e_WrapMode::Once)},
                                          {"Loop", static_cast<int>(e_WrapMode::Loop)},
                                          {"PingPong", static_cast<int>(e_WrapMode::PingPong)},
                                          {"ClampForever", static_cast<int>(e_WrapMode::ClampForever)}});
  // These fields serve the long form of a key, which the codec passes on when the JSON is not an
  // array.
  TypeRegistry::Register<AnimationKey>("AnimationKey")
      .Field("time", &AnimationKey::time)
      .Field("value", &AnimationKey::value);
  TypeRegistry::Register<AnimationTrack>("AnimationTrack")
      .Field("path", &AnimationTrack::path)
      .Field("property", &AnimationTrack::property)
      .Field("interpolation", &AnimationTrack::interpolation)
      .Field("keys", &AnimationTrack::keys);
  TypeRegistry::Register<AnimationClip>("AnimationClip")
      .Field("name", &AnimationClip::name)
      .Field("length", &AnimationClip::length)
      .Field("wrapMode", &AnimationClip::wrapMode)
      .Field("tracks", &AnimationClip::tracks);
}

}  // namespace engine
