// HUDTypes: registers the overlay's components (HUD, shields, message, markers) and its picture
// recipes, once at start-up and in tests.
#pragma once

void RegisterHUDTypes();
