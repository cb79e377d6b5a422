// InputGameTypes: registers the input components for data files, once at start-up (the app) and
// in tests.
#pragma once

void RegisterInputGameTypes();
