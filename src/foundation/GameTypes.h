// GameTypes: registers every game component type with the engine's type registry, so that
// scenes and templates can name them. The program and every test call it, so a test game knows
// exactly the types the real one does.
#pragma once

void RegisterGameTypes();
