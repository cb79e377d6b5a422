/*
 * Turns a clip or group name into a sound: a lookup picks a template source, Spawn copies its
 * settings onto a pooled object, and the caller adjusts that copy and plays it. Templates are
 * built once, by the first lookup or by Start, and nothing can be spawned before that. Copies in
 * use are listed in m_spawned until Update finds them finished and returns them to the pool.
 * Update also steps the master-volume fade, while fades of single sources run as routines.
 */
#include "foundation/SoundManager.h"

#include <algorithm>
#include <cmath>
#include <string_view>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioListener.h"
#include "engine/audio/AudioReflection.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/PoolManager.h"
#include "engine/core/Random.h"
#include "engine/core/Reflection.h"
#include "engine/core/SpawnPool.h"
#include "engine/core/Template.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "foundation/GameSettings.h"
#include "foundation/SingleInstance.h"

using namespace engine;

namespace {

// Copies the template's sound and its 3D settings onto a pooled copy.
void CopySettings(const AudioSource& from, AudioSource& to) {
  // A reused copy still carries what its last user set, such as pitch, range or flat playback, so
  // those values are written afresh here. Looping and play-on-awake are forced off instead of
  // copied.
  to.SetClip(from.Clip());
  to.SetVolume(from.Volume());
  to.SetPitch(from.Pitch());
  to.SetLoop(false);
  to.SetMute(from.Mute());
  to.SetPlayOnAwake(false);
  to.SetSpatialBlend(from.SpatialBlend());
  to.SetMinDistance(from.MinDistance());
  to.SetMaxDistance(from.MaxDistance());
  to.SetRolloffMode(from.RolloffMode());
  to.SetSpread(from.Spread());
  to.SetBypassEffects(from.BypassEffects());
}

std::string TemplateName(const std::string& clipName) { return SoundManager::c_TemplatePrefix + clipName; }

// Whether `objectName` is "Sound: " + `clipName`, without building the name (played per shot).
bool IsTemplateOf(const std::string& objectName, const std::string& clipName) {
  // The length test comes first, so a longer name cannot match by its beginning. For "click" it
  // wants 7 + 5 = 12 characters, and "Sound: click2" with 13 fails before any text is compared.
  const std::string_view prefix = SoundManager::c_TemplatePrefix;
  return objectName.size() == prefix.size() + clipName.size() && objectName.compare(0, prefix.size(), prefix) == 0 &&
         objectName.compare(prefix.size(), clipName.size(), clipName) == 0;
}

}  // namespace

// --- Instance -----------------------------------------------------------------------------------

SoundManager* SoundManager::Instance() { return SingleInstance::FindOrCreate(s_instance, c_ObjectName, true); }

SpawnPool* SoundManager::Pool() {
  SoundManager* manager = Instance();
  if (!manager || !manager->m_templatesBuilt) return nullptr;
  // The pool lives in a scene; when that scene has gone, a new one is made.
  if (!manager->m_pool && PoolManager::HasCurrent()) manager->m_pool.Reset(PoolManager::Current().Create(c_PoolName));
  return manager->m_pool.Get();
}

// --- Playing ------------------------------------------------------------------------------------

AudioSource* SoundManager::GetAudioSource(const std::string& clipName) {
  SoundManager* manager = Instance();
  if (!manager) return nullptr;
  // A sound may be asked for before Start has run. Building here also sets the flag that Pool()
  // tests, so the Spawn that follows can get a pool.
  if (!manager->m_templatesBuilt) manager->BuildTemplates();
  if (!manager->m_audioSources.empty()) {
    for (const Ref<AudioSource>& tmpl : manager->m_audioSources[0]) {
      if (AudioSource* source = tmpl.Get(); source && IsTemplateOf(source->GetGameObject().Name(), clipName)) {
        return source;
      }
    }
  }
  for (std::size_t g = 0; g < manager->m_audioGroups.size(); ++g) {
    if (manager->m_audioGroups[g].name != clipName) continue;
    // Element 0 belongs to the single clips, so group 2 is found in element 3. This needs
    // m_audioGroups to keep the size it had when the templates were built.
    const auto& members = manager->m_audioSources[g + 1];
    if (members.empty()) {
      Log::Warningf("Sound group '{}' has no clips; nothing plays", clipName);
      return nullptr;
    }
    // The index must stay below the size, so this relies on Range leaving out its upper bound:
    // three members give 0, 1 or 2.
    return members[static_cast<std::size_t>(Random::Range(0, static_cast<int>(members.size())))].Get();
  }
  Log::Error("ERROR: No audio clip named " + clipName + " found.\n");
  return nullptr;
}

AudioSource* SoundManager::PlayClip(const std::string& clipName, bool looping, float volume, float pitch) {
  AudioSource* tmpl = GetAudioSource(clipName);
  if (!tmpl) return nullptr;
  AudioSource* copy = Instance()->Spawn(*tmpl, nullptr, nullptr);
  if (!copy) return nullptr;
  // These come after Spawn because Spawn has just written the template's own values, including the
  // full 3D blend from MakeTemplate, which the 0 below turns into flat sound.
  copy->SetVolume(volume);
  copy->SetPitch(pitch);
  copy->SetLoop(looping);
  copy->SetSpatialBlend(0.0f);
  copy->Play();
  return copy;
}

void SoundManager::PlayClipAtPosition(const Vector3& position, const std::string& clipName, int range) {
  AudioSource* tmpl = GetAudioSource(clipName);
  if (!tmpl) return;
  AudioSource* copy = Instance()->Spawn(*tmpl, &position, nullptr);
  if (!copy) return;
  copy->SetMaxDistance(static_cast<float>(range));
  copy->Play();
}

AudioSource* SoundManager::PlayClipOn(GameObject& parent, const std::string& clipName, int range,
                                      bool allowDuplicates) {
  // Goes by the names of direct children only, and works because Spawn gives each copy its
  // template's name. A child whose sound has ended still counts while it remains under the parent.
  if (!allowDuplicates) {
    Transform& transform = parent.GetTransform();
    for (int i = 0; i < transform.ChildCount(); ++i) {
      if (IsTemplateOf(transform.GetChild(i)->GetGameObject().Name(), clipName)) return nullptr;
    }
  }
  AudioSource* tmpl = GetAudioSource(clipName);
  if (!tmpl) return nullptr;
  AudioSource* copy = Instance()->Spawn(*tmpl, nullptr, &parent.GetTransform());
  if (!copy) return nullptr;
  copy->SetMaxDistance(static_cast<float>(range));
  copy->Play();
  return copy;
}

void SoundManager::StopClip(AudioSource* source) {
  // Only stops the sound; the next Update sees a copy that is neither playing nor paused and
  // returns it.
  if (source) source->Stop();
}

AudioSource* SoundManager::Spawn(const AudioSource& tmpl, const Vector3* position, Transform* parent) {
  SpawnPool* pool = Pool();
  if (!pool || !m_copyTemplate) return nullptr;
  // Always at a world pose: the pool then reuses any idle copy, wherever it was last played.
  const Vector3 at = position ? *position : parent ? parent->Position() : Vector3();
  GameObject* object = pool->Spawn(m_copyTemplate, at, Quaternion::Identity());
  if (!object) return nullptr;
  object->SetName(tmpl.GetGameObject().Name());
  // The copy already stands at the parent's position, so attaching it only makes it follow from
  // here on.
  if (parent) object->GetTransform().SetParent(parent, true);
  AudioSource* source = object->GetComponent<AudioSource>();
  // Pooled objects start out empty; the source added on first use stays on the object for later
  // spawns.
  if (!source) source = object->AddComponent<AudioSource>();
  CopySettings(tmpl, *source);
  // From here Update watches the copy, so the caller must start it before the next Update or it
  // goes back to the pool unheard.
  m_spawned.emplace_back(source);
  return source;
}

// --- Fades --------------------------------------------------------------------------------------

void SoundManager::FadeInSound(AudioSource* source, float fadeTime, float maxVolume) {
  if (!source) return;
  if (SoundManager* manager = Instance())
    manager->StartRoutine(manager->iFadeIn(Ref<AudioSource>(source), fadeTime, maxVolume));
}

void SoundManager::FadeOutSound(AudioSource* source, float fadeTime) {
  if (!source) return;
  if (SoundManager* manager = Instance()) manager->StartRoutine(manager->iFadeOut(Ref<AudioSource>(source), fadeTime));
}

Routine SoundManager::iFadeIn(Ref<AudioSource> source, float fadeTime, float maxVolume) {
  if (!source) co_return;
  source->SetVolume(0.0f);
  source->Play();
  // Written as a negated test so that NaN is caught too. The loop below is then skipped and the
  // last line sets the full volume.
  if (!(fadeTime > 0.0f)) {
    Log::Warningf("Sound fade-in of {} s on '{}': set to full at once", fadeTime, source->GetGameObject().Name());
  }
  float time = 0.0f;
  while (time < fadeTime) {
    time += Time::DeltaTime();
    // The source can be destroyed while the routine waits for a frame, so the handle is tested
    // again before each use.
    if (!source) co_return;
    // With a fade of 2 s to 0.8, the volume at 0.5 s is 0.8 * 0.25 = 0.2. The cap keeps a long
    // last frame from overshooting.
    source->SetVolume(maxVolume * std::min(time / fadeTime, 1.0f));
    co_await NextFrame();
  }
  if (source) source->SetVolume(maxVolume);
}

Routine SoundManager::iFadeOut(Ref<AudioSource> source, float fadeTime) {
  if (!source) co_return;
  if (!(fadeTime > 0.0f)) {
    // Nothing to blend over: silent at once rather than dividing by zero.
    Log::Warningf("Sound fade-out of {} s on '{}': silenced at once", fadeTime, source->GetGameObject().Name());
    source->SetVolume(0.0f);
    co_return;
  }
  const float startVolume = source->Volume();
  float timer = fadeTime;
  while (timer >= 0.0f) {
    if (!source) co_return;
    // The volume is set before the timer drops, so the factor is never negative. From 0.6 over 2
    // s, a timer of 0.5 gives 0.15; the line after the loop then sets exact silence.
    source->SetVolume(startVolume * (timer / fadeTime));
    timer -= Time::DeltaTime();
    co_await NextFrame();
  }
  if (source) source->SetVolume(0.0f);
}

// --- Pause --------------------------------------------------------------------------------------

void SoundManager::PauseAllSounds() {
  SoundManager* manager = Instance();
  if (!manager) return;
  std::vector<AudioSource*> all;
  GameObject::FindObjectsOfType<AudioSource>(all, false);
  manager->m_allSources.assign(all.begin(), all.end());
  manager->m_pausedSources.clear();
  for (AudioSource* source : all) {
    // Sources that are silent now are left off the list, so resuming does not start them.
    if (!source->IsPlaying()) continue;
    source->Pause();
    manager->m_pausedSources.emplace_back(source);
  }
}

void SoundManager::UnpauseAllSounds() {
  SoundManager* manager = Instance();
  if (!manager) return;
  for (const Ref<AudioSource>& ref : manager->m_pausedSources) {
    // A source destroyed or switched off during the pause is skipped.
    if (AudioSource* source = ref.Get(); source && source->IsActiveAndEnabled()) source->Play();
  }
  // With the list emptied, a second resume without a new pause starts nothing.
  manager->m_pausedSources.clear();
}

// --- Master-volume fade -------------------------------------------------------------------------

void SoundManager::FadeAllSounds(float duration, float targetVolume) {
  if (SoundManager* manager = Instance()) manager->ArmMasterFade(AudioListener::Volume(), targetVolume, duration);
}

void SoundManager::FadeInAllSounds(float duration) {
  GameSettings* settings = GameSettings::Instance();
  const float target = settings ? settings->m_volume : 1.0f;
  // Silences the listener at once instead of waiting for the first fade step in Update.
  AudioListener::SetVolume(0.0f);
  if (SoundManager* manager = Instance()) manager->ArmMasterFade(0.0f, target, duration);
}

void SoundManager::ArmMasterFade(float from, float to, float duration) {
  // This stays the starting volume for the whole fade, as Update blends from it. There is one set
  // of fade fields, so a new fade replaces one still running.
  m_currentVolume = from;
  m_targetVolume = to;
  m_fadeTime = 0.0f;
  m_fadeDuration = duration;
  if (!(duration > 0.0f)) {
    Log::Warningf("Master volume fade of {} s: set to {} at once", duration, to);
    // A zero duration makes the test in Update false, so it neither fades nor divides by zero.
    m_fadeDuration = 0.0f;
    m_currentVolume = to;
    AudioListener::SetVolume(to);
  }
}

// --- Component ----------------------------------------------------------------------------------

void SoundManager::Awake() {
  // A live earlier manager keeps its place; this copy is not destroyed, only left out of the
  // cache.
  if (!s_instance || !SingleInstance::IsLive(s_instance.Get())) s_instance.Reset(this);
  m_pausedSources.clear();
  m_spawned.reserve(64);  // a heavy burst of fire; grows once if ever needed
  m_copyTemplate = Template::FromText("SoundManager/Copy", "(sound copy)", R"({ "root": { "name": "Sound" } })");
}

void SoundManager::Start() {
  if (!m_templatesBuilt) BuildTemplates();
}

void SoundManager::BuildTemplates() {
  m_templatesBuilt = true;
  // Without a pool manager at this point, Pool() makes the pool on a later call.
  if (PoolManager::HasCurrent()) m_pool.Reset(PoolManager::Current().Create(c_PoolName));
  // All lists are made up front, so a group without usable clips still has its own empty one:
  // three groups give four lists.
  m_audioSources.assign(m_audioGroups.size() + 1, {});
  for (const auto& clip : m_audioClips) {
    if (clip) m_audioSources[0].emplace_back(MakeTemplate(clip));
  }
  for (std::size_t g = 0; g < m_audioGroups.size(); ++g) {
    for (const auto& clip : m_audioGroups[g].audioClips) {
      if (clip) m_audioSources[g + 1].emplace_back(MakeTemplate(clip));
    }
  }
}

AudioSource* SoundManager::MakeTemplate(const std::shared_ptr<AudioClip>& clip) {
  GameObject* object = GameObject::Create(TemplateName(clip->Name()), &GetTransform());
  auto* source = object->AddComponent<AudioSource>();
  source->SetPlayOnAwake(false);
  source->SetClip(clip);
  source->SetSpread(180.0f);
  source->SetRolloffMode(AudioSource::e_RolloffMode::Linear);
  source->SetSpatialBlend(1.0f);
  source->SetBypassEffects(true);
  return source;
}

void SoundManager::Update() {
  // Copies go back once they have ended or been stopped; a paused one waits for its resume.
  std::size_t kept = 0;
  // Closes gaps in place, which works because kept never passes i. With A playing, B ended and C
  // paused, A stays at 0, C moves to 1 and the list is cut to two.
  for (std::size_t i = 0; i < m_spawned.size(); ++i) {
    AudioSource* source = m_spawned[i].Get();
    // A destroyed copy simply drops off the list, as there is no object left to return.
    if (!source) continue;
    if (source->IsPlaying() || source->IsPaused()) {
      m_spawned[kept++] = m_spawned[i];
      continue;
    }
    if (SpawnPool* pool = m_pool.Get(); pool && pool->IsSpawned(source->GetGameObject())) {
      pool->Despawn(source->GetGameObject());
    }
  }
  m_spawned.resize(kept);

  if (m_fadeTime < m_fadeDuration) {
    // Capping the time makes the last ratio exactly 1, so the fade lands on its target and then
    // stops. From 1.0 to 0.2 over 4 s, the volume after 1 s is 1.0 - 0.8 * 0.25 = 0.8.
    m_fadeTime = std::min(m_fadeTime + Time::DeltaTime(), m_fadeDuration);
    AudioListener::SetVolume(m_currentVolume + (m_targetVolume - m_currentVolume) * (m_fadeTime / m_fadeDuration));
  }
}

void SoundManager::RegisterType() {
  TypeRegistry::Register<AudioGroup>("SoundManager.AudioGroup")
      .Field("name", &AudioGroup::name)
      .Field("audioClips", &AudioGroup::audioClips);
  // Only the clips and groups are registered; templates, pool and fade state are built at run
  // time.
  TypeRegistry::Register<SoundManager>("SoundManager")
      .Base<Component>()
      .Field("m_audioClips", &SoundManager::m_audioClips)
      .Field("m_audioGroups", &SoundManager::m_audioGroups);
}
