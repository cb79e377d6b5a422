/*
 * Turns clips from the template, from files and from code into one AnimationState each, and blends
 * the enabled states into a single pose. The states are built once, on first need, so methods that
 * look up or start a clip build them first. Play, CrossFade and Stop change only the states'
 * flags, times, weights and fades. Update then moves the fades and times on, writes the pose
 * through SampleStates, and last switches off clips that have run out. Sample takes the same path
 * to the pose but leaves the states' times alone.
 */
#include "engine/anim/Animation.h"

#include <algorithm>
#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Reflection.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/math/Mathf.h"

namespace engine {

// --- AnimationState ---------------------------------------------------------------------------

float AnimationState::NormalizedTime() const {
  const float length = Length();
  // A clip without length has no fraction, so 0 stands in for a division by zero.
  return length > 0.0f ? m_time / length : 0.0f;
}

// Values above 1 are kept as later passes: 1.5 on a 2 second clip sets the time to 3, which
// sampling wraps.
void AnimationState::SetNormalizedTime(float t) { m_time = t * Length(); }

void AnimationState::SetWeight(float weight) {
  m_weight = std::max(weight, 0.0f);
  // Target and rate are reset along with the weight, so a running cross-fade no longer moves it.
  m_targetWeight = m_weight;
  m_fadeRate = 0.0f;
}

// Default resolves to the clip's own mode, and to Once if that is Default too, so a state never
// keeps Default. The state needs its clip before this is called.
void AnimationState::SetWrapMode(AnimationClip::e_WrapMode mode) {
  m_wrapMode = mode == AnimationClip::e_WrapMode::Default ? m_clip->wrapMode : mode;
  if (m_wrapMode == AnimationClip::e_WrapMode::Default) m_wrapMode = AnimationClip::e_WrapMode::Once;
}

// --- Animation --------------------------------------------------------------------------------

Animation::Animation() = default;
Animation::~Animation() = default;

void Animation::BuildStates() {
  if (m_built) return;
  // States are built only once; entries put into m_clips or m_clipFiles afterwards are not picked
  // up, and AddClip is the way to add one.
  m_built = true;
  std::vector<std::shared_ptr<const AnimationClip>> clips;
  for (AnimationClip& clip : m_clips) {
    clip.SortKeys();
    // The state gets its own sorted copy, so later changes to m_clips do not reach it. Template
    // clips come before files, which decides the first clip and which of two equal names is found.
    clips.push_back(std::make_shared<const AnimationClip>(clip));
  }
  for (const ResourceRef<AnimationClip>& file : m_clipFiles) {
    if (file.Shared()) clips.push_back(file.Shared());
  }
  for (auto& clip : clips) {
    auto state = std::make_unique<AnimationState>();
    state->m_clip = std::move(clip);
    state->SetWrapMode(m_wrapMode);
    m_states.push_back(std::move(state));
  }
}

void Animation::AddClip(AnimationClip clip) {
  // Existing clips must have their states first, or one with the same name would not be found and
  // replaced.
  BuildStates();
  clip.SortKeys();
  const std::string name = clip.name;
  auto shared = std::make_shared<const AnimationClip>(std::move(clip));
  for (auto& state : m_states) {
    if (state->Name() == name) {
      state->m_clip = std::move(shared);
      // The old bindings belong to the replaced clip's tracks. The state itself stays, with its
      // time, weight and enabled flag, so a playing clip goes on with the new keys.
      state->m_bindings.clear();
      state->SetWrapMode(m_wrapMode);
      return;
    }
  }
  auto state = std::make_unique<AnimationState>();
  state->m_clip = std::move(shared);
  state->SetWrapMode(m_wrapMode);
  m_states.push_back(std::move(state));
}

AnimationState* Animation::FindState(std::string_view clip) const {
  // The first match wins. Nothing is built here, so before the states exist every name is unknown.
  for (const auto& state : m_states) {
    if (state->Name() == clip) return state.get();
  }
  return nullptr;
}

AnimationState* Animation::GetState(std::string_view clip) {
  BuildStates();
  return FindState(clip);
}

AnimationState* Animation::DefaultState() {
  BuildStates();
  // A default name that matches no clip gives null; it does not fall back to the first clip.
  if (!m_defaultClip.empty()) return FindState(m_defaultClip);
  return m_states.empty() ? nullptr : m_states.front().get();
}

const AnimationClip* Animation::GetClip(std::string_view clip) const {
  // Building on first need is hidden behind const. The returned pointer is borrowed from the
  // state, and replacing the clip through AddClip may free it.
  const_cast<Animation*>(this)->BuildStates();
  const AnimationState* state = FindState(clip);
  return state ? &state->Clip() : nullptr;
}

const AnimationClip* Animation::DefaultClip() const {
  const AnimationState* state = const_cast<Animation*>(this)->DefaultState();
  return state ? &state->Clip() : nullptr;
}

float Animation::Length() const {
  const AnimationClip* clip = DefaultClip();
  return clip ? clip->Length() : 0.0f;
}

void Animation::SetWrapMode(AnimationClip::e_WrapMode mode) {
  BuildStates();
  // The mode is kept so that clips added later get it too.
  m_wrapMode = mode;
  for (auto& state : m_states) state->SetWrapMode(mode);
}

bool Animation::Play() {
  AnimationState* state = DefaultState();
  if (!state) {
    Log::Warningf("Animation on '{}' has no clip to play", GetGameObject().Name());
    return false;
  }
  return Play(state->Name());
}

bool Animation::Play(std::string_view clip) {
  AnimationState* target = GetState(clip);
  if (!target) {
    Log::Warningf("Animation on '{}' has no clip '{}'", GetGameObject().Name(), clip);
    return false;
  }
  for (auto& state : m_states) {
    if (state.get() == target) continue;
    state->m_enabled = false;
    state->m_time = 0.0f;
    state->SetWeight(0.0f);
  }
  // Only a clip that was not playing rewinds. The weight is set either way, which also ends a fade
  // that was taking this clip out.
  if (!target->m_enabled) target->m_time = 0.0f;
  target->m_enabled = true;
  target->SetWeight(1.0f);
  return true;
}

void Animation::CrossFade(std::string_view clip, float seconds) {
  // No fade time means an immediate switch, and this keeps the rate below from dividing by zero.
  if (seconds <= 0.0f) {
    Play(clip);
    return;
  }
  AnimationState* target = GetState(clip);
  if (!target) {
    Log::Warningf("Animation on '{}' has no clip '{}'", GetGameObject().Name(), clip);
    return;
  }
  // The rate covers a full weight in the given time, so partial weights finish sooner: at 0.2
  // seconds the rate is 5, and a state at weight 0.4 is gone after 0.08.
  const float rate = 1.0f / seconds;
  for (auto& state : m_states) {
    if (state.get() == target || !state->m_enabled) continue;
    state->m_targetWeight = 0.0f;
    state->m_fadeRate = rate;
  }
  // A target that is already playing keeps its time and current weight, so reversing a fade
  // halfway does not jump.
  if (!target->m_enabled) {
    target->m_enabled = true;
    target->m_time = 0.0f;
    target->m_weight = 0.0f;
  }
  target->m_targetWeight = 1.0f;
  target->m_fadeRate = rate;
}

void Animation::Stop() {
  for (auto& state : m_states) {
    // Weight and fade stay as they were; Play and CrossFade set them anew when the state starts
    // again.
    state->m_enabled = false;
    state->m_time = 0.0f;
  }
}

void Animation::Stop(std::string_view clip) {
  if (AnimationState* state = GetState(clip)) {
    state->m_enabled = false;
    state->m_time = 0.0f;
  }
}

bool Animation::IsPlaying() const {
  // A state that is fading out still counts as playing until its weight reaches 0.
  return std::any_of(m_states.begin(), m_states.end(), [](const auto& s) { return s->m_enabled; });
}

bool Animation::IsPlaying(std::string_view clip) const {
  const AnimationState* state = FindState(clip);
  return state && state->m_enabled;
}

void Animation::SetNormalizedTime(float t) {
  BuildStates();
  bool any = false;
  for (auto& state : m_states) {
    if (!state->m_enabled) continue;
    state->SetNormalizedTime(t);
    any = true;
  }
  if (!any) {
    if (AnimationState* state = DefaultState()) state->SetNormalizedTime(t);
  }
}

void Animation::Sample() {
  BuildStates();
  SampleStates(true);
}

void Animation::SampleStates(bool fallBackToDefault) {
  m_pose.Begin();
  Transform& root = GetTransform();
  bool any = false;
  for (auto& state : m_states) {
    if (!state->m_enabled || state->m_weight <= 0.0f) continue;
    any = true;
    AnimationPose::Bind(*state->m_clip, root, state->m_bindings);
    // Only the sampled time is wrapped; m_time keeps growing.
    const float time = AnimationClip::WrapTime(state->m_time, state->Length(), state->m_wrapMode);
    m_pose.Add(*state->m_clip, state->m_bindings, time, state->m_weight);
  }
  if (!any && fallBackToDefault) {
    if (AnimationState* state = DefaultState()) {
      AnimationPose::Bind(*state->m_clip, root, state->m_bindings);
      const float time = AnimationClip::WrapTime(state->m_time, state->Length(), state->m_wrapMode);
      // The default state is not playing here and its own weight may be 0, so it is added at full
      // weight.
      m_pose.Add(*state->m_clip, state->m_bindings, time, 1.0f);
    }
  }
  m_pose.Apply();
}

void Animation::Awake() { BuildStates(); }

void Animation::OnEnable() {
  // Checking first avoids the warning Play logs for an object without clips.
  if (m_playAutomatically && DefaultState()) Play();
}

void Animation::Update() {
  // With nothing playing no pose is written, so transforms set by other code stay as they are.
  if (!IsPlaying()) return;
  const float dt = m_realTime ? Time::UnscaledDeltaTime() : Time::DeltaTime();
  for (auto& state : m_states) {
    if (!state->m_enabled) continue;
    if (state->m_fadeRate > 0.0f) {
      state->m_weight = Mathf::MoveTowards(state->m_weight, state->m_targetWeight, state->m_fadeRate * dt);
      // The exact comparison depends on MoveTowards returning the target itself once it is within
      // one step.
      if (state->m_weight == state->m_targetWeight) {
        state->m_fadeRate = 0.0f;
        if (state->m_targetWeight <= 0.0f) {
          state->m_enabled = false;  // faded out
          state->m_time = 0.0f;
          continue;
        }
      }
    }
    state->m_time += dt * state->m_speed;
  }
  // No fallback here: when the last state has just faded out, the object must not jump to the
  // default clip's pose.
  SampleStates(false);
  // A clip played once stops at its end, having left its last pose.
  for (auto& state : m_states) {
    // This comes after sampling so that the last pose, with the time clamped to the clip's end, is
    // written before the state is switched off. ClampForever states stay enabled and hold that
    // pose.
    if (!state->m_enabled || state->m_wrapMode != AnimationClip::e_WrapMode::Once) continue;
    const float length = state->Length();
    // Played backwards, a clip ends at 0. Play starts it there, so its time has to be moved
    // forward before the next Update or it stops at once.
    if ((state->m_speed >= 0.0f && state->m_time >= length) || (state->m_speed < 0.0f && state->m_time <= 0.0f)) {
      state->m_enabled = false;
      state->m_time = 0.0f;
    }
  }
}

void Animation::RegisterType() {
  // The strings are the names that templates and messages use, so they must stay the same when a
  // member is renamed. The cast picks the Stop without arguments from the two overloads.
  TypeRegistry::Register<Animation>("Animation")
      .Base<Component>()
      .Field("clips", &Animation::m_clips)
      .Field("clipFiles", &Animation::m_clipFiles)
      .Field("defaultClip", &Animation::m_defaultClip)
      .Field("playAutomatically", &Animation::m_playAutomatically)
      .Field("realTime", &Animation::m_realTime)
      .Field("wrapMode", &Animation::m_wrapMode)
      .Method("Play", &Animation::PlayDefault)
      .Method("Play", &Animation::PlayNamed)
      .Method("Stop", static_cast<void (Animation::*)()>(&Animation::Stop));
}

}  // namespace engine
