// Animation: plays keyframe clips on its object and the children below it, one at a time or
// cross-fading from one to the next. Each clip has a state (time, speed, weight, wrap mode).
//
//   animation->Play();                 // the default clip
//   animation->CrossFade("Open", 0.2f);
//   // Driven by hand, say in real time while the game is paused:
//   animation->Play();
//   animation->SetNormalizedTime(progress);
//   animation->Sample();               // the pose now, without advancing anything
//
// States advance in Update by the scaled frame time (real time with "realTime"), so a time
// scale of 0 holds them; SetNormalizedTime and Sample work at any time.
//
// Contents: AnimationState · Animation: playing · states and clips · driving by hand · hooks.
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

class AnimationState {
 public:
  const std::string& Name() const { return m_clip->name; }
  const AnimationClip& Clip() const { return *m_clip; }
  float Length() const { return m_clip->Length(); }  // seconds

  // Seconds since the state started (not wrapped: a looping state's time keeps growing).
  float Time() const { return m_time; }
  void SetTime(float seconds) { m_time = seconds; }
  // Time / Length: 0 at the start, 1 at the end of the first pass.
  float NormalizedTime() const;
  void SetNormalizedTime(float t);
  float Speed() const { return m_speed; }
  void SetSpeed(float speed) { m_speed = speed; }
  float Weight() const { return m_weight; }
  void SetWeight(float weight);
  bool Enabled() const { return m_enabled; }
  void SetEnabled(bool enabled) { m_enabled = enabled; }
  AnimationClip::e_WrapMode WrapMode() const { return m_wrapMode; }
  void SetWrapMode(AnimationClip::e_WrapMode mode);

 private:
  friend class Animation;
  std::shared_ptr<const AnimationClip> m_clip;
  float m_time = 0.0f;
  float m_speed = 1.0f;
  float m_weight = 0.0f;
  float m_targetWeight = 0.0f;
  float m_fadeRate = 0.0f;  // weight per second towards m_targetWeight; 0: no fade
  bool m_enabled = false;
  AnimationClip::e_WrapMode m_wrapMode = AnimationClip::e_WrapMode::Once;
  std::vector<AnimationPose::Binding> m_bindings;
};

class Animation final : public Component {
 public:
  Animation();
  ~Animation() override;

  // --- Playing ------------------------------------------------------------------------------
  // Plays the default clip (the one named "defaultClip", else the first) / the named one at
  // full weight, stopping the others. A clip that is already playing goes on from where it is.
  // False (logged) when there is no such clip.
  bool Play();
  bool Play(std::string_view clip);
  // Fades the named clip in and every other playing one out over `seconds`.
  void CrossFade(std::string_view clip, float seconds = 0.3f);
  // Stops every state (or the named one) and rewinds it; the pose stays where it is.
  void Stop();
  void Stop(std::string_view clip);
  bool IsPlaying() const;
  bool IsPlaying(std::string_view clip) const;

  // --- States and clips -----------------------------------------------------------------------
  AnimationState* GetState(std::string_view clip);
  AnimationState* DefaultState();
  const AnimationClip* GetClip(std::string_view clip) const;
  const AnimationClip* DefaultClip() const;
  // Adds a clip made in code (replacing one of the same name).
  void AddClip(AnimationClip clip);
  // Length of the default clip, seconds.
  float Length() const;
  // Overrides every clip's wrap mode (Default: each keeps its own).
  void SetWrapMode(AnimationClip::e_WrapMode mode);
  bool PlayAutomatically() const { return m_playAutomatically; }
  void SetPlayAutomatically(bool play) { m_playAutomatically = play; }
  // True: states advance by real time, also while the game is paused.
  bool UsesRealTime() const { return m_realTime; }
  void SetRealTime(bool realTime) { m_realTime = realTime; }

  // --- Driving by hand ------------------------------------------------------------------------
  // Sets the normalised time of every playing state, or of the default one when none plays.
  void SetNormalizedTime(float t);
  // Writes the pose of the playing states at their current times now (of the default state when
  // none plays), without advancing or stopping anything.
  void Sample();

  // --- Hooks ----------------------------------------------------------------------------------
  void Awake() override;
  void OnEnable() override;
  void Update() override;

  static void RegisterType();

 private:
  void BuildStates();
  // For event bindings and SendMessage ("Play", "Play" with a clip name, "Stop").
  void PlayDefault() { Play(); }
  void PlayNamed(const std::string& clip) { Play(clip); }
  AnimationState* FindState(std::string_view clip) const;
  void SampleStates(bool fallBackToDefault);

  std::vector<AnimationClip> m_clips;  // written in the template
  std::vector<ResourceRef<AnimationClip>> m_clipFiles;
  std::string m_defaultClip;
  bool m_playAutomatically = true;
  bool m_realTime = false;
  AnimationClip::e_WrapMode m_wrapMode = AnimationClip::e_WrapMode::Default;

  std::vector<std::unique_ptr<AnimationState>> m_states;
  bool m_built = false;
  AnimationPose m_pose;
};

}  // namespace engine
