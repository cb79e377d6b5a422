/*
 * Gathers the type registrations of the foundation components in one call, so that the engine's
 * type registry knows them by name. It then hooks the sound recipes into the current engine's
 * resources.
 */
#include "foundation/FoundationTypes.h"

#include "engine/core/Engine.h"
#include "foundation/BuildInfo.h"
#include "foundation/BuildModeConditional.h"
#include "foundation/GUIDebug.h"
#include "foundation/GameSettings.h"
#include "foundation/GameState.h"
#include "foundation/LoadScreen.h"
#include "foundation/Music.h"
#include "foundation/PoolMgr.h"
#include "foundation/PrefabManager.h"
#include "foundation/QualitySwitch.h"
#include "foundation/QuickStart.h"
#include "foundation/SoundManager.h"
#include "foundation/SoundRecipes.h"
#include "foundation/SplashManager.h"
#include "foundation/TimedDespawn.h"
#include "foundation/World.h"

// The type registrations run with or without an engine. The recipes need an engine's resources, so
// without a current engine they are skipped, and this call has to come after the engine exists for
// them to be installed.
void RegisterFoundationTypes() {
  BuildInfo::RegisterType();
  PoolMgr::RegisterType();
  PrefabManager::RegisterType();
  QualitySwitch::RegisterType();
  TimedDespawn::RegisterType();
  GameSettings::RegisterType();
  GameState::RegisterType();
  GUIDebug::RegisterType();
  SoundManager::RegisterType();
  Music::RegisterType();
  World::RegisterType();
  LoadScreen::RegisterType();
  QuickStart::RegisterType();
  BuildModeConditional::RegisterType();
  SplashManager::RegisterType();
  // The recipes answer for "Sounds/..." clips that no file provides.
  if (engine::Engine::HasCurrent()) SoundRecipes::Register(engine::Engine::Current().GetResources());
}
