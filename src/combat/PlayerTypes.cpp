#include "combat/CombatTypes.h"

void RegisterPlayerTypes() {}
