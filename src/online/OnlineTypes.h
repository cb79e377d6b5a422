// RegisterOnlineTypes: registers the online subsystem's components and enumerations with the
// engine's type registry, so scene and template files can name them. Called once at start-up by
// the app (and by tests); calling it again is harmless.
#pragma once

void RegisterOnlineTypes();
