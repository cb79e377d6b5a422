/*
 * Forwards the engine's per-frame calls to the platform singletons and keeps no state of its own;
 * the blaster is polled first, with unscaled frame time.
 */
#include "engine/platform/PlatformSystem.h"

#include "engine/core/Time.h"
#include "engine/platform/AdvertService.h"
#include "engine/platform/BlasterDevice.h"
#include "engine/platform/Platform.h"
#include "engine/platform/TournamentPlatform.h"

namespace engine {

void PlatformSystem::PollInput() {
  BlasterDevice::Instance().Poll(Time::UnscaledDeltaTime());
  AdvertService::Instance().Tick();
  TournamentPlatform::Instance().Poll();
  Platform::ApplyScreenAwake();
}

void PlatformSystem::Render() { AdvertService::Instance().Draw(); }

}  // namespace engine
