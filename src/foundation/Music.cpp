/*
 * Plays, stops and fades the menu music through one shared component. The static calls reach it by
 * Instance, and the running fade, held in m_fade, is the state they share. Play and FadeOut stop a
 * running fade before doing anything else, and Toggle does so when it turns music on, because a
 * live fade would go on lowering the volume and finally stop the source.
 */
#include "foundation/Music.h"

#include "engine/audio/AudioSource.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Reflection.h"
#include "engine/core/Time.h"
#include "foundation/GameSettings.h"
#include "foundation/SingleInstance.h"

using namespace engine;

Music* Music::Instance() { return SingleInstance::FindOrCreate(s_instance, c_ObjectName, true); }

void Music::Play() {
  Music* music = Instance();
  if (!music) return;
  // Taken before StopFade, which empties the handle and would make this false every time.
  const bool wasFading = music->m_fade.IsRunning();
  music->StopFade();
  AudioSource* source = music->Source();
  if (!source) return;
  if (!GameSettings::PlayMusic) {
    // The cut-short fade would have ended in silence at volume 1: end there now.
    if (wasFading) {
      source->Stop();
      source->SetVolume(1.0f);
    }
    return;
  }
  source->SetVolume(1.0f);
  if (!source->IsPlaying()) source->Play();
}

void Music::Toggle() {
  Music* music = Instance();
  if (!music) return;
  AudioSource* source = music->Source();
  if (GameSettings::PlayMusic && source) {
    music->StopFade();
    source->SetVolume(1.0f);
    if (!source->IsPlaying()) source->Play();
  } else if (source) {
    source->Stop();
  }
}

void Music::FadeOut() {
  Music* music = Instance();
  if (!music) return;
  music->StopFade();
  music->m_fade = music->StartRoutine(music->iFadeOut());
}

bool Music::FadingOut() {
  Music* music = Instance();
  return music && music->m_fade.IsRunning();
}

void Music::StopFade() {
  if (m_fade.IsRunning()) StopRoutine(m_fade);
  m_fade = {};
}

Routine Music::iFadeOut() {
  if (!m_audioSource) co_return;
  if (m_fadeTime > 0.0f) {
    float timer = m_fadeTime;
    while (timer >= 0.0f) {
      // The source may go while the routine waits for a frame, so it is tested again on every
      // pass.
      if (!m_audioSource) co_return;
      // With m_fadeTime 3, a timer of 1.5 gives volume 0.5; the first pass gives exactly 1, and
      // the loop ends once the timer is below zero.
      m_audioSource->SetVolume(timer / m_fadeTime);
      timer -= Time::DeltaTime();
      co_await NextFrame();
    }
  } else {
    Log::Warningf("Music fade-out of {} s: stopped at once", m_fadeTime);
  }
  if (!m_audioSource) co_return;
  m_audioSource->Stop();
  m_audioSource->SetVolume(1.0f);
}

void Music::Awake() {
  if (!s_instance || !SingleInstance::IsLive(s_instance.Get())) s_instance.Reset(this);
  m_audioSource.Reset(GetGameObject().GetComponent<AudioSource>());
}

void Music::Start() {
  // A source added after creation (a new object built in code) is found here.
  if (!m_audioSource) m_audioSource.Reset(GetGameObject().GetComponent<AudioSource>());
  Play();
}

void Music::RegisterType() {
  TypeRegistry::Register<Music>("Music").Base<Component>().Field("m_fadeTime", &Music::m_fadeTime);
}
