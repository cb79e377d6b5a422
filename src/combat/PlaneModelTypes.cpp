#include "combat/CombatTypes.h"

void RegisterPlaneModelTypes() {}
