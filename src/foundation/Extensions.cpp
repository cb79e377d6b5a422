/*
 * Helper functions for hierarchy walks, shuffle seeds, single-axis transform edits, real-time
 * waits and clip playback, and colour noise. The axis setters all go through one read-change-write
 * template, and the colour overloads narrow from object to mesh to single colour, ending in a
 * blend that takes its random numbers as arguments. The two routines measure unscaled time, so a
 * changed time scale does not alter their pace. The only state kept between calls is the counter
 * behind the shuffle seeds.
 */
#include "foundation/Extensions.h"

#include <atomic>

#include "engine/anim/Animation.h"
#include "engine/core/Log.h"
#include "engine/core/Object.h"
#include "engine/core/Time.h"
#include "engine/math/Mathf.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshFilter.h"

using namespace engine;

// --- Hierarchy --------------------------------------------------------------------------------

Transform* Extensions::FindRecursive(const Transform& parent, std::string_view name) {
  // Direct children are all tested before any subtree is entered: with children A (holding its own
  // X) and X, a search for X returns the direct child. The parent's own name is not tested.
  for (Transform* child : parent.Children()) {
    if (child->GetGameObject().Name() == name) return child;
  }
  // From here the search finishes one child's whole subtree before the next, so a deep match under
  // an early child wins over a shallower one under a later child.
  for (Transform* child : parent.Children()) {
    if (Transform* found = FindRecursive(*child, name)) return found;
  }
  return nullptr;
}

// A snapshot in child order: later changes to the hierarchy do not alter it, and its raw pointers
// keep no object alive.
std::vector<GameObject*> Extensions::GetChildren(const GameObject& object) {
  std::vector<GameObject*> children;
  children.reserve(object.ChildObjectCount());
  for (std::size_t i = 0, n = object.ChildObjectCount(); i < n; ++i) children.push_back(object.ChildObject(i));
  return children;
}

void Extensions::DestroyChildren(GameObject& object) {
  // The list first: destroying must not disturb the walk over the children.
  for (GameObject* child : GetChildren(object)) Object::Destroy(child);
}

void Extensions::DestroyChildren(Transform& transform) { DestroyChildren(transform.GetGameObject()); }

// --- Lists -------------------------------------------------------------------------------------

std::uint32_t Extensions::ShuffleSeed(std::uint32_t clockSeed) {
  // Shared by all threads, so calls within one clock tick still mix different counts. Relaxed
  // order is enough because only the number itself matters, not the order of other memory.
  static std::atomic<std::uint64_t> s_handedOut{0};
  // SplitMix64 over (clock, count): neighbouring inputs give unrelated seeds.
  std::uint64_t z = (std::uint64_t(clockSeed) << 32) ^ s_handedOut.fetch_add(1, std::memory_order_relaxed);
  z += 0x9E3779B97F4A7C15ull;
  z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
  z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
  return static_cast<std::uint32_t>(z ^ (z >> 31));
}

// --- Transform setters --------------------------------------------------------------------------

namespace {

// Replaces one axis (0 x, 1 y, 2 z) of a vector a transform reads and writes.
template <typename Get, typename Set>
void SetAxis(Transform& transform, int axis, float value, Get get, Set set) {
  // The other two axes are written back exactly as the getter reported them.
  Vector3 v = (transform.*get)();
  v[axis] = value;
  (transform.*set)(v);
}

}  // namespace

void Extensions::SetX(Transform& t, float x) { SetAxis(t, 0, x, &Transform::Position, &Transform::SetPosition); }
void Extensions::SetY(Transform& t, float y) { SetAxis(t, 1, y, &Transform::Position, &Transform::SetPosition); }
void Extensions::SetZ(Transform& t, float z) { SetAxis(t, 2, z, &Transform::Position, &Transform::SetPosition); }

void Extensions::SetLocalX(Transform& t, float x) {
  SetAxis(t, 0, x, &Transform::LocalPosition, &Transform::SetLocalPosition);
}
void Extensions::SetLocalY(Transform& t, float y) {
  SetAxis(t, 1, y, &Transform::LocalPosition, &Transform::SetLocalPosition);
}
void Extensions::SetLocalZ(Transform& t, float z) {
  SetAxis(t, 2, z, &Transform::LocalPosition, &Transform::SetLocalPosition);
}

void Extensions::SetLocalXRot(Transform& t, float degrees) {
  SetAxis(t, 0, degrees, &Transform::LocalEulerAngles, &Transform::SetLocalEulerAngles);
}
void Extensions::SetLocalYRot(Transform& t, float degrees) {
  SetAxis(t, 1, degrees, &Transform::LocalEulerAngles, &Transform::SetLocalEulerAngles);
}
void Extensions::SetLocalZRot(Transform& t, float degrees) {
  SetAxis(t, 2, degrees, &Transform::LocalEulerAngles, &Transform::SetLocalEulerAngles);
}

// --- Routines ------------------------------------------------------------------------------------

Routine Extensions::WaitForSeconds(float seconds) {
  // The loop's real time (not the wall clock), so that a stepped clock in a test is obeyed.
  const double end = Time::UnscaledTimeAsDouble() + static_cast<double>(seconds);
  while (Time::UnscaledTimeAsDouble() + Time::c_DeadlineSlack < end) co_await NextFrame();
}

Routine Extensions::Play(Animation* animation, bool /*ignoreTimeScale*/) {
  AnimationState* state = animation ? animation->DefaultState() : nullptr;
  if (!state || !animation->Play()) co_return;
  // The routine sleeps between frames, so it holds a checked reference and the clip's name, and
  // looks the state up again on each pass instead of keeping its pointer.
  const Ref<Animation> target(animation);
  const std::string clip = state->Name();
  const float length = state->Length();
  double progress = 0.0;
  double last = Time::UnscaledTimeAsDouble();
  for (;;) {
    // The animation may have gone (or rebuilt its states) since the last frame.
    if (!target) co_return;
    state = target->GetState(clip);
    if (!state) co_return;
    const double now = Time::UnscaledTimeAsDouble();
    progress += now - last;
    last = now;
    // For a 2 s clip, 0.5 s of progress gives 0.25. A clip without length goes straight to its
    // end, which avoids dividing by zero.
    state->SetNormalizedTime(length > 0.0f ? static_cast<float>(progress / length) : 1.0f);
    target->Sample();
    // Tested after sampling, so the closing pose is applied before the routine ends. A looping
    // clip restarts from zero and drops the overshoot.
    if (progress + Time::c_DeadlineSlack >= length) {
      if (state->WrapMode() != AnimationClip::e_WrapMode::Loop) co_return;
      progress = 0.0;
    }
    co_await WaitForEndOfFrame();
  }
}

// --- Noise and colours ------------------------------------------------------------------------------

float Extensions::Noise(const Vector2& position, const Vector2& offset, float scale) {
  // The offset is added after scaling, so it is in noise units: position 10, scale 0.1 and offset
  // 5 sample at 6.
  return Mathf::PerlinNoise(offset.x + position.x * scale, offset.y + position.y * scale);
}

Color Extensions::AddColorNoise(const Color& color, float amount) {
  // Separate declarations fix the order of the draws; as call arguments their order would be
  // unspecified, and a seeded run could differ between compilers.
  const float h = Random::Value(), s = Random::Value(), v = Random::Value();
  return ColorNoiseOf(color, amount, h, s, v);
}

Color Extensions::ColorNoiseOf(const Color& color, float amount, float h, float s, float v) {
  Color noise = Color::HSVToRGB(h, s, v);
  // Alpha is blended too, towards opaque: alpha 0.5 with amount 0.2 becomes 0.6.
  noise.a = 1.0f;
  return Color::Lerp(color, noise, amount);
}

void Extensions::AddColorNoise(Mesh& mesh, float amount) {
  std::vector<Color32> colors(static_cast<std::size_t>(mesh.VertexCount()));
  // Each vertex gets its own draw, blended from white, so colours the mesh already had are
  // replaced, not tinted.
  for (Color32& color : colors) color = Color32(AddColorNoise(Color::White(), amount));
  mesh.SetColors32(colors);
}

void Extensions::AddColorNoise(GameObject& object, float amount) {
  MeshFilter* filter = object.GetComponent<MeshFilter>();
  Mesh* mesh = filter ? filter->GetMesh() : nullptr;
  if (!mesh) {
    Log::Warningf("Extensions.AddColorNoise: '{}' has no mesh to colour", object.Name());
    return;
  }
  AddColorNoise(*mesh, amount);
}

Color Extensions::SetAlpha(const Color& color, float alpha) {
  Color c = color;
  c.a = alpha;
  return c;
}
