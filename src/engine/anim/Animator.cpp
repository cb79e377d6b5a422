/*
 * Runs a state machine that plays one clip per state and cross-fades between two states. Build
 * gathers inline clips and clip files into one library, and Enter picks a state's clip from it by
 * name. Update takes at most one transition, advances the current state and the one fading out,
 * then samples both into a shared pose that is applied once. Running states are indices into
 * m_states, so that list must keep its order while one is active.
 */
#include "engine/anim/Animator.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Reflection.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"

namespace engine {

Animator::Animator() = default;
Animator::~Animator() = default;

void Animator::Build() {
  // Enter calls this as well as Awake, so Play works before Awake has run. Clips added after the
  // first call don't reach the library.
  if (m_built) return;
  m_built = true;
  for (AnimationClip& clip : m_clips) {
    // The library copy is const, so the sorting has to come first.
    clip.SortKeys();
    m_library.push_back(std::make_shared<const AnimationClip>(clip));
  }
  for (const ResourceRef<AnimationClip>& file : m_clipFiles) {
    if (file.Shared()) m_library.push_back(file.Shared());
  }
  for (const AnimatorState& state : m_states) {
    // A missing clip only warns: the state can still be entered, but SampleRunning then has
    // nothing to add.
    const bool found =
        std::any_of(m_library.begin(), m_library.end(), [&](const auto& c) { return c->name == state.clip; });
    if (!found)
      Log::Warningf("Animator on '{}': state '{}' names no clip '{}'", GetGameObject().Name(), state.name, state.clip);
  }
}

int Animator::FindState(std::string_view name) const {
  for (std::size_t i = 0; i < m_states.size(); ++i) {
    if (m_states[i].name == name) return static_cast<int>(i);
  }
  return -1;
}

AnimatorParameter* Animator::FindParameter(std::string_view name) {
  for (AnimatorParameter& parameter : m_parameters) {
    if (parameter.name == name) return &parameter;
  }
  return nullptr;
}

const AnimatorParameter* Animator::FindParameter(std::string_view name) const {
  return const_cast<Animator*>(this)->FindParameter(name);
}

void Animator::SetBool(std::string_view name, bool value) {
  if (AnimatorParameter* parameter = FindParameter(name)) {
    parameter->value = value;
    return;
  }
  // Remembering the name keeps a call made every frame from filling the log.
  if (std::find(m_warned.begin(), m_warned.end(), name) == m_warned.end()) {
    m_warned.emplace_back(name);
    Log::Warningf("Animator on '{}' has no parameter '{}'", GetGameObject().Name(), name);
  }
}

bool Animator::GetBool(std::string_view name) const {
  const AnimatorParameter* parameter = FindParameter(name);
  // An unknown name reads false without a warning, so a transition that names no existing
  // parameter and has value false counts as fulfilled.
  return parameter && parameter->value;
}

const std::string& Animator::CurrentState() const {
  // The function returns a reference, so the empty answer needs storage that outlives the call.
  static const std::string none;
  return m_current.index >= 0 ? m_states[static_cast<std::size_t>(m_current.index)].name : none;
}

float Animator::NormalizedTime() const {
  if (!m_current.clip) return 0.0f;
  const float length = m_current.clip->Length();
  // The time isn't wrapped: a looping clip halfway through its third pass reads 2.5.
  return length > 0.0f ? m_current.time / length : 0.0f;
}

void Animator::Enter(int state, float fadeSeconds) {
  Build();
  if (fadeSeconds > 0.0f && m_current.index >= 0) {
    // Moving the whole Running keeps its time and bindings, so the old state plays on while it
    // fades. If a fade was already under way, the state fading out until now is dropped at once.
    m_previous = std::move(m_current);
    m_fadeElapsed = 0.0f;
    m_fadeSeconds = fadeSeconds;
  } else {
    m_previous = Running{};
  }
  m_current = Running{};
  m_current.index = state;
  const std::string& clip = m_states[static_cast<std::size_t>(state)].clip;
  for (const auto& candidate : m_library) {
    // There is no break, so the last clip of that name wins: a clip file beats an inline clip,
    // because Build adds the files later.
    if (candidate->name == clip) m_current.clip = candidate;
  }
}

void Animator::Play(std::string_view state) {
  const int index = FindState(state);
  if (index < 0) {
    Log::Warningf("Animator on '{}' has no state '{}'", GetGameObject().Name(), state);
    return;
  }
  Enter(index, 0.0f);
}

void Animator::Awake() { Build(); }

void Animator::OnEnable() {
  // Enabling the component again keeps the state and time it had; the default is entered only
  // while no state is current.
  if (m_current.index >= 0 || m_states.empty()) return;
  const int index = m_defaultState.empty() ? 0 : FindState(m_defaultState);
  if (index < 0) {
    Log::Warningf("Animator on '{}' has no state '{}'", GetGameObject().Name(), m_defaultState);
    return;
  }
  Enter(index, 0.0f);
}

void Animator::SampleRunning(Running& running, float weight) {
  if (!running.clip || weight <= 0.0f) return;
  AnimationPose::Bind(*running.clip, GetTransform(), running.bindings);
  AnimationClip::e_WrapMode mode = running.clip->wrapMode;
  if (mode == AnimationClip::e_WrapMode::Once || mode == AnimationClip::e_WrapMode::Default) {
    mode = AnimationClip::e_WrapMode::ClampForever;  // a state holds its clip's last pose
  }
  m_pose.Add(*running.clip, running.bindings, AnimationClip::WrapTime(running.time, running.clip->Length(), mode),
             weight);
}

void Animator::Update() {
  if (m_current.index < 0) return;
  // The first transition out of the current state whose condition holds.
  const std::string& current = m_states[static_cast<std::size_t>(m_current.index)].name;
  // List order is priority, and the loop stops at the first transition taken, so a chain from A
  // through B to C needs at least two updates.
  for (const AnimatorTransition& transition : m_transitions) {
    if (!transition.from.empty() && transition.from != current) continue;
    // Skipping transitions into the current state keeps one with an empty "from" from restarting
    // its own target on each update.
    if (transition.to == current || GetBool(transition.parameter) != transition.value) continue;
    const int next = FindState(transition.to);
    if (next < 0) continue;
    Enter(next, transition.duration);
    break;
  }

  const float dt = m_realTime ? Time::UnscaledDeltaTime() : Time::DeltaTime();
  // The index is read afresh because Enter may just have changed it; a newly entered state already
  // advances by this frame's step.
  m_current.time += dt * m_states[static_cast<std::size_t>(m_current.index)].speed;
  float weight = 1.0f;
  if (m_previous.index >= 0) {
    m_previous.time += dt * m_states[static_cast<std::size_t>(m_previous.index)].speed;
    m_fadeElapsed += dt;
    // No division by zero: Enter keeps a previous state only for a fade longer than 0. With 0.1 s
    // of a 0.25 s fade gone, the new state weighs 0.4 and the old one 0.6. State speeds don't
    // affect the fade.
    weight = std::min(m_fadeElapsed / m_fadeSeconds, 1.0f);
  }
  m_pose.Begin();
  if (m_previous.index >= 0) SampleRunning(m_previous, 1.0f - weight);
  SampleRunning(m_current, weight);
  m_pose.Apply();
  // Released after sampling; at full weight the old state's share was 0, so it had already stopped
  // contributing.
  if (m_previous.index >= 0 && weight >= 1.0f) m_previous = Running{};
}

// The quoted names are the keys data files use, so renaming one breaks the files that contain it.
void Animator::RegisterType() {
  TypeRegistry::Register<AnimatorParameter>("AnimatorParameter")
      .Field("name", &AnimatorParameter::name)
      .Field("value", &AnimatorParameter::value);
  TypeRegistry::Register<AnimatorState>("AnimatorState")
      .Field("name", &AnimatorState::name)
      .Field("clip", &AnimatorState::clip)
      .Field("speed", &AnimatorState::speed);
  TypeRegistry::Register<AnimatorTransition>("AnimatorTransition")
      .Field("from", &AnimatorTransition::from)
      .Field("to", &AnimatorTransition::to)
      .Field("parameter", &AnimatorTransition::parameter)
      .Field("value", &AnimatorTransition::value)
      .Field("duration", &AnimatorTransition::duration);
  TypeRegistry::Register<Animator>("Animator")
      .Base<Component>()
      .Field("parameters", &Animator::m_parameters)
      .Field("states", &Animator::m_states)
      .Field("transitions", &Animator::m_transitions)
      .Field("defaultState", &Animator::m_defaultState)
      .Field("clips", &Animator::m_clips)
      .Field("clipFiles", &Animator::m_clipFiles)
      .Field("realTime", &Animator::m_realTime);
}

}  // namespace engine
