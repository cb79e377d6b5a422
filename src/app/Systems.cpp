#include "Systems.h"

#include "engine/core/Log.h"

// Each engine module adds its block here, in frame order: input, physics, rendering, audio,
// debug overlay. Headless runs get the null or scripted backends.
bool InstallSystems(engine::Engine& engine, const CommandLine& commandLine) {
  (void)engine;
  if (!commandLine.headless) {
    // No window backend in this build yet: the loop runs headless.
    engine::Log::Info("No window backend in this build: running headless");
  }
  return true;
}
