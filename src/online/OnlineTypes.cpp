#include "online/OnlineTypes.h"

#include "engine/core/Engine.h"
#include "online/Adverts.h"
#include "online/Database.h"
#include "online/ExpansionPacks.h"
#include "online/Italy01Ad.h"
#include "online/KelpfallAd.h"
#include "online/Highscores.h"
#include "ui/MenuBondAward.h"
#include "ui/MenuBuyBonds.h"
#include "ui/WarBondPosters.h"
#include "ui/WarBondsCounter.h"

void RegisterOnlineTypes() {
  ExpansionPacks::RegisterType();
  Database::RegisterType();
  Highscores::RegisterType();  // the high-score table screen
  // The war-bond screens belong with the bonds they show.
  Adverts::RegisterType();
  MenuBuyBonds::RegisterType();
  MenuBondAward::RegisterType();
  WarBondsCounter::RegisterType();
  KelpfallAd::RegisterType();
  Italy01Ad::RegisterType();
  // The posters and promotion pictures answer for their paths.
  if (engine::Engine::HasCurrent()) WarBondPosters::Register(engine::Engine::Current().GetResources());
}
