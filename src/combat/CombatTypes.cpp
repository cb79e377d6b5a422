#include "combat/CombatTypes.h"

void RegisterCombatTypes() {
  RegisterWaveTypes();
  RegisterPlaneModelTypes();
  RegisterPlayerTypes();
  RegisterEffectTypes();
  RegisterPowerupTypes();
}
