// SceneryTypes: registers the scenery's components and enumerations for scene and template
// files. Called once at start-up by the app and by tests; registering again is harmless.
#pragma once

void RegisterSceneryTypes();
