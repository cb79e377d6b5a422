// UiGameTypes: registers the interface's components for data files, once at start-up (the app)
// and in tests.
#pragma once

void RegisterUiGameTypes();
