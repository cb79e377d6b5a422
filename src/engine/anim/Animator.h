// Animator: a small state machine over keyframe clips, driven by named bool parameters. Each
// state plays a clip; a transition leaves a state (or any state) for another when a parameter
// takes a value, cross-fading over its duration.
//
//   { "type": "Animator", "defaultState": "Closed",
//     "parameters": [ { "name": "Open" } ],
//     "states": [ { "name": "Closed", "clip": "Closed" }, { "name": "Open", "clip": "Opening" } ],
//     "transitions": [ { "from": "Closed", "to": "Open", "parameter": "Open", "value": true, "duration": 0.25 },
//                      { "from": "Open", "to": "Closed", "parameter": "Open", "value": false } ],
//     "clips": [ ...AnimationClip... ] }
//
// Clips that play once hold their last pose in their state; looping and ping-pong clips go on.
// Like Animation, it advances by the scaled frame time unless "realTime" is set.
//
// Contents: data · parameters · states · hooks.
#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/anim/AnimationClip.h"
#include "engine/anim/AnimationPose.h"
#include "engine/core/Component.h"
#include "engine/core/Resources.h"

namespace engine {

struct AnimatorParameter {
  std::string name;
  bool value = false;  // the starting value
};

struct AnimatorState {
  std::string name;
  std::string clip;  // the clip's name
  float speed = 1.0f;
};

struct AnimatorTransition {
  std::string from;  // a state's name; "" for any state
  std::string to;
  std::string parameter;
  bool value = true;       // taken when the parameter has this value
  float duration = 0.25f;  // seconds of cross-fade
};

class Animator final : public Component {
 public:
  Animator();
  ~Animator() override;

  // --- Parameters -----------------------------------------------------------------------------
  // An unknown name is logged once and ignored (reads false).
  void SetBool(std::string_view name, bool value);
  bool GetBool(std::string_view name) const;

  // --- States ---------------------------------------------------------------------------------
  // Jumps to a state at once (no fade), from its start.
  void Play(std::string_view state);
  const std::string& CurrentState() const;
  bool IsInTransition() const { return m_previous.index >= 0; }
  // The current state's time over its clip's length.
  float NormalizedTime() const;
  bool UsesRealTime() const { return m_realTime; }
  void SetRealTime(bool realTime) { m_realTime = realTime; }

  // --- Hooks ----------------------------------------------------------------------------------
  void Awake() override;
  void OnEnable() override;
  void Update() override;

  static void RegisterType();

 private:
  struct Running {
    int index = -1;  // into m_states
    float time = 0.0f;
    std::shared_ptr<const AnimationClip> clip;
    std::vector<AnimationPose::Binding> bindings;
  };

  void Build();
  int FindState(std::string_view name) const;
  AnimatorParameter* FindParameter(std::string_view name);
  const AnimatorParameter* FindParameter(std::string_view name) const;
  void Enter(int state, float fadeSeconds);
  void SampleRunning(Running& running, float weight);

  std::vector<AnimatorParameter> m_parameters;
  std::vector<AnimatorState> m_states;
  std::vector<AnimatorTransition> m_transitions;
  std::string m_defaultState;
  std::vector<AnimationClip> m_clips;
  std::vector<ResourceRef<AnimationClip>> m_clipFiles;
  bool m_realTime = false;

  std::vector<std::shared_ptr<const AnimationClip>> m_library;
  bool m_built = false;
  Running m_current;
  Running m_previous;  // fading out; index -1 when not in a transition
  float m_fadeElapsed = 0.0f;
  float m_fadeSeconds = 0.0f;
  mutable std::vector<std::string> m_warned;
  AnimationPose m_pose;
};

}  // namespace engine
