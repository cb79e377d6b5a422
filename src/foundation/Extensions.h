// Extensions: small helpers over scene objects and values that every subsystem leans on —
// child search by name, components across all loaded scenes, transform setters, list shuffles
// and texts, a real-time wait that runs while the game is paused, noise and colour operations.
//
// Contents: hierarchy · lists · transform setters · routines · noise and colours · vectors.
#pragma once

#include <fmt/format.h>

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Random.h"
#include "engine/core/Reflection.h"
#include "engine/core/Routine.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Transform.h"
#include "engine/math/Color.h"
#include "engine/math/Vector2.h"
#include "engine/math/Vector3.h"

namespace engine {
class Animation;
class Mesh;
}  // namespace engine

class Extensions {
 public:
  // --- Hierarchy -------------------------------------------------------------------------
  // The descendant named exactly `name`: the parent's direct children in order first; only when
  // none matches, each child's subtree in turn, searched the same way (its own children first,
  // then deeper). The parent itself is not compared. nullptr when nobody has the name.
  static engine::Transform* FindRecursive(const engine::Transform& parent, std::string_view name);
  // Every T on every object of every loaded scene, inactive ones included: scenes in the
  // engine's order, roots in scene order, each root's tree in hierarchy order.
  template <typename T>
  static std::vector<T*> FindObjectsOfTypeAll();
  // The direct children, in hierarchy order.
  static std::vector<engine::GameObject*> GetChildren(const engine::GameObject& object);
  // Destroys every direct child. Destruction takes effect at the end of the frame, so until
  // then the children are still there.
  static void DestroyChildren(engine::GameObject& object);
  static void DestroyChildren(engine::Transform& transform);

  // --- Lists -----------------------------------------------------------------------------
  // In-place Fisher–Yates on a generator of its own, seeded from the clock, so a shuffle never
  // moves the shared generator the rest of the game draws from.
  template <typename T>
  static void Shuffle(std::vector<T>& list);
  // The seed of one shuffle: the clock mixed with a count of the seeds handed out, so that two
  // shuffles within one clock tick still come out different.
  static std::uint32_t ShuffleSeed(std::uint32_t clockSeed);
  // The items' texts joined by ", " (an enumeration value by its registered name); "" for none.
  template <typename T>
  static std::string ToCommaSeparatedString(const std::vector<T>& list);

  // --- Transform setters (one coordinate replaced, the other two kept) ---------------------
  static void SetX(engine::Transform& transform, float x);
  static void SetY(engine::Transform& transform, float y);
  static void SetZ(engine::Transform& transform, float z);
  static void SetLocalX(engine::Transform& transform, float x);
  static void SetLocalY(engine::Transform& transform, float y);
  static void SetLocalZ(engine::Transform& transform, float z);
  // Local Euler angles, degrees.
  static void SetLocalXRot(engine::Transform& transform, float degrees);
  static void SetLocalYRot(engine::Transform& transform, float degrees);
  static void SetLocalZRot(engine::Transform& transform, float degrees);

  // --- Routines ----------------------------------------------------------------------------
  // Waits `seconds` of real time, checked once a frame (and once at the start, so zero or less
  // ends at once). Keeps going while the time scale is 0, for screens shown during a pause.
  static engine::Routine WaitForSeconds(float seconds);
  // Plays the animation's default clip by real time, so it also runs while the game is paused:
  // once at the start and then at every frame end the clip is set to the real time elapsed and
  // sampled at once. A looping clip starts again at its end and runs until the routine's host
  // (or the animation) goes; any other clip ends with its last pose sampled. The caller picks
  // the host (StartRoutine on it). `ignoreTimeScale` has no effect: it always runs in real time.
  static engine::Routine Play(engine::Animation* animation, bool ignoreTimeScale);

  // --- Noise and colours -----------------------------------------------------------------
  // Perlin noise (about 0..1) at (offset.x + position.x × scale, offset.y + position.y × scale).
  static float Noise(const engine::Vector2& position, const engine::Vector2& offset, float scale);
  // Blends `amount` of the way from the colour to a random opaque colour (random hue,
  // saturation and value, from the engine's shared generator).
  static engine::Color AddColorNoise(const engine::Color& color, float amount);
  // The same blend towards the colour of hue, saturation and value already drawn (in that
  // order): for callers that must draw for every vertex but need the colour of only some.
  static engine::Color ColorNoiseOf(const engine::Color& color, float amount, float h, float s, float v);
  // One 8-bit vertex colour per vertex, each AddColorNoise of white by `amount` on its own.
  static void AddColorNoise(engine::Mesh& mesh, float amount);
  // The same on the object's own copy of its mesh (never the shared mesh asset).
  static void AddColorNoise(engine::GameObject& object, float amount);
  static engine::Color SetAlpha(const engine::Color& color, float alpha);

  // --- Vectors -----------------------------------------------------------------------------
  static engine::Vector2 To2D(const engine::Vector3& v) { return engine::Vector2(v.x, v.z); }
  static engine::Vector3 To3D(const engine::Vector2& v) { return engine::Vector3(v.x, 0.0f, v.y); }

 private:
  template <typename T>
  static std::string ItemText(const T& item);
};

template <typename T>
std::vector<T*> Extensions::FindObjectsOfTypeAll() {
  std::vector<T*> found;
  for (const auto& scene : engine::SceneManager::Current().Scenes()) {
    if (!scene->IsLoaded()) continue;
    for (engine::GameObject* root : scene->RootGameObjects()) root->GetComponentsInChildren<T>(found, true);
  }
  return found;
}

template <typename T>
void Extensions::Shuffle(std::vector<T>& list) {
  engine::Random::Generator generator(ShuffleSeed(engine::Random::ClockSeed()));
  std::size_t n = list.size();
  while (n > 1) {
    const auto k = static_cast<std::size_t>(generator.Range(0, static_cast<int>(n)));
    --n;
    using std::swap;
    swap(list[k], list[n]);
  }
}

template <typename T>
std::string Extensions::ToCommaSeparatedString(const std::vector<T>& list) {
  std::string text;
  for (std::size_t i = 0; i < list.size(); ++i) {
    if (i > 0) text += ", ";
    text += ItemText(list[i]);
  }
  return text;
}

template <typename T>
std::string Extensions::ItemText(const T& item) {
  if constexpr (std::is_enum_v<T>) {
    const int value = static_cast<int>(item);
    if (const engine::EnumInfo* info = engine::TypeRegistry::FindEnum<T>()) {
      if (const std::string* name = info->NameOf(value)) return *name;
    }
    return std::to_string(value);
  } else if constexpr (std::is_convertible_v<const T&, std::string_view>) {
    return std::string(std::string_view(item));
  } else {
    return fmt::format("{}", item);
  }
}
