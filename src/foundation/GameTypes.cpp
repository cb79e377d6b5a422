/*
 * Registers nothing itself: one call runs the registration function of each game area in turn,
 * foundation first and online last.
 */
#include "foundation/GameTypes.h"

#include "combat/CombatTypes.h"
#include "foundation/FoundationTypes.h"
#include "input/InputGameTypes.h"
#include "online/OnlineTypes.h"
#include "scenery/SceneryTypes.h"
#include "ui/UiGameTypes.h"

void RegisterGameTypes() {
  RegisterFoundationTypes();
  RegisterCombatTypes();
  RegisterInputGameTypes();
  RegisterSceneryTypes();
  RegisterUiGameTypes();
  RegisterOnlineTypes();
}
