/*
 * Keeps the enabled listeners in a list shared by the whole program, whose last entry is the one
 * that hears, next to the master volume.
 */
#include "engine/audio/AudioListener.h"

#include <algorithm>
#include <vector>

#include "engine/core/Reflection.h"

namespace engine {
namespace {

std::vector<AudioListener*> s_enabled;  // in the order they were enabled
float s_volume = 1.0f;

}  // namespace

AudioListener* AudioListener::Current() { return s_enabled.empty() ? nullptr : s_enabled.back(); }
float AudioListener::Volume() { return s_volume; }
void AudioListener::SetVolume(float volume) { s_volume = std::clamp(volume, 0.0f, 1.0f); }

AudioListener::~AudioListener() { std::erase(s_enabled, this); }

void AudioListener::OnEnable() {
  // Removed first so a listener is listed once and moves to the end. When it is disabled, the one
  // enabled before it hears again.
  std::erase(s_enabled, this);
  s_enabled.push_back(this);
}

void AudioListener::OnDisable() { std::erase(s_enabled, this); }

void AudioListener::RegisterType() { TypeRegistry::Register<AudioListener>("AudioListener").Base<Component>(); }

void AudioListener::Reset() {
  s_enabled.clear();
  s_volume = 1.0f;
}

}  // namespace engine
