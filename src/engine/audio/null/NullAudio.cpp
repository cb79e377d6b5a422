/*
 * Keeps a clock for each voice without making a sound. Start takes a free slot, whose index is the
 * voice id, Advance moves the clocks and marks the ends, and the other calls reach the slot
 * through Find. Stop frees the slot for reuse, so an id kept after Stop may later name a different
 * voice.
 */
#include "engine/audio/null/NullAudio.h"

#include <algorithm>
#include <cmath>

#include "engine/audio/AudioClip.h"

namespace engine {

NullAudio::Voice* NullAudio::Find(VoiceId voice) {
  if (voice < 0 || voice >= static_cast<VoiceId>(m_voices.size())) return nullptr;
  Voice& v = m_voices[static_cast<std::size_t>(voice)];
  return v.used ? &v : nullptr;
}

const NullAudio::Voice* NullAudio::Find(VoiceId voice) const { return const_cast<NullAudio*>(this)->Find(voice); }

AudioBackend::VoiceId NullAudio::Start(const std::shared_ptr<const AudioClip>& clip, double offsetSeconds,
                                       const VoiceSettings& settings) {
  auto it = std::find_if(m_voices.begin(), m_voices.end(), [](const Voice& v) { return !v.used; });
  if (it == m_voices.end()) it = m_voices.insert(m_voices.end(), Voice{});
  *it = Voice{};
  it->used = true;
  // Without a clip the length is 0, so the voice finishes at the first Advance that finds it
  // unpaused.
  it->length = clip ? clip->Length() : 0.0;
  it->time = std::clamp(offsetSeconds, 0.0, it->length);
  it->settings = settings;
  return static_cast<VoiceId>(it - m_voices.begin());
}

void NullAudio::Update(VoiceId voice, const VoiceSettings& settings) {
  if (Voice* v = Find(voice)) v->settings = settings;
}

void NullAudio::SetPaused(VoiceId voice, bool paused) {
  if (Voice* v = Find(voice)) v->paused = paused;
}

void NullAudio::Stop(VoiceId voice) {
  if (Voice* v = Find(voice)) v->used = false;
}

bool NullAudio::IsFinished(VoiceId voice) const {
  const Voice* v = Find(voice);
  // An unknown or stopped id counts as finished.
  return !v || v->finished;
}

double NullAudio::Time(VoiceId voice) const {
  const Voice* v = Find(voice);
  return v ? v->time : 0.0;
}

void NullAudio::Seek(VoiceId voice, double seconds) {
  if (Voice* v = Find(voice)) v->time = std::clamp(seconds, 0.0, v->length);
}

void NullAudio::Advance(float seconds) {
  for (Voice& v : m_voices) {
    if (!v.used || v.paused || v.finished) continue;
    // Pitch scales the clock: half a second at pitch 2 moves it one second, and pitch 0 holds it
    // still.
    v.time += static_cast<double>(seconds) * std::max(0.0f, v.settings.pitch);
    if (v.time < v.length) continue;
    if (v.settings.loop && v.length > 0.0) {
      // Copes with a step longer than the clip: 5.5 seconds into a 2-second loop becomes 1.5.
      v.time = std::fmod(v.time, v.length);
    } else {
      v.time = 0.0;
      // The slot stays used, and counted by ActiveVoices, until Stop.
      v.finished = true;
    }
  }
}

// The pointer leads into m_voices, so a later Start that grows the vector can invalidate it.
const VoiceSettings* NullAudio::Settings(VoiceId voice) const {
  const Voice* v = Find(voice);
  return v ? &v->settings : nullptr;
}

int NullAudio::ActiveVoices() const {
  return static_cast<int>(std::count_if(m_voices.begin(), m_voices.end(), [](const Voice& v) { return v.used; }));
}

}  // namespace engine
