// CombatTypes: registers the combat components and enumerations for scene and template files.
// Called once at start-up by the app and by tests; registering again is harmless.
#pragma once

void RegisterCombatTypes();

// Each part of the combat code registers its own types.
void RegisterWaveTypes();         // enemy manager, waves, enemy aircraft, engines
void RegisterPlaneModelTypes();   // the generated aircraft models
void RegisterPlayerTypes();       // player, guns, bullets, aim assist, score card
void RegisterEffectTypes();       // combat effects
void RegisterPowerupTypes();      // power-ups, their effects and rockets, explosions and debris
