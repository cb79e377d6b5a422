// Systems: chooses and installs the engine modules (window and rendering, input, audio, debug
// overlay, ...) for this run, from the flags.
#pragma once

#include "CommandLine.h"
#include "engine/core/Engine.h"

// False (after logging why) when the game cannot run, e.g. no window could be opened.
bool InstallSystems(engine::Engine& engine, const CommandLine& commandLine);
