// SoundManager: plays sound effects by clip or group name from pooled copies of silent template
// sources, fades single sources (the engines) in and out, and pauses or resumes every sound.
//
//   SoundManager::PlayClip("click");                                   // flat, once
//   SoundManager::PlayClip("GunFire", 0.8f, 1.1f);                     // volume, pitch
//   SoundManager::PlayClipAtPosition(plane.Position(), "Explosion", 4000);
//
// Contents: groups · instance · playing · fades · pause · master-volume fade · component.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/Routine.h"
#include "engine/math/Vector3.h"

namespace engine {
class AudioClip;
class AudioSource;
class GameObject;
class SpawnPool;
class Template;
}  // namespace engine

class SoundManager : public engine::Component {
 public:
  static constexpr const char* c_ObjectName = "SoundManager";
  static constexpr const char* c_PoolName = "Pool_Sounds";
  // Template objects are named this followed by the clip's name.
  static constexpr const char* c_TemplatePrefix = "Sound: ";

  // Several interchangeable clips under one name; each play draws one at random.
  struct AudioGroup {
    std::string name;
    std::vector<std::shared_ptr<engine::AudioClip>> audioClips;
  };

  // --- Instance -------------------------------------------------------------------------------
  // The cached manager; else the one on the scene object "SoundManager"; else a new object of
  // that name with a manager (which has no clips).
  static SoundManager* Instance();
  // "Pool_Sounds", made at the manager's first frame (nullptr before that).
  static engine::SpawnPool* Pool();

  // --- Playing --------------------------------------------------------------------------------
  // Plays a flat copy of the clip (or of a random member of the group) of that name. The answer
  // is the playing copy, or nullptr when the name is unknown. A looping copy plays until stopped;
  // any other returns to the pool when it ends. Volume 0..1; pitch is playback speed.
  static engine::AudioSource* PlayClip(const std::string& clipName, bool looping, float volume, float pitch);
  static engine::AudioSource* PlayClip(const std::string& clipName) { return PlayClip(clipName, false, 1.0f, 1.0f); }
  static engine::AudioSource* PlayClip(const std::string& clipName, bool looping) {
    return PlayClip(clipName, looping, 1.0f, 1.0f);
  }
  static engine::AudioSource* PlayClip(const std::string& clipName, float volume) {
    return PlayClip(clipName, false, volume, 1.0f);
  }
  static engine::AudioSource* PlayClip(const std::string& clipName, float volume, float pitch) {
    return PlayClip(clipName, false, volume, pitch);
  }
  // A copy placed at `position` (world units), heard up to `range` world units away.
  static void PlayClipAtPosition(const engine::Vector3& position, const std::string& clipName, int range);
  // A copy under `parent` heard up to `range` away; unless duplicates are allowed, nothing when
  // `parent` already has a child of the template's name.
  static engine::AudioSource* PlayClipOn(engine::GameObject& parent, const std::string& clipName, int range,
                                         bool allowDuplicates);
  // The template for a name: the clip of that name, else a random member of the group of that
  // name (so a clip wins over a group of the same name). nullptr, logged, when neither exists
  // or the group has no clips.
  static engine::AudioSource* GetAudioSource(const std::string& clipName);
  // Stops a source when it exists; a pooled copy then returns to the pool.
  static void StopClip(engine::AudioSource* source);

  // --- Fades (routines on the manager, in scaled time: a pause holds them) -------------------
  // Volume 0 and play, then up to `maxVolume` over `fadeTime` seconds.
  static void FadeInSound(engine::AudioSource* source, float fadeTime, float maxVolume = 1.0f);
  // From the source's volume down to 0 over `fadeTime` seconds; the source keeps playing.
  static void FadeOutSound(engine::AudioSource* source, float fadeTime);

  // --- Pause ----------------------------------------------------------------------------------
  // Pauses every playing source of the active objects and remembers them. A paused pooled copy
  // stays out of the pool until it is resumed or stopped.
  static void PauseAllSounds();
  // Plays the sources remembered by the last pause again (those that still exist and are
  // enabled) and forgets them.
  static void UnpauseAllSounds();

  // --- Master-volume fade ---------------------------------------------------------------------
  // The listener's master volume from where it is to `targetVolume` over `duration` seconds.
  static void FadeAllSounds(float duration, float targetVolume = 0.0f);
  // Master volume 0, then up to the settings' volume over `duration` seconds.
  static void FadeInAllSounds(float duration);

  // --- Component ------------------------------------------------------------------------------
  void Awake() override;
  void Start() override;
  void Update() override;
  static void RegisterType();

  // Editor data.
  std::vector<std::shared_ptr<engine::AudioClip>> m_audioClips;
  std::vector<AudioGroup> m_audioGroups;

  // Made at the first frame: element 0 the templates of m_audioClips, element g + 1 those of
  // group g.
  std::vector<std::vector<engine::Ref<engine::AudioSource>>> m_audioSources;
  std::vector<engine::Ref<engine::AudioSource>> m_pausedSources;
  std::vector<engine::Ref<engine::AudioSource>> m_allSources;

  float m_currentVolume = 1.0f;
  float m_targetVolume = 1.0f;
  float m_fadeDuration = 0.0f;  // seconds
  float m_fadeTime = 0.0f;      // seconds into the master fade

 private:
  // A copy taken from the pool and set up from `tmpl`; nullptr without a pool.
  engine::AudioSource* Spawn(const engine::AudioSource& tmpl, const engine::Vector3* position,
                             engine::Transform* parent);
  void BuildTemplates();
  engine::AudioSource* MakeTemplate(const std::shared_ptr<engine::AudioClip>& clip);
  engine::Routine iFadeIn(engine::Ref<engine::AudioSource> source, float fadeTime, float maxVolume);
  engine::Routine iFadeOut(engine::Ref<engine::AudioSource> source, float fadeTime);
  void ArmMasterFade(float from, float to, float duration);

  // What every copy is spawned from: an empty object that gets its source on first use.
  std::shared_ptr<engine::Template> m_copyTemplate;
  engine::Ref<engine::SpawnPool> m_pool;
  // Copies out of the pool; returned once they neither play nor wait paused.
  std::vector<engine::Ref<engine::AudioSource>> m_spawned;
  bool m_templatesBuilt = false;

  static inline engine::Ref<SoundManager> s_instance;
};
