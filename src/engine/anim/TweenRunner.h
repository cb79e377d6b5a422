// TweenRunner: the hidden component that advances every tween once a frame. It lives on an
// object of its own ("~Tweens") in the scene that survives scene loads, made with the first tween.
// Engine-internal: game code uses Tween.
#pragma once

#include <cstdint>
#include <functional>
#include <vector>

#include "engine/anim/Easing.h"
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/math/Quaternion.h"
#include "engine/math/Vector3.h"

namespace engine {

class TweenRunner final : public Component {
 public:
  enum class e_Kind : std::uint8_t { Position, LocalPosition, Rotation, LocalRotation, Scale, Value };

  struct Entry {
    std::uint64_t id = 0;
    e_Kind kind = e_Kind::Position;
    Ref<Object> target;              // the transform, or a Value tween's owner
    Transform* transform = nullptr;  // valid while `target` is
    Vector3 from, to;                // positions and scales; Value tweens use x
    Quaternion fromRotation, toRotation;
    std::function<void(float)> onUpdate;
    std::function<void()> onComplete;
    float seconds = 0.0f;
    float elapsed = 0.0f;
    float delay = 0.0f;
    Ease ease = Ease::Linear;
    bool realTime = false;
    bool started = false;
    bool alive = true;
  };

  // The runner, made (with its object) when there is none yet.
  static TweenRunner& Instance();
  // The runner if one exists.
  static TweenRunner* Existing();

  std::uint64_t Add(Entry entry);
  Entry* Find(std::uint64_t id);
  int Kill(const Object& target, bool complete);
  void Kill(std::uint64_t id, bool complete);
  bool IsTweening(const Object& target) const;
  int ActiveCount() const;

  void Update() override;
  void OnDestroy() override;

 private:
  void StartEntry(Entry& entry);
  static void Apply(Entry& entry, float eased);
  void Finish(Entry& entry);
  void Merge();

  std::vector<Entry> m_entries;
  std::vector<Entry> m_added;  // started while the list is being advanced; joins it afterwards
  bool m_updating = false;
  static inline TweenRunner* s_instance = nullptr;
  static inline std::uint64_t s_nextId = 1;  // never reused, so an old handle never finds a new tween
};

}  // namespace engine
