// AnimationClip: keyframe curves for an object and its children, as data. Each track animates one
// property (local position, local rotation, local scale, the active flag or a colour's alpha) of
// the object at a child path below the animated one. Clips are written in template files (an
// Animation's or Animator's "clips") or in files of their own (Resources::Load<AnimationClip>).
//
//   { "name": "Spin", "wrapMode": "Loop", "length": 1,
//     "tracks": [ { "path": "Propeller", "property": "Rotation", "interpolation": "Linear",
//                   "keys": [ [0, 0, 0, 0], [1, 0, 0, 360] ] } ] }
//
// A key is [time, x, y, z] (missing values are 0) or { "time": t, "value": [x, y, z] }.
// Rotations are local Euler degrees, interpolated per axis (so 0 → 360 is one whole turn);
// Active is on at a value of 0.5 or more and never blends (it steps); Alpha reads x.
//
// Contents: keys and tracks · the clip · wrapping time.
#pragma once

#include <string>
#include <vector>

#include "engine/math/Vector3.h"

namespace engine {

struct AnimationKey {
  float time = 0.0f;  // seconds from the clip's start
  Vector3 value;
};

struct AnimationTrack {
  enum class e_Property { Position, Rotation, Scale, Active, Alpha };
  // Smooth: a cubic through the keys with Catmull-Rom slopes (flat at the first and last key).
  enum class e_Interpolation { Linear, Smooth, Constant };

  std::string path;  // below the animated object; "" is the object itself
  e_Property property = e_Property::Position;
  e_Interpolation interpolation = e_Interpolation::Linear;
  std::vector<AnimationKey> keys;  // in time order

  // The value at `time` (seconds); before the first key the first value, after the last the last.
  Vector3 Evaluate(float time) const;
};

class AnimationClip {
 public:
  enum class e_WrapMode {
    Default,       // the clip's own (an Animation's override meaning "leave it")
    Once,          // plays to the end, leaves the last pose and stops
    Loop,          // starts again from the beginning
    PingPong,      // runs back and forth
    ClampForever,  // holds the last pose and keeps playing
  };

  std::string name;
  float length = 0.0f;  // seconds; 0 means up to the last key
  e_WrapMode wrapMode = e_WrapMode::Once;
  std::vector<AnimationTrack> tracks;

  // Seconds from the start to the end.
  float Length() const;
  // Puts every track's keys in time order (data files may list them in any order).
  void SortKeys();

  // Where in the clip a state `time` seconds in lies under `mode` (Default reads as Once).
  static float WrapTime(float time, float length, e_WrapMode mode);

  // Registers the clip's types and their data-file fields.
  static void RegisterType();
};

}  // namespace engine
