// GameTypes: registers every game component type with the engine's type registry, so that
// scenes and templates can name them. The program and the end-to-end tests share it, so a test
// game knows exactly the types the real one does.
#pragma once

void RegisterGameTypes();
