#include "foundation/FoundationTypes.h"

#include "foundation/BuildInfo.h"
#include "foundation/GUIDebug.h"
#include "foundation/GameSettings.h"
#include "foundation/GameState.h"
#include "foundation/PoolMgr.h"
#include "foundation/PrefabManager.h"
#include "foundation/TimedDespawn.h"

void RegisterFoundationTypes() {
  BuildInfo::RegisterType();
  PoolMgr::RegisterType();
  PrefabManager::RegisterType();
  TimedDespawn::RegisterType();
  GameSettings::RegisterType();
  GameState::RegisterType();
  GUIDebug::RegisterType();
}
