#include "ui/UiGameTypes.h"

#include "ui/FontInfo.h"
#include "ui/LanguageSelector.h"
#include "ui/Localization.h"

void RegisterUiGameTypes() {
  Localization::RegisterType();
  FontInfo::RegisterType();
  LanguageSelector::RegisterType();
}
