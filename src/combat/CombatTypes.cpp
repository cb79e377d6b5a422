/*
 * Runs six registrars in turn; the bombardier's comes from its own header.
 */
#include "combat/CombatTypes.h"

#include "combat/Bombardier.h"

void RegisterCombatTypes() {
  RegisterWaveTypes();
  RegisterPlaneModelTypes();
  RegisterPlayerTypes();
  RegisterEffectTypes();
  RegisterPowerupTypes();
  RegisterBombardierTypes();
}
