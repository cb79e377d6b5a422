// ScreenTypes: registers the screen manager, the screens, dialogs, toast, notices, cover art and
// control helpers for data files, once at start-up and in tests.
#pragma once

void RegisterScreenTypes();
