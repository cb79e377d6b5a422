#include "combat/CombatTypes.h"

void RegisterWaveTypes() {}
