/*
 * Registers three interface components directly, then lets the HUD, screen and results groups
 * register their own types.
 */
#include "ui/UiGameTypes.h"

#include "ui/FontInfo.h"
#include "ui/HUDTypes.h"
#include "ui/LanguageSelector.h"
#include "ui/Localization.h"
#include "ui/ResultsTypes.h"
#include "ui/ScreenTypes.h"

void RegisterUiGameTypes() {
  Localization::RegisterType();
  FontInfo::RegisterType();
  LanguageSelector::RegisterType();
  RegisterHUDTypes();
  RegisterScreenTypes();
  RegisterResultsTypes();
}
