#include "combat/CombatTypes.h"

void RegisterEffectTypes() {}
