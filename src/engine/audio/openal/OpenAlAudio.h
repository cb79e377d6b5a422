// OpenAlAudio: the backend that plays sounds through OpenAL Soft — on the system's sound device,
// or, for tests, rendered on demand into a WAV file (OpenAL Soft's loopback device), in step with
// the engine's frames rather than the wall clock, so a test needs no waiting. Made here so that
// nothing outside this file includes OpenAL.
#pragma once

#include <memory>
#include <string>

#include "engine/audio/AudioBackend.h"

namespace engine {

struct OpenAlOptions {
  std::string deviceName;  // empty: the system's default device
  // Render into memory instead of a device, `recordFrequency` stereo frames per second of
  // frame time, written as 16-bit PCM to `recordPath` by WriteRecording and at shutdown.
  bool record = false;
  std::string recordPath;
  int recordFrequency = 48000;
};

// nullptr (after logging why) when no device can be opened.
std::unique_ptr<AudioBackend> CreateOpenAlAudio(const OpenAlOptions& options);

}  // namespace engine
