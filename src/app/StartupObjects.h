// StartupObjects: makes the game's single instances at start-up, in the order they must start,
// until the start-up scenes carry them as scene objects.
#pragma once

// After the first scene has loaded: the build facts (the debug build comes from the build
// setting), the settings, the debug gate and the game state. The settings thus load before
// GameState's first frame reads them.
void CreateStartupObjects();
