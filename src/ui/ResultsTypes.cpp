#include "ui/ResultsTypes.h"

#include "engine/core/Engine.h"
#include "ui/MenuCompetitiveResults.h"
#include "ui/MenuGameResults.h"
#include "ui/MenuWaveResults.h"
#include "ui/Menus.h"
#include "ui/ResultsPictures.h"
#include "ui/SpinUpNumber.h"

void RegisterResultsTypes() {
  // The screens extend the screen base's table, so it goes first.
  Menu::RegisterType();
  SpinUpNumber::RegisterType();
  MenuWaveResults::RegisterType();
  MenuGameResults::RegisterType();
  MenuCompetitiveResults::RegisterType();
  // The insignia and markers answer for "Ranks/Ranks_NN" and "Textures/Results/<name>".
  if (engine::Engine::HasCurrent()) ResultsPictures::Register(engine::Engine::Current().GetResources());
}
